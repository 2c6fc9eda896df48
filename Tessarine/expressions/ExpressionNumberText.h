#pragma once

#include <QString>

namespace Tessarine {

// The number as text of the expression language, which knows neither signs nor exponents: the
// shortest round-trip digits written out in full for finite non-negative values ("0.00001" for
// 1e-05), and a small formula of the same value for the rest ("(0.0 - 2.5)", "(0.0 % 0.0)" for
// NaN). Parsing the text gives back the same value.
QString expressionLanguageText(double value);

} // namespace Tessarine
