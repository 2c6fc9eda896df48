#pragma once

#include "Tessarine/controls/VXControlFrame.h"

#include <QWidget>

namespace Tessarine {

// A platform control made palette-coloured: it is a PaletteUser whose own palette is its frame's.
// Subclasses reach the frame for colours, observation and translation.
template <typename Base>
class VXPaletteControl : public Base, public PaletteUser {
public:
    explicit VXPaletteControl(QWidget *parent = nullptr, VXControlFrame::Handler handler = {})
        : Base(parent), m_frame(*this, std::move(handler))
    {
    }

    QVXPalette *palette() const override { return m_frame.palette(); }
    // Moves the observation to the palette now resolved and redraws.
    void setPalette(QVXPalette *palette) { m_frame.setPalette(palette); }

protected:
    VXControlFrame m_frame;
};

}  // namespace Tessarine
