#pragma once

// Text operations of the framework as free functions on QString. The receiving text is the first
// argument.

#include <QHash>
#include <QRegularExpression>
#include <QString>

#include <optional>

namespace Tessarine {

// Compiled expressions shared by match() and the expression tokenizer: the key is the pattern as
// given, the value is "^" followed by the pattern, compiled with no options. Entries live for the
// whole process. Not locked: its users must stay on one thread.
QHash<QString, QRegularExpression>& regularExpressionCache();

// The cached, start-anchored expression for a pattern, compiled on first use; none when the
// pattern does not compile (nothing is cached then, and nothing is logged).
std::optional<QRegularExpression> anchoredRegularExpression(const QString& pattern);

// The part at the start of the text that the pattern matches; none when it does not match there
// or the pattern does not compile.
std::optional<QString> match(const QString& text, const QString& pattern);

} // namespace Tessarine
