#pragma once

#include "platform/appkit/ValueTransformer.h"

// A limit where 0 or less means none: shown as an empty field, and an empty field reads
// back as 0. No value at all shows as 1.
class VXNonNilInftyValueTransformer : public platform::appkit::ValueTransformer {
public:
    QVariant transformedValue(const QVariant &value) const override;
    bool allowsReverseTransformation() const override { return true; }
    QVariant reverseTransformedValue(const QVariant &value) const override;
};
