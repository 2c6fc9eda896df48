#pragma once

#include "platform/appkit/ValueTransformer.h"

// A number that is never missing: no value reads as 1, either way.
class VXNonNil1NumberValueTransformer : public platform::appkit::ValueTransformer {
public:
    QVariant transformedValue(const QVariant &value) const override;
    bool allowsReverseTransformation() const override { return true; }
    QVariant reverseTransformedValue(const QVariant &value) const override;
};
