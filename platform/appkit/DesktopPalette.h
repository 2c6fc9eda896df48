#pragma once

#include <QObject>
#include <QPalette>

#include <optional>

namespace platform::appkit {

// Gives the program's widgets a dark palette while the desktop's settings portal asks for the
// dark look and Qt's own palette is light (Qt's platform themes do not all follow the portal),
// and gives the desktop's palette back when the portal asks for light or states no preference.
// A palette that is dark by itself is left alone. Main thread only; one instance, for the life
// of the program's windows.
class DesktopPalette : public QObject {
    Q_OBJECT
public:
    explicit DesktopPalette(QObject *parent = nullptr);
    ~DesktopPalette() override;

    // The dark palette, in the manner of the desktop's dark themes.
    static QPalette darkPalette();

private:
    void follow();

    // The palette the desktop gave, while ours stands in its place.
    std::optional<QPalette> m_desktopPalette;
};

}  // namespace platform::appkit
