#include "Tessarine/foundation/StringUtilities.h"

#include "platform/foundation/Log.h"
#include "platform/imaging/QColorBridge.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTextBoundaryFinder>
#include <QTextStream>

#include <utility>

namespace Tessarine {

namespace {

// Each rule's replacement starts with "&#", which the ampersand rule leaves alone, so the order
// of the rules does not change the result.
const QList<std::pair<QRegularExpression, QString>>& xmlEncodeTable()
{
    static const QList<std::pair<QRegularExpression, QString>> table = {
        {QRegularExpression(QStringLiteral("&(?=[^#])")), QStringLiteral("&#38;")},
        {QRegularExpression(QStringLiteral("&$")), QStringLiteral("&#38;")},
        {QRegularExpression(QStringLiteral("<")), QStringLiteral("&#60;")},
        {QRegularExpression(QStringLiteral(">")), QStringLiteral("&#62;")},
        {QRegularExpression(QStringLiteral("'")), QStringLiteral("&#39;")},
        {QRegularExpression(QStringLiteral("\"")), QStringLiteral("&#34;")},
    };
    return table;
}

const QRegularExpression& settingsBlockExpression()
{
    static const QRegularExpression expression(
        QStringLiteral(R"re(\[(?<keyValuePairs>\s*[a-zA-Z]*\s*:\s*".*"\s*;*\s*[a-zA-Z]*\s*:\s*".*"\s*\]))re"));
    return expression;
}

const QRegularExpression& keyValuePairExpression()
{
    static const QRegularExpression expression(QStringLiteral(R"re((?<key>[a-zA-Z]*)\s*:\s*"(?<value>[^"]*)")re"));
    return expression;
}

const QRegularExpression& eMailExpression()
{
    static const QRegularExpression expression(QStringLiteral(
        R"re([a-z0-9!#$%&'*+\-\/=?\^_`{|}~]([a-z0-9!#$%&'*+\-\/=?\^_`{|}~\.]*[a-z0-9!#$%&'*+\-\/=?\^_`{|}~])?@(([a-z0-9\-]+\.)+[a-z0-9\-]+|\[[0-9][0-9]?[0-9]?\.[0-9][0-9]?[0-9]?\.[0-9][0-9]?[0-9]?\.[0-9][0-9]?[0-9]?\]|\[ipv6(:[0-9a-f]?[0-9a-f]?[0-9a-f]?[0-9a-f]+).*\]))re"));
    return expression;
}

bool settingsExpressionsCompile()
{
    for (const QRegularExpression* expression : {&settingsBlockExpression(), &keyValuePairExpression()}) {
        if (!expression->isValid()) {
            QTextStream(stdout) << "Reg Exp Problem: " << expression->errorString() << Qt::endl;
            return false;
        }
    }
    return true;
}

// The length in UTF-16 units of the first grapheme, or of the first count graphemes.
qsizetype graphemesLength(const QString& text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype position = 0;
    for (int i = 0; i < count; ++i) {
        position = finder.toNextBoundary();
        if (position < 0)
            return text.size();
    }
    return position;
}

QString withFirstCharacter(const QString& text, QString (QString::*change)() const &)
{
    if (text.isEmpty())
        return text;
    const qsizetype first = graphemesLength(text, 1);
    return (text.left(first).*change)() + text.mid(first);
}

} // namespace

RegularExpressionCache& regularExpressionCache()
{
    static RegularExpressionCache cache;
    return cache;
}

std::optional<QRegularExpression> anchoredRegularExpression(const QString& pattern)
{
    return regularExpressionCache().anchored(pattern);
}

std::optional<QString> match(const QString& text, const QString& pattern)
{
    const std::optional<QRegularExpression> expression = anchoredRegularExpression(pattern);
    if (!expression)
        return std::nullopt;
    const QRegularExpressionMatch found = expression->match(text);
    if (!found.hasMatch())
        return std::nullopt;
    return found.captured(0);
}

QStringList firstGroups(const QString& text, const QString& pattern)
{
    const QRegularExpression expression(pattern);
    const QRegularExpressionMatch found = expression.match(text);
    if (!expression.isValid() || !found.hasMatch()) {
        platform::foundation::Log::warning(QStringLiteral("This is not a regular expression: ") + pattern);
        return {};
    }
    QStringList groups;
    for (int group = 1; group <= expression.captureCount(); ++group)
        groups << found.captured(group);
    return groups;
}

std::optional<QString> substring(const QString& text, const QString& from, const QString& to, bool useRegEx)
{
    // Each finder gives (start, end) of the marker at or after a position.
    using Found = std::optional<std::pair<qsizetype, qsizetype>>;
    const auto find = [&](const QString& marker, qsizetype from) -> Found {
        if (useRegEx) {
            const QRegularExpressionMatch found = QRegularExpression(marker).match(text, from);
            if (!found.hasMatch())
                return std::nullopt;
            return std::pair(found.capturedStart(), found.capturedEnd());
        }
        const qsizetype start = marker.isEmpty() ? -1 : text.indexOf(marker, from);
        if (start < 0)
            return std::nullopt;
        return std::pair(start, start + marker.size());
    };
    const Found start = find(from, 0);
    if (!start)
        return std::nullopt;
    const Found end = find(to, start->second);
    if (!end)
        return std::nullopt;
    return text.mid(start->second, end->first - start->second);
}

QMap<QString, QString> settings(const QString& text)
{
    if (!settingsExpressionsCompile())
        return {};
    const QRegularExpressionMatch block = settingsBlockExpression().match(text);
    if (!block.hasMatch())
        return {};
    const QStringView pairs = QStringView(text).mid(block.capturedStart(QStringLiteral("keyValuePairs")),
        block.capturedLength(QStringLiteral("keyValuePairs")));
    QMap<QString, QString> values;
    auto iterator = keyValuePairExpression().globalMatch(pairs);
    while (iterator.hasNext()) {
        const QRegularExpressionMatch pair = iterator.next();
        values.insert(pair.captured(QStringLiteral("key")), pair.captured(QStringLiteral("value")));
    }
    return values;
}

std::optional<std::pair<qsizetype, qsizetype>> settingsRange(const QString& text)
{
    if (!settingsExpressionsCompile())
        return std::nullopt;
    const QRegularExpressionMatch block = settingsBlockExpression().match(text);
    if (!block.hasMatch())
        return std::nullopt;
    return std::pair(block.capturedStart(), block.capturedLength());
}

QString settingsString(const QMap<QString, QString>& map)
{
    QStringList entries;
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry)
        entries << entry.key() + QStringLiteral(":\"") + entry.value() + QLatin1Char('"');
    return QLatin1Char('[') + entries.join(QLatin1Char(';')) + QLatin1Char(']');
}

QString xmlEncoded(const QString& text)
{
    QString encoded = text;
    for (const auto& [expression, replacement] : xmlEncodeTable())
        encoded.replace(expression, replacement);
    return encoded;
}

QString deleteFileExtension(const QString& text)
{
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || text.indexOf(QLatin1Char('/'), dot) >= 0)
        return text;
    return text.left(dot);
}

QString lastKeyPath(const QString& text)
{
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? text : text.mid(dot + 1);
}

QString deletingTrailingNumbers(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] >= QLatin1Char('0') && text[end - 1] <= QLatin1Char('9'))
        --end;
    return text.left(end);
}

QString uppercasedFirst(const QString& text) { return withFirstCharacter(text, &QString::toUpper); }

QString lowercasedFirst(const QString& text) { return withFirstCharacter(text, &QString::toLower); }

int wordCount(const QString& text, int minimumLength)
{
    int count = 0;
    for (const QStringView piece : QStringView(text).split(QLatin1Char(' ')))
        if (piece.toUtf8().size() >= minimumLength)
            ++count;
    return count;
}

QString limited(const QString& text, int count)
{
    if (count <= 0)
        return {};
    return text.left(graphemesLength(text, count));
}

std::optional<QString> base64Encoded(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

std::optional<QString> base64Decoded(const QString& text)
{
    const QByteArray encoded = text.toLatin1();
    if (encoded.size() % 4 != 0 || QString::fromLatin1(encoded) != text)
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString result = utf8(*decoded);
    if (utf8.hasError())
        return std::nullopt;
    return result;
}

QString randomString()
{
    return QString::asprintf("%08X", quint32(QRandomGenerator::system()->generate64() & 0xFFFFFFFFu));
}

QString quoted(const QString& text) { return QLocale().quoteString(text); }

bool isEMailAddress(const QString& text)
{
    const QString lowered = text.toLower();
    const QRegularExpressionMatch found = eMailExpression().match(lowered);
    return found.hasMatch() && found.capturedStart() == 0 && found.capturedLength() == lowered.size();
}

void drawCentered(QPainter& painter, const QString& text, const QRectF& rect, TextAttributes attributes,
    bool singleLine, bool allowsShrinking)
{
    if (rect.width() <= 0)
        return;
    const auto measure = [&](const QRectF& bounds, int flags) {
        return QFontMetricsF(attributes.font.value_or(painter.font())).boundingRect(bounds, flags, text);
    };
    const int wrapping = Qt::TextWordWrap;
    const QRectF measured = singleLine ? measure(QRectF(0, 0, 10000, 10000), 0)
                                       : measure(QRectF(0, 0, rect.width(), rect.height()), wrapping);
    if (allowsShrinking && measured.width() > rect.width() && attributes.font) {
        QFont smaller = *attributes.font;
        const double size = smaller.pointSizeF() * rect.width() / measured.width();
        if (size > 0) {
            smaller.setPointSizeF(size);
            attributes.font = smaller;
        }
    }
    const double height = measure(QRectF(0, 0, rect.width(), rect.height()), wrapping).height();
    const QRectF target(rect.x(), rect.y() + (rect.height() - height) / 2, rect.width(), height);
    painter.save();
    if (attributes.font)
        painter.setFont(*attributes.font);
    painter.setPen(platform::imaging::toQColor(attributes.foregroundColor));
    painter.drawText(target, int(attributes.alignment | Qt::AlignTop) | wrapping, text);
    painter.restore();
}

} // namespace Tessarine
