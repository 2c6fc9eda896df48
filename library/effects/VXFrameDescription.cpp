#include "library/effects/VXFrameDescription.h"

#include "library/effects/CIColor+QVXExtension.h"
#include "library/effects/VXTextureCatalog.h"

namespace {

std::optional<QString> optionalString(const QVariantMap &dictionary, const QString &key)
{
    const QVariant value = dictionary.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

void insertWhenSet(QVariantMap &dictionary, const QString &key, const std::optional<QString> &value)
{
    if (value)
        dictionary.insert(key, *value);
}

}  // namespace

VXFrameDescription::VXFrameDescription(const QVariantMap &dictionary, const QString &baseURL, bool editable)
    : m_baseURL(baseURL)
    , m_editable(editable)
{
    m_name = optionalString(dictionary, QStringLiteral("Name"));
    m_externalMaskName = optionalString(dictionary, QStringLiteral("ExternalMask"));
    m_internalMaskName = optionalString(dictionary, QStringLiteral("InternalMask"));
    m_imageMaskName = optionalString(dictionary, QStringLiteral("ImageMask"));
    setTextureName(dictionary.value(QStringLiteral("Texture")).toString());
    if (const auto colorText = optionalString(dictionary, QStringLiteral("Texture.Color"))) {
        if (const auto color = QVXExtension::colorWithString(*colorText))
            m_textureColor = *color;
    }
    m_textureFillMode = dictionary.value(QStringLiteral("TextureFillMode")).toInt();
    m_inset = dictionary.value(QStringLiteral("Inset")).toDouble();
    m_shadeEntries = dictionary.value(QStringLiteral("Shades")).toList();
}

void VXFrameDescription::setTextureName(const QString &name)
{
    std::optional<QString> lookedUp = name;
    const VXTextureDescription *texture = VXTextureCatalog::sharedTextureCatalog().textureForName(lookedUp);
    m_textureName = texture ? lookedUp : std::nullopt;
    m_textureColor = texture ? QVXExtension::colorForHSV(texture->baseColor())
                             : platform::foundation::Color::deviceRGB(0.0, 0.0, 0.0, 1.0);
}

QVariantMap VXFrameDescription::saveDictionary() const
{
    QVariantMap dictionary;
    insertWhenSet(dictionary, QStringLiteral("Name"), m_name);
    insertWhenSet(dictionary, QStringLiteral("Texture"), m_textureName);
    if (m_textureColor)
        dictionary.insert(QStringLiteral("Texture.Color"), QVXExtension::stringRepresentation(*m_textureColor));
    dictionary.insert(QStringLiteral("TextureFillMode"), static_cast<quint32>(m_textureFillMode));
    insertWhenSet(dictionary, QStringLiteral("ExternalMask"), m_externalMaskName);
    insertWhenSet(dictionary, QStringLiteral("InternalMask"), m_internalMaskName);
    insertWhenSet(dictionary, QStringLiteral("ImageMask"), m_imageMaskName);
    dictionary.insert(QStringLiteral("Inset"), m_inset);
    if (!m_shadeEntries.isEmpty())
        dictionary.insert(QStringLiteral("Shades"), m_shadeEntries);
    return dictionary;
}
