#include "library/foundation/ImageLoading.h"

#include "library/resources/FilesWithName.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RegularFile.h"

#include <QFile>
#include <QImageReader>

namespace QVXExtension {

QImage imageNamed(const QString &name, const QString &folder)
{
    for (const QString &path : filesWithName(name, folder)) {
        // Opened as a regular file, without waiting: it may have been swapped for a pipe since
        // it was listed.
        QFile file(path);
        if (!platform::foundation::RegularFile::open(file))
            continue;
        QImageReader reader(&file);
        const QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    return QImage();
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
