#pragma once

#include "platform/appkit/View.h"

namespace Tessarine {

// A plain view through whose background the user drags the window, while dragsWindow is set.
class VXWindowDraggingView : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(bool dragsWindow READ dragsWindow WRITE setDragsWindow)
public:
    explicit VXWindowDraggingView(QWidget *parent = nullptr);

    bool dragsWindow() const { return m_dragsWindow; }
    void setDragsWindow(bool drags) { m_dragsWindow = drags; }
    bool mouseDownCanMoveWindow() const { return m_dragsWindow; }

protected:
    void mouseDown(const platform::appkit::Event &event) override;

private:
    bool m_dragsWindow = true;
};

}  // namespace Tessarine
