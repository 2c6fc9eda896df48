#pragma once

#include "platform/appkit/ValueTransformer.h"

// A path shown as a file URL and read back as the URL's path. No value is the empty path,
// which gives Qt's empty URL.
class VXFileURLValueTransformer : public platform::appkit::ValueTransformer {
public:
    QVariant transformedValue(const QVariant &value) const override;
    bool allowsReverseTransformation() const override { return true; }
    QVariant reverseTransformedValue(const QVariant &value) const override;
};
