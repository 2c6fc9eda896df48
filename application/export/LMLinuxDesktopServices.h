#pragma once

#include "application/export/LMDesktopServices.h"

#include <QDBusConnection>

// The desktop services of a freedesktop desktop: applications from the installed desktop
// entries, started with an argument list (never through a shell); the desktop picture through
// the desktop portal, else GNOME's setting where a GNOME desktop runs (anything else is reported
// as not set); sharing to the clipboard, by e-mail through the
// desktop's mail handler and to another application through the portal.
class LMLinuxDesktopServices : public LMDesktopServices {
public:
    // The portal is asked on the session bus, or on the given one (tests give a private bus).
    explicit LMLinuxDesktopServices(QDBusConnection bus = QDBusConnection::sessionBus()) : m_bus(std::move(bus)) {}

    QList<Application> jpegApplications() override;
    QString defaultJpegApplication() override;
    bool openWithApplication(const QString &file, const QString &applicationName, QString *error) override;
    std::optional<QString> picturesFolder(QString *error) override;
    bool canChooseScreen() override { return false; }
    bool setDesktopPicture(const QString &file, int screen, bool unscaled, QString *error) override;
    QList<ShareService> sharingServices() override;
    bool share(const QString &service, const QImage &image, const QString &file, const QString &text,
               QString *error) override;

    // The arguments of a desktop entry's "Exec" value: quoted arguments kept whole, "%f" and
    // its kin standing for the file, the other field codes dropped.
    static QStringList commandFromExec(const QString &exec);
    // Whether the running desktop shows the picture GNOME's background setting names.
    static bool desktopShowsGnomeBackground();
    // The entry's values of the main group; empty when the file is no application entry.
    static QMap<QString, QString> readDesktopEntry(const QString &path);

private:
    QDBusConnection m_bus;
};
