#pragma once

#include "platform/appkit/ValueTransformer.h"

namespace Tessarine {

// Turns an integer model value into a flag for a control (1 is true, anything else false) and
// back (true is 1, false 0). Interface files name it "VX1EqualsTrueValueTransformer".
class VX1EqualsTrueValueTransformer : public platform::appkit::ValueTransformer {
public:
    static QString name() { return QStringLiteral("VX1EqualsTrueValueTransformer"); }

    // A number equal to 1 (1.0 and true included) gives true; other numbers, texts and no value
    // give false.
    QVariant transformedValue(const QVariant &value) const override;
    bool allowsReverseTransformation() const override { return true; }
    // True gives 1; false, anything that is no flag and no value give 0.
    QVariant reverseTransformedValue(const QVariant &value) const override;
};

}  // namespace Tessarine
