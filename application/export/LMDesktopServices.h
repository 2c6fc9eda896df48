#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// What the export panel asks of the desktop: applications that open JPEG pictures, the
// pictures folder, the desktop picture and the ways to share a picture. One replaceable
// instance serves the program; tests put in their own.
class LMDesktopServices {
public:
    struct Application {
        QString name;
        QString desktopFile;
        // The program and its arguments, "%f" standing for the file.
        QStringList command;
    };
    struct ShareService {
        QString identifier;
        QString title;
        QImage image;
    };
    static inline const QString clipboardService = QStringLiteral("clipboard");
    static inline const QString mailService = QStringLiteral("mail");
    static inline const QString applicationService = QStringLiteral("application");

    virtual ~LMDesktopServices() = default;

    static LMDesktopServices &shared();
    // Replaces the shared instance; none restores the desktop's own.
    static void setShared(std::unique_ptr<LMDesktopServices> services);

    // The installed applications that open JPEG pictures, by name.
    virtual QList<Application> jpegApplications() = 0;
    // The name of the application the desktop opens JPEG pictures with; empty when none is set.
    virtual QString defaultJpegApplication() = 0;
    // Starts the named application (one of jpegApplications()) on the file.
    virtual bool openWithApplication(const QString &file, const QString &applicationName, QString *error) = 0;

    // The user's pictures folder, made when missing; none with the reason when that fails.
    virtual std::optional<QString> picturesFolder(QString *error) = 0;
    // Whether the desktop picture can be set for one screen of several.
    virtual bool canChooseScreen() = 0;
    // Makes the file the desktop picture; `unscaled` shows it at its own size.
    virtual bool setDesktopPicture(const QString &file, int screen, bool unscaled, QString *error) = 0;

    virtual QList<ShareService> sharingServices() = 0;
    // Shares the picture (as bitmap and as the file holding it) with the text.
    virtual bool share(const QString &service, const QImage &image, const QString &file, const QString &text,
                       QString *error) = 0;
};
