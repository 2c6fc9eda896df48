#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace Tessarine::ColorNumberText {

// The shortest decimal text that reads back to exactly the same double, always in the C
// locale: "1.0" and "0.0" for whole numbers, plain decimals from 0.0001 upwards ("0.0001",
// "0.3333333333333333"), exponent form below that and from 2^53 upwards ("1e-05",
// "9.007199254740992e+15"); "nan", "inf" and "-inf" for the values that are not finite.
QString shortestText(double value);

// The text read as strtod reads it in the C locale (sign, digits, fraction, exponent,
// hexadecimal forms, "inf", "nan"), but only when the whole text is that number: an empty text,
// leading white space or anything after the number gives no value.
std::optional<double> strictNumber(QStringView text);

}  // namespace Tessarine::ColorNumberText
