#pragma once

#include "Tessarine/foundation/PaletteUser.h"

#include "platform/appkit/Window.h"

#include <QColor>
#include <QPointer>

namespace Tessarine {

class QVXPalette;

// A window without the desktop's title bar, whose content reaches to its top edge: the user moves
// it by dragging its background (or a window-dragging view in it) and resizes it by dragging its
// edges, both handed to the desktop. It is optionally tinted with the palette's colour
// "tintedWindowBackground" while the palette is light, and takes the palette's look where it
// differs from the desktop's. The window follows changes of the palette it uses, and only of that
// one. Main thread only.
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
    // The edges a press at the point (window coordinates) resizes: those within the grip width.
    Qt::Edges resizeEdgesAt(const QPoint &point) const;
    // How far in from an edge a press resizes the window, in points.
    static constexpr int resizeGrip = 5;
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
