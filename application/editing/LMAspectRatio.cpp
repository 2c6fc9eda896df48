#include "application/editing/LMAspectRatio.h"

#include "application/editing/LMNumberFormatter.h"

#include "library/resources/LocalizedText.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace {

struct NamedRatio {
    const char *name;
    double value;
};

// In the order they are matched.
constexpr NamedRatio namedRatios[] = {
    {"cinematic", 16.0 / 9.0},
    {"desktop", 1.6},
    {"classical", 1.5},
    {"digital camera", 4.0 / 3.0},
    {"DIN A", 1.4142135623730951},
};

// A number at the start of the text, as a decimal number in C notation; 0 without one.
double leadingNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    int end = 0;
    bool seenDigit = false, seenPoint = false;
    if (end < trimmed.size() && (trimmed[end] == u'-' || trimmed[end] == u'+'))
        ++end;
    for (; end < trimmed.size(); ++end) {
        const QChar c = trimmed[end];
        if (c.isDigit() && c.unicode() < 128) {
            seenDigit = true;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    return seenDigit ? trimmed.left(end).toDouble() : 0.0;
}

}  // namespace

double LMAspectRatio::ratioFromText(const QString &text)
{
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    if (!words.isEmpty() && words.first() == QStringLiteral("DIN")) {
        const bool landscape = words.size() >= 2 && text.contains(QVXExtension::localized(QStringLiteral("landscape")));
        return landscape ? 1.4142135623730951 : 0.7071067811865475;
    }
    QStringList parts = text.split(u':');
    if (parts.size() < 2)
        parts = text.split(u'x');
    if (parts.size() >= 2)
        return leadingNumber(parts[0]) / leadingNumber(parts[1]);
    return leadingNumber(text);
}

std::optional<QString> LMAspectRatio::nameForRatio(double ratio)
{
    for (const NamedRatio &named : namedRatios) {
        if (std::fabs(std::round((named.value - ratio) * 300)) < 1)
            return QString::fromLatin1(named.name);
    }
    return std::nullopt;
}

LMAspectRatio::Fraction LMAspectRatio::fractionForRatio(double ratio)
{
    const QLocale locale;
    for (int n = 1; n <= 99; ++n) {
        const double width = std::round(ratio * n);
        if (std::round(ratio * n * 300 * n) == width * 300 * n)
            return {locale.toString(qint64(width)), locale.toString(n)};
    }
    return {LMNumberFormatter::decimalText(ratio), locale.toString(1)};
}

QString LMAspectRatio::labelForRatio(double ratio)
{
    if (std::round(ratio * 300) == 300)
        return QVXExtension::localized(QStringLiteral("square"));
    const QString orientation = QVXExtension::localized(ratio > 1 ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    const double q = ratio >= 1 ? ratio : 1 / ratio;
    std::optional<QString> name = nameForRatio(q);
    if (!name && std::round(q * 300) > 533)
        name = QStringLiteral("panoramic");
    if (!name)
        return orientation;
    return QStringLiteral("%1 %2").arg(QVXExtension::localized(*name), orientation);
}

bool LMAspectRatio::titleMatchesRatio(const QString &title, double ratio)
{
    return std::round((ratioFromText(title) - ratio) * 300) == 0;
}
