#pragma once

#include "Tessarine/expressions/VXExpressionToken.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace Tessarine {

// A tokenizer rule: a pattern matched at the start of the remaining text and what the matched
// text becomes (none: it is skipped).
struct VXExpressionTokenRule {
    QString pattern;
    std::optional<VXExpressionToken> (*token)(const QString& matched);
};

// The rules in the order they are tried: blanks, names, numbers, operators, brackets, commas.
// Their compiled patterns live in the shared regularExpressionCache.
const std::vector<VXExpressionTokenRule>& kVXExpressionTokenRules();

// The tokens of one expression text, first token first.
class VXExpressionTokenStack {
public:
    // Splits the text with kVXExpressionTokenRules. A character no rule reads becomes an Unknown
    // token holding it and the character after it.
    explicit VXExpressionTokenStack(const QString& code);

    // The tokens not taken yet.
    QList<VXExpressionToken> tokens() const { return m_tokens.mid(m_next); }
    // The first token, left in place; none when no token is left.
    std::optional<VXExpressionToken> firstToken() const;
    // Removes and returns the first token; none when no token is left.
    std::optional<VXExpressionToken> popToken();

    // "Tokens: " and each token followed by ", ", for logs.
    QString description() const;

private:
    QList<VXExpressionToken> m_tokens;
    qsizetype m_next = 0;
};

} // namespace Tessarine
