#pragma once

#include "Tessarine/expressions/VXAutoVariableDescription.h"

#include <QHash>
#include <QList>
#include <QString>

namespace Tessarine {

// A named, reusable formula with the defaults of its own variables; "proxyK" names in the formula
// stand for variables of the set it is applied to.
struct VXParameterFunctionDescription {
    QString name;
    QString expressionString;
    QHash<QString, VXAutoVariableDescription> variableDescriptions;
};

// The formulas the framework ships: "Linear", the first variable scaled by "factor".
const QList<VXParameterFunctionDescription>& kVXBaseParameterFunctions();

} // namespace Tessarine
