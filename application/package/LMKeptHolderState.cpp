#include "application/package/LMKeptHolderState.h"

#include <QFileInfo>

namespace {

const QStringList imageKeys = {QStringLiteral("image.name"), QStringLiteral("overlay.image")};

}  // namespace

void LMKeptHolderState::keep(const QVariantMap &description, const QString &packagePath)
{
    m_description = description;
    m_images.clear();
    for (const QString &key : imageKeys) {
        const QVariant name = description.value(key);
        if (name.typeId() != QMetaType::QString)
            continue;
        // Only files at the package's top level are the holder's own; other names are resources
        // of the program and stay references. They are copied now, so that a save elsewhere has
        // them even when the package changes meanwhile.
        const QString fileName = name.toString();
        const QFileInfo file(packagePath + QLatin1Char('/') + fileName);
        if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.startsWith(QLatin1Char('.'))
            || packagePath.isEmpty() || !file.isFile() || file.isSymLink())
            continue;
        // Kept only to be written again on save: no memory copy between uses.
        if (VXCachedImage::Pointer image =
                VXCachedImage::cachedImageURL(file.filePath(), VXCachedImage::CacheStrategy::DropAfterUse))
            m_images.insert(fileName, image);
    }
}

QVariantMap LMKeptHolderState::describe(QVariantMap *resources, bool suppressImages) const
{
    if (resources && !suppressImages) {
        for (auto image = m_images.constBegin(); image != m_images.constEnd(); ++image)
            resources->insert(image.key(), QVariant::fromValue(image.value()));
    }
    return m_description;
}
