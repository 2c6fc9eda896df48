/*
 * Computes a filter's transform from named variables and offers that step by filter name. Values
 * are read from the variables at each call, so the static function objects hold no state between
 * calls.
 */
#include "Tessarine/expressions/VXFilterUpdateFunctions.h"

#include "Tessarine/expressions/VXVariable.h"

#include <QTransform>

namespace Tessarine {

namespace {

// The translation variable's value plus its offset's; an offset without a translation counts
// for nothing.
double translation(const VXVariableByName& variables, const QString& translationName, const QString& offsetName)
{
    const VXExpressionPointer translation = variables[translationName];
    if (!translation)
        return 0;
    // With a translation of 10 and an offset of 5 the result is 15; without the offset it is 10.
    const VXExpressionPointer offset = variables[offsetName];
    return translation->value() + (offset ? offset->value() : 0);
}

} // namespace

const VXFilterUpdateFunction& kVXTransformUpdateFunction()
{
    static const VXFilterUpdateFunction update = [](const VXVariableByName& variables, platform::imaging::Filter& filter) {
        const double x = translation(variables, QStringLiteral("xTranslation"), QStringLiteral("xOffset"));
        const double y = translation(variables, QStringLiteral("yTranslation"), QStringLiteral("yOffset"));
        // The whole transform is replaced on each call, so repeated updates do not add up.
        filter.setValue(QStringLiteral("inputTransform"), QTransform::fromTranslate(x, y));
    };
    return update;
}

const QMap<QString, VXFilterUpdateFunction>& kVXFilterUpdateFunctions()
{
    // Calling the accessor here ensures the update function exists before the map copies it.
    static const QMap<QString, VXFilterUpdateFunction> functions{
        {QStringLiteral("CIAffineTransform"), kVXTransformUpdateFunction()},
    };
    return functions;
}

} // namespace Tessarine
