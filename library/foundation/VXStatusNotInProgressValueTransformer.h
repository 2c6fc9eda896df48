#pragma once

#include "platform/appkit/ValueTransformer.h"

// 1 for any status other than 0, else 0; one way only.
class VXStatusNotInProgressValueTransformer : public platform::appkit::ValueTransformer {
public:
    QVariant transformedValue(const QVariant &value) const override;
};
