#pragma once

#include "library/controls/VXButton.h"

// A drag handle ("Grab"): it sends its action at the press, at every drag step and at the
// release, with whole-point distances that add up to the full movement. Only a drag that began
// with a press on the handle itself is reported.
class VXDragButton : public VXButton {
    Q_OBJECT
public:
    enum DragState { pressed = 0, dragging = 1, released = 2 };

    explicit VXDragButton(QWidget *parent = nullptr);
    static void registerInterfaceClass();

    int dragState() const { return m_dragState; }
    QPointF startPoint() const { return m_startPoint; }
    // Width x, height y; y up.
    QSizeF lastDragDistance() const { return m_lastDragDistance; }
    QSizeF fullDragDistance() const { return m_fullDragDistance; }

    void mouseDown(const platform::appkit::Event &event) override;
    void mouseDragged(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;

private:
    int m_dragState = released;
    QPointF m_startPoint;
    QSizeF m_lastDragDistance{0, 0};
    QSizeF m_fullDragDistance{0, 0};
};
