#pragma once

#include <QWidget>

namespace platform::appkit {

// What stands for a child window placed at screen coordinates: a frameless widget on top of
// the parent window's contents, since a Wayland client may not place its windows. Positions
// are given in screen coordinates and clamped so that the overlay stays inside the window.
// An overlay made without a window (as interface files make their root) is placed once it is
// given one with setParent(); until then its frame is its geometry.
class Overlay : public QWidget {
    Q_OBJECT
public:
    explicit Overlay(QWidget *parentWindow = nullptr);

    void setScreenFrame(const QRect &frameOnScreen);
    QRect screenFrame() const;
};

}  // namespace platform::appkit
