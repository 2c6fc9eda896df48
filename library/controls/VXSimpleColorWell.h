#pragma once

#include "library/controls/VXAlphaColorWell.h"

#include <QImage>
#include <array>

// A flat colour well drawn from images: a checkerboard grid, the colour clipped to the grid's
// shape, and an overlay per pointer state (normal, hovered, pressed; an active well at rest looks
// pressed and pressing it looks released). A click activates it, a second click deactivates it.
class VXSimpleColorWell : public VXAlphaColorWell {
    Q_OBJECT
public:
    enum State : unsigned { Normal = 0, Hovered = 1, Pressed = 2, ActiveOffset = 3 };

    explicit VXSimpleColorWell(QWidget *parent = nullptr);

    unsigned state() const { return m_state; }
    // The overlay image's name for each of the six states.
    static QString overlayNameForState(unsigned state);
    const QImage &overlayForState(unsigned state) const { return m_stateImage.at(state); }

    void setMouseDown(bool down, bool hovered);
    void updateState();

    void updateTrackingAreas() override;
    // Only the well is hit, not what the base would let through.
    void mouseEntered(const platform::appkit::Event &event) override;
    void mouseExited(const platform::appkit::Event &event) override;
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    void setup();

    QImage m_gridImage;
    std::array<QImage, 6> m_stateImage;
    unsigned m_state = Normal;
    bool m_mouseDown = false;
    bool m_mouseHovered = false;
};
