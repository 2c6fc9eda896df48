#include "library/foundation/ImageLoading.h"

#include "library/resources/FilesWithName.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RegularFile.h"

#include <QFile>
#include <QImageReader>

namespace QVXExtension {

namespace {

// The size an image of that size takes inside the bounds; unchanged when it fits already.
QSize sizeWithin(const QSize &size, const QSize &bounds)
{
    if (bounds.isEmpty() || (size.width() <= bounds.width() && size.height() <= bounds.height()))
        return size;
    return size.scaled(bounds, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

}  // namespace

QImage imageNamed(const QString &name, const QString &folder, const QSize &bounds)
{
    for (const QString &path : filesWithName(name, folder)) {
        // Opened as a regular file, without waiting: it may have been swapped for a pipe since
        // it was listed.
        QFile file(path);
        if (!platform::foundation::RegularFile::open(file))
            continue;
        QImageReader reader(&file);
        const QSize size = reader.size();
        if (size.isValid())
            reader.setScaledSize(sizeWithin(size, bounds));
        const QImage image = fittedWithin(reader.read(), bounds);
        if (!image.isNull())
            return image;
    }
    return QImage();
}

QImage fittedWithin(const QImage &image, const QSize &bounds)
{
    const QSize size = sizeWithin(image.size(), bounds);
    return size == image.size() ? image : image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

platform::imaging::Image ciImage(const QImage &image)
{
    if (image.isNull()) {
        platform::foundation::Log::warning(QStringLiteral("NSImage does not create an CGImage"));
        return {};
    }
    return platform::imaging::Image::fromBitmap(image);
}

}  // namespace QVXExtension
