#pragma once

#include "platform/foundation/Color.h"

#include <QList>

namespace Tessarine {

// Gives a platform colour the coded form of four numbers red, green, blue, alpha.
class NSColorWrapper {
public:
    explicit NSColorWrapper(const platform::foundation::Color &color) : color(color) {}

    // A calibrated colour by the count of numbers: none gives opaque black, one an opaque grey, two a grey with
    // alpha, three an opaque colour, four or more the first four.
    static NSColorWrapper decode(const QList<double> &numbers);
    // Throws NSColorExtension::CodingError for a colour without RGB components.
    QList<double> encode() const;

    platform::foundation::Color color;
};

}  // namespace Tessarine
