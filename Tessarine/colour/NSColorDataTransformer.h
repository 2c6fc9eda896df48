#pragma once

#include <QMetaType>
#include <QVariant>

namespace Tessarine {

// Lets an interface binding store a colour as archived data: data to colour forwards, colour to
// data in reverse. Wrong input is answered with one warning line and no value.
class NSColorDataTransformer {
public:
    static QMetaType transformedValueClass();
    static bool allowsReverseTransformation() { return true; }

    // Archived data (QByteArray) to a colour (Color); data that holds no colour gives light grey.
    QVariant transformedValue(const QVariant &value) const;
    // A colour (Color, or a QColor handed over by Qt) to archived data.
    QVariant reverseTransformedValue(const QVariant &value) const;
};

}  // namespace Tessarine
