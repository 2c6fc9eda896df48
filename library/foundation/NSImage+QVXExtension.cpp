#include "library/foundation/NSImage+QVXExtension.h"

#include "library/foundation/NSFileManager+Compatibility.h"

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

}  // namespace QVXExtension
