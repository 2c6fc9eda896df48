#pragma once

#include "platform/appkit/Window.h"

#include <QPoint>

#include <optional>

// A borderless window with a clear, see-through background that is moved by dragging its
// background (a press on any part that does not take the press itself).
class VXFrameLessWindow : public platform::appkit::Window {
    Q_OBJECT
public:
    explicit VXFrameLessWindow(QWidget *parent = nullptr);
    VXFrameLessWindow(const QRect &contentRect, QWidget *parent = nullptr);

    static void registerInterfaceClass();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::optional<QPoint> m_dragOffset;
};
