#pragma once

#include "platform/foundation/PropertyList.h"
#include "support/SocketFile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>

#include <sys/stat.h>
#include <vector>

namespace applicationtest {

// Packages from outside whose preview, description or photo is something a reader must not
// open as a file: a named pipe (a reader waits for a writer for ever), a socket, or a link to
// /dev/zero (a reader never reaches its end).
struct HostilePackage {
    QString path;
    QString place;  // "preview", "description" or "photo"
    QString kind;   // "pipe", "socket" or "device"
    // Opens without what stands in the place; refused when that is the description.
    bool opens() const { return place != QLatin1String("description"); }
};

// Puts the hostile item of the kind at the path, where a regular file stood.
inline bool replaceWithHostileItem(const QString &path, const QString &kind)
{
    QFile::remove(path);
    if (kind == QLatin1String("pipe"))
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (kind == QLatin1String("socket"))
        return testsupport::bindSocketFile(path);
    return QFile::link(QStringLiteral("/dev/zero"), path);
}

// A package of one photo holder, with its preview and thumbnail: a document as the program
// saves it.
inline bool writeOrdinaryPackage(const QString &package)
{
    const QString photo = QStringLiteral("QRX-I#001#UserImage.jpg");
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QVariantMap description{
        {QStringLiteral("Placeholders"),
         QVariantList{QVariantMap{{QStringLiteral("image.name"), photo}, {QStringLiteral("size.width"), 0.5},
                                  {QStringLiteral("size.height"), 0.5}}}},
        {QStringLiteral("MaxImageNumber"), 2},
        {QStringLiteral("CanvasSetting"), QVariantMap{{QStringLiteral("aspectRatio"), 1.5}}}};
    return QDir().mkpath(package + QStringLiteral("/QuickLook")) && picture.save(package + QLatin1Char('/') + photo)
        && picture.save(package + QStringLiteral("/QuickLook/Preview.jpg"))
        && QFile::copy(package + QStringLiteral("/QuickLook/Preview.jpg"), package + QStringLiteral("/QuickLook/Thumbnail.jpg"))
        && platform::foundation::PropertyList::writeFile(package + QStringLiteral("/Description.plist"), description);
}

// Nine packages in the folder, one for each place and kind; empty when one could not be made.
inline std::vector<HostilePackage> writeHostilePackages(const QString &folder)
{
    std::vector<HostilePackage> packages;
    for (const QString &place : {QStringLiteral("preview"), QStringLiteral("description"), QStringLiteral("photo")}) {
        for (const QString &kind : {QStringLiteral("pipe"), QStringLiteral("socket"), QStringLiteral("device")}) {
            const HostilePackage package{folder + QLatin1Char('/') + place + QLatin1Char('-') + kind + QStringLiteral(".Quorvanta"),
                                         place, kind};
            const QString item = place == QLatin1String("preview")       ? QStringLiteral("/QuickLook/Preview.jpg")
                                 : place == QLatin1String("description") ? QStringLiteral("/Description.plist")
                                                                         : QStringLiteral("/QRX-I#001#UserImage.jpg");
            if (!writeOrdinaryPackage(package.path) || !replaceWithHostileItem(package.path + item, kind))
                return {};
            // The thumbnail is the preview's other name.
            if (place == QLatin1String("preview")
                && !replaceWithHostileItem(package.path + QStringLiteral("/QuickLook/Thumbnail.jpg"), kind))
                return {};
            packages.push_back(package);
        }
    }
    return packages;
}

}  // namespace applicationtest
