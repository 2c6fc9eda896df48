#pragma once

// Text operations of the framework as free functions on QString. The receiving text is the first
// argument. Positions and ranges are in UTF-16 units, as QString counts them.

#include "Tessarine/foundation/RegularExpressionCache.h"
#include "Tessarine/foundation/TextAttributes.h"

#include <QHash>
#include <QMap>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class QPainter;

namespace Tessarine {

// Compiled expressions shared by match() and the expression tokenizer, for the whole process.
RegularExpressionCache& regularExpressionCache();

// The cached, start-anchored expression for a pattern, compiled on first use; none when the
// pattern does not compile (nothing is cached then, and nothing is logged).
std::optional<QRegularExpression> anchoredRegularExpression(const QString& pattern);

// The part at the start of the text that the pattern matches; none when it does not match there
// or the pattern does not compile.
std::optional<QString> match(const QString& text, const QString& pattern);

// The capture groups 1... of the first match (a group that took no part gives an empty text).
// Logs a warning and gives an empty list when the pattern does not compile or does not match.
QStringList firstGroups(const QString& text, const QString& pattern);

// The text between the first start marker and the next end marker after it; the flag makes both
// markers regular expressions. None when either is not found.
std::optional<QString> substring(const QString& text, const QString& from, const QString& to, bool useRegEx);

// A settings block such as [name: "Box"; width: "12"] inside a longer text (at least two pairs).
QMap<QString, QString> settings(const QString& text);
// (start, length) of the first settings block.
std::optional<std::pair<qsizetype, qsizetype>> settingsRange(const QString& text);
// The block form of a map: [key:"value";key:"value"], "[]" when empty.
QString settingsString(const QMap<QString, QString>& map);

// Markup characters as numeric character references; "&#" is left alone, so references already
// in the text pass through.
QString xmlEncoded(const QString& text);

// The text before the last "." unless a "/" follows it.
QString deleteFileExtension(const QString& text);
// The text after the last ".".
QString lastKeyPath(const QString& text);
QString deletingTrailingNumbers(const QString& text);
// The first character (a whole grapheme, which may grow, as "ß" to "SS") in upper or lower case.
QString uppercasedFirst(const QString& text);
QString lowercasedFirst(const QString& text);
// Pieces between single spaces whose UTF-8 length is at least the minimum.
int wordCount(const QString& text, int minimumLength);
// The first count characters (graphemes); nothing is appended.
QString limited(const QString& text, int count);

std::optional<QString> base64Encoded(const QString& text);
// None when the text is no strict Base64 or its bytes are no valid UTF-8.
std::optional<QString> base64Decoded(const QString& text);

// Eight upper-case hexadecimal digits drawn from the system's random source.
QString randomString();
// Between the current locale's quotation marks.
QString quoted(const QString& text);
bool isEMailAddress(const QString& text);
// The filler text up to the position (at most its 6028 characters).
QString loremIpsum(qsizetype position);

// Draws the text vertically centred in the rectangle; with allowsShrinking, a text wider than
// the rectangle is drawn with its font made smaller to fit.
void drawCentered(QPainter& painter, const QString& text, const QRectF& rect, TextAttributes attributes,
    bool singleLine, bool allowsShrinking);

} // namespace Tessarine
