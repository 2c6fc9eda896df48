#include "library/foundation/VXImageWriter.h"

#include "library/foundation/VXAlert.h"
#include "library/foundation/VXTempCleaner.h"
#include "platform/foundation/Log.h"
#include "platform/imaging/Context.h"
#include "platform/imaging/ImageFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>

using platform::foundation::Log;
using platform::imaging::ImageFile;

namespace {

struct Destination {
    QString path;
    ImageFile::Format format;
};

std::optional<ImageFile::Format> formatNamedBy(const QString &path)
{
    const QString name = QFileInfo(path).fileName().toLower();
    if (name.contains(QLatin1String(".jpg")) || name.contains(QLatin1String(".jpeg")))
        return ImageFile::Format::Jpeg;
    if (name.contains(QLatin1String("png")))
        return ImageFile::Format::Png;
    return std::nullopt;
}

Destination destinationFor(const QString &path, bool hasAlpha)
{
    if (const auto format = formatNamedBy(path))
        return {path, *format};
    const QFileInfo info(path);
    const QString stem = info.suffix().isEmpty() ? info.filePath() : info.path() + QLatin1Char('/') + info.completeBaseName();
    return hasAlpha ? Destination{stem + QStringLiteral(".png"), ImageFile::Format::Png}
                    : Destination{stem + QStringLiteral(".jpg"), ImageFile::Format::Jpeg};
}

bool writeAtomically(const QByteArray &data, const QString &path, QString *failure)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        VXImageWriter::reportWriteFailure(path, file.errorString(), failure);
        return false;
    }
    return true;
}

// An encoding failure writes nothing, so an existing file is never replaced by an empty one.
bool encodeAndWrite(const QImage &image, const QString &path, const QVariantMap &metadata, QString *failure)
{
    const Destination destination = destinationFor(path, image.hasAlphaChannel());
    const auto data = ImageFile::encode(image, destination.format, metadata);
    if (!data) {
        Log::error(QStringLiteral("Could not encode the image for %1").arg(destination.path));
        return false;
    }
    return writeAtomically(*data, destination.path, failure);
}

bool saveBitmapReporting(const QImage &bitmap, const QString &path, QString *failure)
{
    if (bitmap.isNull())
        return false;
    VXImageWriter::createPathIfMissing(QFileInfo(path).absolutePath());
    return encodeAndWrite(bitmap, path, {}, failure);
}

bool saveWidest(const QList<QImage> &representations, const QString &path, QString *failure)
{
    const QImage *widest = nullptr;
    for (const QImage &representation : representations) {
        if (!representation.isNull() && (!widest || representation.width() > widest->width()))
            widest = &representation;
    }
    if (!widest) {
        Log::error(QStringLiteral("CGImage could not be created!"));
        return false;
    }
    return saveBitmapReporting(*widest, path, failure);
}

bool saveRendered(const platform::imaging::Image &image, const QString &path, QString *failure)
{
    if (image.isNull())
        return false;
    const QRectF extent = image.extent();
    if (extent.isEmpty() || !std::isfinite(extent.width()) || !std::isfinite(extent.height())) {
        Log::error(QStringLiteral("CGImage could not be created!"));
        return false;
    }
    return saveBitmapReporting(platform::imaging::Context().render(image, extent), path, failure);
}

}  // namespace

void VXImageWriter::reportWriteFailure(const QString &path, const QString &reason, QString *failure)
{
    if (failure) {
        *failure = reason;
        return;
    }
    VXPostAlert(QStringLiteral("Could not save File"),
                QStringLiteral("Failed writing the image '%1'. ").arg(path) + VXScreenshotRequest());
}

QString VXImageWriter::destinationPath(const QString &path, bool hasAlpha)
{
    return destinationFor(path, hasAlpha).path;
}

bool VXImageWriter::saveCGImage(const QImage &image, const QString &path, const std::optional<QVariantMap> &metadata)
{
    if (image.isNull())
        return false;
    return encodeAndWrite(image, path, metadata.value_or(QVariantMap()), nullptr);
}

bool VXImageWriter::saveBitmapRep(const QImage &bitmap, const QString &path)
{
    return saveBitmapReporting(bitmap, path, nullptr);
}

bool VXImageWriter::saveImage(const QList<QImage> &representations, const QString &path)
{
    return saveWidest(representations, path, nullptr);
}

bool VXImageWriter::saveImage(const QImage &image, const QString &path)
{
    return saveWidest(QList<QImage>{image}, path, nullptr);
}

bool VXImageWriter::saveImage(const QImage &image, const QString &path, QString *failure)
{
    return saveWidest(QList<QImage>{image}, path, failure);
}

bool VXImageWriter::saveCIImage(const platform::imaging::Image &image, const QString &path)
{
    return saveRendered(image, path, nullptr);
}

bool VXImageWriter::saveCIImage(const platform::imaging::Image &image, const QString &path, QString *failure)
{
    return saveRendered(image, path, failure);
}

std::optional<QString> VXImageWriter::tempFileForImage(const QImage &image, const std::optional<QString> &name)
{
    std::optional<QString> path;
    if (name && !name->isEmpty()) {
        path = VXCreateTempFolder();
        if (!path)
            return std::nullopt;
        *path += QLatin1Char('/') + *name;
        const QString extension = QFileInfo(*name).suffix().toLower();
        if (extension != QLatin1String("jpg") && extension != QLatin1String("png"))
            *path += QStringLiteral(".jpg");
    } else {
        path = VXTempCleaner::tempURLWithExtension(QStringLiteral("jpg"));
        if (!path)
            return std::nullopt;
    }
    // Registered before writing, so a folder left empty by a failed write still goes at quit.
    VXTempCleaner::sharedTempCleaner().addFile(*path);
    if (!saveImage(image, *path))
        return std::nullopt;
    return path;
}

void VXImageWriter::createPathIfMissing(const QString &path)
{
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return;
    if (!QDir().mkpath(path))
        Log::warning(QStringLiteral("Could not create intermediare directories for %1, because %2")
                         .arg(path, QStringLiteral("the folder could not be made")));
}

QString VXImageWriter::uniqueFileURL(const std::optional<QString> &fileName, const QString &folder)
{
    const QString name = fileName.value_or(QStringLiteral("Image.jpg"));
    const QDir directory(folder);
    const auto taken = [&](const QString &candidate) {
        const QString path = directory.filePath(candidate);
        return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
    };
    if (!taken(name))
        return directory.filePath(name);
    const QFileInfo info(name);
    const QString extension = info.suffix();
    const QString base = extension.isEmpty() ? name : info.completeBaseName();
    for (quint64 number = 1;; ++number) {
        const QString candidate = extension.isEmpty() ? QStringLiteral("%1 %2").arg(base).arg(number)
                                                      : QStringLiteral("%1 %2.%3").arg(base).arg(number).arg(extension);
        if (!taken(candidate))
            return directory.filePath(candidate);
    }
}
