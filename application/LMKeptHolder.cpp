#include "application/LMKeptHolder.h"

#include "library/foundation/VXCachedImage.h"

#include <QFileInfo>

QVariantMap LMKeptHolder::saveDictionaryWithResources(QVariantMap &resources, bool suppressImages)
{
    if (suppressImages)
        return m_description;
    for (const QString &key : {QStringLiteral("image.name"), QStringLiteral("overlay.image")}) {
        const QVariant name = m_description.value(key);
        if (name.typeId() != QMetaType::QString)
            continue;
        // Only files at the package's top level are the holder's own; other names are resources
        // of the program and stay references.
        const QString fileName = name.toString();
        const QFileInfo file(bundle() + QLatin1Char('/') + fileName);
        if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.startsWith(QLatin1Char('.'))
            || bundle().isEmpty() || !file.isFile() || file.isSymLink())
            continue;
        if (VXCachedImage::Pointer image = VXCachedImage::cachedImageURL(file.filePath(), 1))
            resources.insert(fileName, QVariant::fromValue(image));
    }
    return m_description;
}
