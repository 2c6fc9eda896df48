#include "library/foundation/ImageLoading.h"

#include "library/resources/FilesWithName.h"
#include "platform/foundation/Log.h"

namespace QVXExtension {

QImage imageNamed(const QString &name, const QString &folder)
{
    for (const QString &path : filesWithName(name, folder)) {
        const QImage image(path);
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
