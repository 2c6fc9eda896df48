/*
 * Tracks whether the application should look dark and when the highlight colour changes. The
 * desktop portal's answer, kept in m_portalDark, wins; without one the lightness of the palette's
 * window colour decides. Portal signals, palette changes and a change of connection each update
 * m_portalDark first and then call setDark(), which posts a notification if the outcome differs.
 */
#include "platform/appkit/Appearance.h"

#include "platform/foundation/NotificationCenter.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QEvent>
#include <QPalette>

namespace platform::appkit {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");
constexpr int portalTimeoutMs = 1000;

// The portal's colour scheme: 1 for dark, 2 for light, 0 for no preference (which we leave to
// the palette). Read answers the value wrapped in one variant more than the signal does.
std::optional<bool> darkFromScheme(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    if (!ok || (scheme != 1 && scheme != 2))
        return std::nullopt;
    return scheme == 1;
}

}  // namespace

Appearance &Appearance::shared()
{
    static Appearance appearance;
    return appearance;
}

// Runs on the first call to shared(), which can block while the portal is read. Without an
// application object by then no event filter is installed, so palette changes go unseen.
Appearance::Appearance()
{
    m_highlight = QGuiApplication::palette().color(QPalette::Highlight);
    followPortal();
    // Assigned directly: a notification posted from here could lead an observer back into shared()
    // while the static is still being built.
    m_dark = m_portalDark.value_or(paletteIsDark());
    if (qApp)
        qApp->installEventFilter(this);
}

bool Appearance::paletteIsDark()
{
    return paletteIsDark(QGuiApplication::palette());
}

bool Appearance::paletteIsDark(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

bool Appearance::hasBus() const
{
    return !m_connectionName.isEmpty() || !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
}

QDBusConnection Appearance::bus() const
{
    return m_connectionName.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(m_connectionName);
}

void Appearance::usePortalConnection(const QString &connectionName)
{
    // The old subscription has to go before the name changes, because bus() looks the connection
    // up by m_connectionName. An empty name means the session bus.
    if (hasBus()) {
        bus().disconnect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                         SLOT(portalSettingChanged(QDBusMessage)));
    }
    m_connectionName = connectionName;
    followPortal();
    setDark(m_portalDark.value_or(paletteIsDark()));
}

// Reads the scheme once and listens for its changes. With no bus (no session address), no
// portal or no answer within a second, the palette decides.
void Appearance::followPortal()
{
    if (!hasBus() || !bus().isConnected()) {
        setPortalDark(std::nullopt);
        return;
    }
    // Subscribing before reading leaves no gap in which a change could be missed.
    bus().connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                  SLOT(portalSettingChanged(QDBusMessage)));
    setPortalDark(portalIsDark());
}

// Holds three states, dark, light and no preference, and leaves m_dark alone, so callers follow it
// with setDark(). Going from no preference to dark over a dark palette emits the signal but posts
// no notification.
void Appearance::setPortalDark(std::optional<bool> dark)
{
    if (dark == m_portalDark)
        return;
    m_portalDark = dark;
    emit portalSchemeChanged();
}

std::optional<bool> Appearance::portalIsDark() const
{
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
    call << appearanceGroup << colorSchemeKey;
    const QDBusMessage reply = bus().call(call, QDBus::Block, portalTimeoutMs);
    // An error or timeout reads as no preference, so the palette takes over.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return darkFromScheme(reply.arguments().constFirst());
}

void Appearance::portalSettingChanged(const QDBusMessage &message)
{
    const QVariantList arguments = message.arguments();
    // The signal can report other settings too. Its arguments are group, key and new value, so no
    // second read is needed.
    if (arguments.size() != 3 || arguments[0].toString() != appearanceGroup || arguments[1].toString() != colorSchemeKey)
        return;
    setPortalDark(darkFromScheme(arguments[2]));
    setDark(m_portalDark.value_or(paletteIsDark()));
}

void Appearance::refresh()
{
    setPortalDark(hasBus() ? portalIsDark() : std::nullopt);
    setDark(m_portalDark.value_or(paletteIsDark()));
}

void Appearance::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    // Stored before posting so that observers who ask back see the new value.
    m_dark = dark;
    foundation::NotificationCenter::defaultCenter().post(didChangeNotification(), foundation::NotificationObject(this));
}

bool Appearance::eventFilter(QObject *watched, QEvent *event)
{
    // A filter on the application object sees the events of other objects too, hence the test of
    // watched.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) {
        const QColor highlight = QGuiApplication::palette().color(QPalette::Highlight);
        // The dark state is settled before the accent is compared, so a theme switch that changes
        // both posts didChangeNotification() first.
        refresh();
        if (highlight != m_highlight) {
            m_highlight = highlight;
            foundation::NotificationCenter::defaultCenter().post(accentDidChangeNotification(),
                                                                 foundation::NotificationObject(this));
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace platform::appkit
