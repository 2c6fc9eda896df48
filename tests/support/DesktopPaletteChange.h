#pragma once

#include "platform/appkit/DesktopPalette.h"

#include <QApplication>
#include <QPalette>

// Switches the desktop's look between light and dark as the desktop does when a person changes
// its colour scheme: the application palette changes and every window hears of it. The palette
// the program had comes back when this goes, whatever a failed test left.
class DesktopPaletteChange {
public:
    DesktopPaletteChange() = default;
    DesktopPaletteChange(const DesktopPaletteChange &) = delete;
    DesktopPaletteChange &operator=(const DesktopPaletteChange &) = delete;
    ~DesktopPaletteChange() { QApplication::setPalette(m_original); }

    void set(bool dark) { QApplication::setPalette(dark ? platform::appkit::DesktopPalette::darkPalette() : m_original); }

private:
    const QPalette m_original = QApplication::palette();
};
