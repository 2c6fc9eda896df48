#include "library/effects/VXFrameDescription.h"

#include "library/effects/CIColor+QVXExtension.h"
#include "library/effects/VXTextureCatalog.h"
#include "library/foundation/NSUndoManager+QVXExtension.h"

#include "platform/foundation/NotificationCenter.h"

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
    // No undo manager yet: the setters below neither register nor announce anything.
    m_name = optionalString(dictionary, QStringLiteral("Name"));
    setExternalMaskName(optionalString(dictionary, QStringLiteral("ExternalMask")));
    setInternalMaskName(optionalString(dictionary, QStringLiteral("InternalMask")));
    m_imageMaskName = optionalString(dictionary, QStringLiteral("ImageMask"));
    setTextureName(dictionary.value(QStringLiteral("Texture")).toString());
    if (const auto colorText = optionalString(dictionary, QStringLiteral("Texture.Color"))) {
        if (const auto color = QVXExtension::colorWithString(*colorText))
            setTextureColor(*color);
    }
    setTextureFillMode(dictionary.value(QStringLiteral("TextureFillMode")).toInt());
    m_inset = dictionary.value(QStringLiteral("Inset")).toDouble();
    m_shadeEntries = dictionary.value(QStringLiteral("Shades")).toList();
}

VXFrameDescription::~VXFrameDescription()
{
    if (m_undoManager)
        m_undoManager->removeAllActionsWithTarget(this);
}

void VXFrameDescription::registerUndo(const QString &selectorName, std::function<void()> action)
{
    if (m_undoManager)
        QVXExtension::registerUndoWithTarget(*m_undoManager, this, selectorName, std::move(action));
}

void VXFrameDescription::finishChange(int flags)
{
    sendChangeNotification(flags);
    if (m_undoManager && (m_undoManager->isUndoing() || m_undoManager->isRedoing()))
        platform::foundation::NotificationCenter::defaultCenter().post(QStringLiteral("FrameUndo"),
                                                                        static_cast<const void *>(this));
}

void VXFrameDescription::sendChangeNotification(int flags)
{
    if (!m_undoManager)
        return;
    auto &center = platform::foundation::NotificationCenter::defaultCenter();
    const void *object = this;
    if (flags & VXFrameChangeShades)
        center.post(QStringLiteral("FrameShadeChanged"), object);
    if (flags & VXFrameChangeTexture)
        center.post(QStringLiteral("FrameTextureChanged"), object);
    if (flags & VXFrameChangeMasks)
        center.post(QStringLiteral("FrameMaskChanged"), object);
    center.post(QStringLiteral("FrameChanged"), object);
}

void VXFrameDescription::setTextureColor(const platform::foundation::Color &color)
{
    registerUndo(QStringLiteral("setTextureColor:"),
                 [this, old = m_textureColor.value_or(platform::foundation::Color())] { setTextureColor(old); });
    m_textureColor = color;
    finishChange(VXFrameChangeTexture);
}

void VXFrameDescription::setTextureFillMode(qint32 mode)
{
    registerUndo(QStringLiteral("setTextureFillModeValue:"), [this, old = m_textureFillMode] { setTextureFillMode(old); });
    m_textureFillMode = mode;
    finishChange(VXFrameChangeTexture);
}

void VXFrameDescription::setExternalMaskName(const std::optional<QString> &name)
{
    registerUndo(QStringLiteral("setExternalMaskName:"), [this, old = m_externalMaskName] { setExternalMaskName(old); });
    m_externalMaskName = name;
    finishChange(VXFrameChangeMasks);
}

void VXFrameDescription::setInternalMaskName(const std::optional<QString> &name)
{
    registerUndo(QStringLiteral("setInternalMaskName:"), [this, old = m_internalMaskName] { setInternalMaskName(old); });
    m_internalMaskName = name;
    finishChange(VXFrameChangeMasks);
}

void VXFrameDescription::setTextureName(const QString &name)
{
    registerUndo(QStringLiteral("setTextureName:"),
                 [this, old = m_textureName.value_or(QString())] { setTextureName(old); });
    std::optional<QString> lookedUp = name;
    const VXTextureDescription *texture = VXTextureCatalog::sharedTextureCatalog().textureForName(lookedUp);
    m_textureName = texture ? lookedUp : std::nullopt;
    m_textureColor = texture ? QVXExtension::colorForHSV(texture->baseColor())
                             : platform::foundation::Color::deviceRGB(0.0, 0.0, 0.0, 1.0);
    finishChange(VXFrameChangeTexture);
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
