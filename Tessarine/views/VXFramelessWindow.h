#pragma once

#include "Tessarine/foundation/PaletteUser.h"

#include "platform/appkit/Window.h"

#include <QColor>
#include <QPointer>

namespace Tessarine {

class QVXPalette;

// A document window that the user moves by dragging its background, optionally tinted with the
// palette's colour "tintedWindowBackground" while the palette is light, and taking the palette's
// look where it differs from the desktop's. A Linux desktop draws no see-through title bar over
// a window's content, so the desktop's own frame stays; what the background gives is the move.
// The window follows changes of the palette it uses, and only of that one. Main thread only.
class VXFramelessWindow : public platform::appkit::Window, public PaletteUser {
    Q_OBJECT
    Q_PROPERTY(bool isTinted READ isTinted WRITE setTinted)
public:
    explicit VXFramelessWindow(QWidget *parent = nullptr);
    ~VXFramelessWindow() override;

    // The own palette; none means the shared one.
    QVXPalette *palette() const override { return m_palette; }
    void setPalette(QVXPalette *palette);
    bool isTinted() const { return m_isTinted; }
    void setTinted(bool tinted);

    QColor backgroundColor() const { return m_backgroundColor; }
    // Brings the background and the look up to date with the used palette.
    void backgroundColorNeedsUpdate();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void observeUsedPalette();
    void setBackgroundColor(const QColor &colour);
    QColor systemWindowBackground() const;

    QPointer<QVXPalette> m_palette;
    bool m_isTinted = false;
    QColor m_backgroundColor;
};

}  // namespace Tessarine
