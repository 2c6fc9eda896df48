#pragma once

#include "platform/controls/SplitView.h"

namespace Tessarine {

// A split view through whose background the user drags the window; its dividers still move.
class VXWindowDraggingSplitView : public platform::controls::SplitView {
    Q_OBJECT
public:
    explicit VXWindowDraggingSplitView(QWidget *parent = nullptr);

    bool mouseDownCanMoveWindow() const { return true; }

protected:
    void mouseDown(const platform::appkit::Event &event) override;
};

}  // namespace Tessarine
