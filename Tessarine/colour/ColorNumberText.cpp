#include "Tessarine/colour/ColorNumberText.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace Tessarine::ColorNumberText {

namespace {

// Beyond this, whole numbers are written in exponent form, so that a text never claims more
// integer digits than a double holds.
constexpr double exponentFormFrom = 9007199254740992.0;  // 2^53
constexpr double plainFormFrom = 0.0001;

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

}  // namespace

QString shortestText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");

    const double magnitude = std::fabs(value);
    const bool exponentForm = magnitude != 0 && (magnitude < plainFormFrom || magnitude >= exponentFormFrom);
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      exponentForm ? std::chars_format::scientific : std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    if (!exponentForm && !text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

std::optional<double> strictNumber(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QByteArray bytes = text.toUtf8();
    const char *begin = bytes.constData();
    // strtod would skip leading white space; a number with a blank or tab before it is no number.
    const char first = begin[0];
    if (first == ' ' || first == '\t' || first == '\n' || first == '\v' || first == '\f' || first == '\r')
        return std::nullopt;
    char *end = nullptr;
    const double value = strtod_l(begin, &end, cLocale());
    // The end must be the end of the whole text: a NUL inside the text stops strtod early.
    if (end == begin || end != begin + bytes.size())
        return std::nullopt;
    return value;
}

}  // namespace Tessarine::ColorNumberText
