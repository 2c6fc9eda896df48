#include "platform/appkit/Appearance.h"

#include "platform/foundation/NotificationCenter.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace platform::appkit {

Appearance &Appearance::shared()
{
    static Appearance appearance;
    return appearance;
}

Appearance::Appearance()
{
    m_dark = portalIsDark().value_or(paletteIsDark());
    if (qApp)
        qApp->installEventFilter(this);
}

bool Appearance::paletteIsDark()
{
    return QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
}

// Asks the settings portal through the session bus's command-line client, which is there
// wherever a portal is; with no client, bus or portal the answer is none. The preference is
// 1 for dark, 2 for light, 0 for no preference (which we also leave to the palette).
std::optional<bool> Appearance::portalIsDark()
{
    const QString client = QStandardPaths::findExecutable(QStringLiteral("gdbus"));
    if (client.isEmpty() || qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return std::nullopt;
    QProcess call;
    call.start(client, {QStringLiteral("call"), QStringLiteral("--session"),
                        QStringLiteral("--dest"), QStringLiteral("org.freedesktop.portal.Desktop"),
                        QStringLiteral("--object-path"), QStringLiteral("/org/freedesktop/portal/desktop"),
                        QStringLiteral("--method"), QStringLiteral("org.freedesktop.portal.Settings.Read"),
                        QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme")});
    if (!call.waitForFinished(1000) || call.exitCode() != 0) {
        call.kill();
        call.waitForFinished(100);
        return std::nullopt;
    }
    const auto match = QRegularExpression(QStringLiteral("uint32 (\\d)")).match(QString::fromUtf8(call.readAllStandardOutput()));
    if (!match.hasMatch() || match.captured(1) == QLatin1String("0"))
        return std::nullopt;
    return match.captured(1) == QLatin1String("1");
}

void Appearance::refresh()
{
    const bool dark = portalIsDark().value_or(paletteIsDark());
    if (dark == m_dark)
        return;
    m_dark = dark;
    foundation::NotificationCenter::defaultCenter().post(didChangeNotification(), foundation::NotificationObject(this));
}

bool Appearance::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        refresh();
    return QObject::eventFilter(watched, event);
}

}  // namespace platform::appkit
