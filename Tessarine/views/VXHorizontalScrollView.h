#pragma once

#include "platform/controls/ScrollView.h"

namespace Tessarine {

// A scroll view for content that extends sideways: a mouse wheel, which turns only vertically,
// scrolls it horizontally. Devices with precise deltas (touchpads) keep both directions.
class VXHorizontalScrollView : public platform::controls::ScrollView {
    Q_OBJECT
public:
    explicit VXHorizontalScrollView(QWidget *parent = nullptr) : ScrollView(parent) {}

protected:
    void scrollWheel(const platform::appkit::Event &event) override;
};

}  // namespace Tessarine
