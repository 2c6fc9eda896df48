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

void reportWriteFailure(const QString &path)
{
    VXPostAlert(QStringLiteral("Could not save File"),
                QStringLiteral("Failed writing the image '%1'. ").arg(path) + VXScreenshotRequest());
}

bool writeAtomically(const QByteArray &data, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        reportWriteFailure(path);
        return false;
    }
    return true;
}

// An encoding failure writes nothing, so an existing file is never replaced by an empty one.
bool encodeAndWrite(const QImage &image, const QString &path, const QVariantMap &metadata)
{
    const Destination destination = destinationFor(path, image.hasAlphaChannel());
    const auto data = ImageFile::encode(image, destination.format, metadata);
    if (!data) {
        Log::error(QStringLiteral("Could not encode the image for %1").arg(destination.path));
        return false;
    }
    return writeAtomically(*data, destination.path);
}

}  // namespace

QString VXImageWriter::destinationPath(const QString &path, bool hasAlpha)
{
    return destinationFor(path, hasAlpha).path;
}

bool VXImageWriter::saveCGImage(const QImage &image, const QString &path, const std::optional<QVariantMap> &metadata)
{
    if (image.isNull())
        return false;
    return encodeAndWrite(image, path, metadata.value_or(QVariantMap()));
}

bool VXImageWriter::saveBitmapRep(const QImage &bitmap, const QString &path)
{
    if (bitmap.isNull())
        return false;
    createPathIfMissing(QFileInfo(path).absolutePath());
    return encodeAndWrite(bitmap, path, {});
}

bool VXImageWriter::saveImage(const QList<QImage> &representations, const QString &path)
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
    return saveBitmapRep(*widest, path);
}

bool VXImageWriter::saveImage(const QImage &image, const QString &path)
{
    return saveImage(QList<QImage>{image}, path);
}

bool VXImageWriter::saveCIImage(const platform::imaging::Image &image, const QString &path)
{
    if (image.isNull())
        return false;
    const QRectF extent = image.extent();
    if (extent.isEmpty() || !std::isfinite(extent.width()) || !std::isfinite(extent.height())) {
        Log::error(QStringLiteral("CGImage could not be created!"));
        return false;
    }
    return saveBitmapRep(platform::imaging::Context().render(image, extent), path);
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
