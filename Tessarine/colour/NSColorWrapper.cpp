#include "Tessarine/colour/NSColorWrapper.h"

#include "Tessarine/colour/NSColor+Additions.h"

namespace Tessarine {

using NSColorExtension::calibratedColor;

NSColorWrapper NSColorWrapper::decode(const QList<double> &numbers)
{
    switch (numbers.size()) {
    case 0: return NSColorWrapper(calibratedColor(0, 0, 0, 1));
    case 1: return NSColorWrapper(calibratedColor(numbers[0], numbers[0], numbers[0], 1));
    case 2: return NSColorWrapper(calibratedColor(numbers[0], numbers[0], numbers[0], numbers[1]));
    case 3: return NSColorWrapper(calibratedColor(numbers[0], numbers[1], numbers[2], 1));
    default: return NSColorWrapper(calibratedColor(numbers[0], numbers[1], numbers[2], numbers[3]));
    }
}

QList<double> NSColorWrapper::encode() const
{
    return NSColorExtension::encode(color);
}

}  // namespace Tessarine
