#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QString>

#include <optional>

class QDBusConnection;
class QDBusMessage;

namespace platform::appkit {

// Whether the desktop asks for a light or a dark look: the freedesktop settings portal's colour
// scheme where a portal answers, else the lightness of the window colour of the palette. The
// portal's SettingChanged signal and Qt's palette changes are followed live.
// Posts "AppearanceDidChangeNotification" (object: the shared instance) when the look changes,
// and "AppearanceAccentDidChangeNotification" when the desktop's highlight colour changes.
class Appearance : public QObject {
    Q_OBJECT
public:
    // The two looks a view, a window or the desktop can have.
    enum class Kind { light, dark };

    static Appearance &shared();
    static QString didChangeNotification() { return QStringLiteral("AppearanceDidChangeNotification"); }
    static QString accentDidChangeNotification() { return QStringLiteral("AppearanceAccentDidChangeNotification"); }

    bool isDark() const { return m_dark; }
    Kind kind() const { return m_dark ? Kind::dark : Kind::light; }
    // The settings portal's answer: dark, light, or none (no portal, or no preference).
    std::optional<bool> portalPrefersDark() const { return m_portalDark; }
    // Looks again; posts the notification when the answer changed.
    void refresh();

    // Follows the portal on the named D-Bus connection instead of the session bus (a private
    // bus, for instance), and looks again.
    void usePortalConnection(const QString &connectionName);

    // The palette rule alone: dark when the window colour is darker than mid-grey; of the
    // application's palette, or of the one a view is shown with.
    static bool paletteIsDark();
    static bool paletteIsDark(const QPalette &palette);

signals:
    // The portal's answer changed; sent before the look's notification, so that what follows
    // the portal is in place when the views redraw.
    void portalSchemeChanged();

public slots:
    // The portal's SettingChanged signal (group, key, value).
    void portalSettingChanged(const QDBusMessage &message);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Appearance();
    // Whether there is a bus to ask: a named connection, or a session bus address.
    bool hasBus() const;
    QDBusConnection bus() const;
    void followPortal();
    std::optional<bool> portalIsDark() const;
    void setPortalDark(std::optional<bool> dark);
    void setDark(bool dark);

    QString m_connectionName;  // empty: the session bus
    std::optional<bool> m_portalDark;
    bool m_dark = false;
    QColor m_highlight;
};

}  // namespace platform::appkit
