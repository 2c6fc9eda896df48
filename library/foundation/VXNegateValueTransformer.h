#pragma once

#include "platform/appkit/ValueTransformer.h"

// Minus the number, both ways.
class VXNegateValueTransformer : public platform::appkit::ValueTransformer {
public:
    QVariant transformedValue(const QVariant &value) const override;
    bool allowsReverseTransformation() const override { return true; }
    QVariant reverseTransformedValue(const QVariant &value) const override;
};
