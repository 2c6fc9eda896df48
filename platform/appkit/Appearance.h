#pragma once

#include <QObject>

#include <optional>

namespace platform::appkit {

// Whether the desktop asks for a light or a dark look: the freedesktop settings portal's colour
// scheme where a portal answers, else the lightness of the window colour of the palette.
// Posts "AppearanceDidChangeNotification" (object: the shared instance) when it changes.
class Appearance : public QObject {
    Q_OBJECT
public:
    static Appearance &shared();
    static QString didChangeNotification() { return QStringLiteral("AppearanceDidChangeNotification"); }

    bool isDark() const { return m_dark; }
    // Looks again; posts the notification when the answer changed.
    void refresh();

    // The palette rule alone: dark when the window colour is darker than mid-grey.
    static bool paletteIsDark();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Appearance();
    static std::optional<bool> portalIsDark();

    bool m_dark = false;
};

}  // namespace platform::appkit
