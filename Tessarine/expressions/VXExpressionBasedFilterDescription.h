#pragma once

#include "Tessarine/expressions/VXParameterFunctionDefaults.h"

#include <QMap>
#include <QString>

namespace Tessarine {

// Keys of a filter's description dictionary: the filter's name (a string, required) and its
// variable set's description (a dictionary, optional).
inline const QString kVXFilterNameSaveKey = QStringLiteral("FilterName");
inline const QString kVXFilterVariableSetSaveKey = QStringLiteral("VariableSet");

// A filter by name with the parameter functions that drive its inputs, by input name.
struct VXExpressionBasedFilterDescription {
    QString filterName;
    QMap<QString, VXParameterFunctionDefaults> parameters;
};

// "CIAffineTransform" driven by "linear" translations, a "sinus" rotation limited to -15 to 15 and
// "one" stretches. Made on first use.
const VXExpressionBasedFilterDescription& kVXTransformFilter();

} // namespace Tessarine
