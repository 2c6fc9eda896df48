#pragma once

#include "platform/appkit/ValueTransformer.h"

// A number that is never missing: no value reads as 0, either way.
class VXNonNilNumberValueTransformer : public platform::appkit::ValueTransformer {
public:
    QVariant transformedValue(const QVariant &value) const override;
    bool allowsReverseTransformation() const override { return true; }
    QVariant reverseTransformedValue(const QVariant &value) const override;
};
