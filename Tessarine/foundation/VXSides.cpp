#include "Tessarine/foundation/VXSides.h"

#include <QStringList>

#include <utility>

namespace Tessarine {

QString debugDescription(VXSides sides)
{
    static const std::pair<VXSide, const char*> names[] = {
        {VXSide::minX, "minX"}, {VXSide::maxX, "maxX"}, {VXSide::minY, "minY"}, {VXSide::maxY, "maxY"}};
    QStringList contained;
    for (const auto& [side, sideName] : names)
        if (sides.testFlag(side))
            contained << QLatin1String(sideName);
    return QLatin1Char('[') + contained.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace Tessarine
