/*
 * Holds the recipe of one frame (texture, colour, masks, inset and shades) and converts it from
 * and to a property-list dictionary. The setters follow one pattern: register the old value for
 * undo, store the new one, then call finishChange, which posts notifications if there is an undo
 * manager. Mask pictures and the merged shade list are built on first request and cached. Shades
 * are edited in m_shades, while optimizedShades offers a shorter list in which neighbours that can
 * be joined are flattened.
 */
#include "library/frames/VXFrameDescription.h"

#include "library/filters/HueAndColorStrings.h"
#include "library/foundation/GestureUndoRegistration.h"
#include "library/frames/VXCombinedShadeDescription.h"
#include "library/frames/VXTextureCatalog.h"
#include "library/resources/ResourceFolders.h"
#include "library/resources/ResourceIdentifier.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>

namespace {

// A value of another type counts as missing, while an empty string counts as set.
std::optional<QString> optionalString(const QVariantMap &dictionary, const QString &key)
{
    const QVariant value = dictionary.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

// Leaving the key out is how "not set" is stored; the constructor reads its absence back as no
// value.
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
    // Has to come before the colour below, because setTextureName overwrites the colour with the
    // texture's base colour. In the other order a stored custom colour would be lost on loading.
    setTextureName(dictionary.value(QStringLiteral("Texture")).toString());
    if (const auto colorText = optionalString(dictionary, QStringLiteral("Texture.Color"))) {
        if (const auto color = QVXExtension::colorWithString(*colorText))
            setTextureColor(*color);
    }
    setTextureFillMode(dictionary.value(QStringLiteral("TextureFillMode")).toInt());
    m_inset = dictionary.value(QStringLiteral("Inset")).toDouble();
    for (const QVariant &entry : dictionary.value(QStringLiteral("Shades")).toList()) {
        const QVariantMap shade = entry.toMap();
        const QString name = shade.value(QStringLiteral("Shade")).toString();
        // A shade whose picture cannot be found is logged and passed over while the rest still
        // load. It does not enter m_shades, so shade indexes count only the loaded ones and a
        // later save does not contain it.
        const std::optional<QString> url = urlForShadeName(name);
        if (!url) {
            platform::foundation::Log::error(QStringLiteral("Did not find Shade '%1'").arg(name));
            continue;
        }
        m_shades.push_back(std::make_shared<VXShadeDescription>(*url, shade.value(QStringLiteral("BlendMode")).toString(),
                                                                shade.value(QStringLiteral("Intensity")).toDouble()));
    }
}

// The registered actions capture this object by bare pointer and must not outlive it.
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

// Undo and redo run the same setters as direct edits, so the extra "FrameUndo" lets observers tell
// the two apart. It follows the ordinary notifications.
void VXFrameDescription::finishChange(int flags)
{
    sendChangeNotification(flags);
    if (m_undoManager && (m_undoManager->isUndoing() || m_undoManager->isRedoing()))
        platform::foundation::NotificationCenter::defaultCenter().post(QStringLiteral("FrameUndo"),
                                                                        static_cast<const void *>(this));
}

// The flags are bits and may be combined; each set bit posts its own notification. "FrameChanged"
// comes last whatever the flags are, and it is the one the catalogue listens to for saving.
void VXFrameDescription::sendChangeNotification(int flags)
{
    if (!m_undoManager)
        return;
    auto &center = platform::foundation::NotificationCenter::defaultCenter();
    const void *object = this;
    if (flags & VXFrameChangeShades) {
        center.post(QStringLiteral("FrameShadeChanged"), object);
        m_optimizedShades.reset();
    }
    if (flags & VXFrameChangeTexture)
        center.post(QStringLiteral("FrameTextureChanged"), object);
    if (flags & VXFrameChangeMasks)
        center.post(QStringLiteral("FrameMaskChanged"), object);
    center.post(QStringLiteral("FrameChanged"), object);
}

// Undo calls the setter again, which registers the value it replaces, and that step becomes the
// redo. Going from black to red registers black; undoing sets black and registers red. The other
// simple setters work the same way.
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
    // The cached mask is built from both names, so a change of either one discards it. This
    // happens before finishChange, so that an observer that asks for mask() during the
    // notification gets the new one.
    m_cachedMask.reset();
    finishChange(VXFrameChangeMasks);
}

void VXFrameDescription::setInternalMaskName(const std::optional<QString> &name)
{
    registerUndo(QStringLiteral("setInternalMaskName:"), [this, old = m_internalMaskName] { setInternalMaskName(old); });
    m_internalMaskName = name;
    m_cachedMask.reset();
    finishChange(VXFrameChangeMasks);
}

// Choosing a texture also chooses its base colour, so a custom colour has to be set afterwards. An
// unknown texture leaves the name unset and the colour opaque black.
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

// The keys must match those the constructor reads. Shades are written from m_shades in their
// order, not from the merged list, so each one stays separately editable after loading.
QVariantMap VXFrameDescription::saveDictionary() const
{
    QVariantMap dictionary;
    insertWhenSet(dictionary, QStringLiteral("Name"), m_name);
    insertWhenSet(dictionary, QStringLiteral("Texture"), m_textureName);
    // Stored even when it equals the texture's base colour; the constructor applies it over the
    // colour that the texture name brings.
    if (m_textureColor)
        dictionary.insert(QStringLiteral("Texture.Color"), QVXExtension::stringRepresentation(*m_textureColor));
    dictionary.insert(QStringLiteral("TextureFillMode"), static_cast<quint32>(m_textureFillMode));
    insertWhenSet(dictionary, QStringLiteral("ExternalMask"), m_externalMaskName);
    insertWhenSet(dictionary, QStringLiteral("InternalMask"), m_internalMaskName);
    insertWhenSet(dictionary, QStringLiteral("ImageMask"), m_imageMaskName);
    dictionary.insert(QStringLiteral("Inset"), m_inset);
    // An empty list is left out, which the constructor reads back as no shades.
    if (!m_shades.empty()) {
        QVariantList shades;
        for (const auto &shade : m_shades)
            shades.append(QVariantMap{{QStringLiteral("Shade"), shade->name()},
                                      {QStringLiteral("BlendMode"), shade->blendMode()},
                                      {QStringLiteral("Intensity"), shade->intensity()}});
        dictionary.insert(QStringLiteral("Shades"), shades);
    }
    return dictionary;
}

// A tag without a known folder gives an empty folder name instead of an error.
QString VXFrameDescription::folderOf(const QString &typeTag) const
{
    return QVXExtension::directoryForResourceType(typeTag).value_or(QString());
}

std::optional<QString> VXFrameDescription::urlForResourceID(const std::optional<QString> &resourceID,
                                                            const QString &folder) const
{
    if (!resourceID)
        return std::nullopt;
    return QVXExtension::URLForImageResourceIn(m_baseURL, *resourceID, folder, std::nullopt);
}

// The shade name is used directly as resource identifier, whereas mask names are first turned into
// one through resourceID.
std::optional<QString> VXFrameDescription::urlForShadeName(const QString &name) const
{
    return urlForResourceID(name, folderOf(QStringLiteral("FRM-S")));
}

// One of the two names is enough; the other side is then passed on without a URL. Null means that
// the frame has neither mask. The result is shared until a mask setter drops it.
std::shared_ptr<VXMaskDescription> VXFrameDescription::mask()
{
    if (m_cachedMask)
        return m_cachedMask;
    if (!m_externalMaskName && !m_internalMaskName)
        return nullptr;
    const auto url = [this](const std::optional<QString> &name, const QString &typeTag) -> std::optional<QString> {
        if (!name)
            return std::nullopt;
        return urlForResourceID(QVXExtension::resourceID(*name), folderOf(typeTag));
    };
    m_cachedMask = std::make_shared<VXMaskDescription>(url(m_externalMaskName, QStringLiteral("FRM-E")),
                                                       url(m_internalMaskName, QStringLiteral("FRM-I")));
    return m_cachedMask;
}

// Built at the first request and then kept. A name whose picture has no URL still gives a
// description, with an empty path, so a result that is not null does not prove that the picture
// exists.
std::shared_ptr<VXFrameImageDescription> VXFrameDescription::imageMask()
{
    if (m_imageMaskName && !m_cachedImageMask)
        m_cachedImageMask = std::make_shared<VXFrameImageDescription>(
            urlForResourceID(QVXExtension::resourceID(*m_imageMaskName), folderOf(QStringLiteral("FRM-M"))).value_or(QString()));
    return m_cachedImageMask;
}

// An index equal to the number of shades appends; a null shade or an index beyond that is ignored
// without an undo step.
void VXFrameDescription::insertShade(std::shared_ptr<VXShadeDescription> shade, qsizetype index)
{
    if (!shade || index < 0 || index > qsizetype(m_shades.size()))
        return;
    // The undo step looks for the shade object itself instead of trusting the index, so it cannot
    // take out a different shade. The lambda must copy the pointer here, before the insert below
    // moves it away.
    registerUndo(QStringLiteral("undoAddShade:"), [this, shade] {
        const auto found = std::find(m_shades.begin(), m_shades.end(), shade);
        if (found != m_shades.end())
            removeShadeAtIndex(found - m_shades.begin());
    });
    m_shades.insert(m_shades.begin() + index, std::move(shade));
    finishChange(VXFrameChangeShades);
}

void VXFrameDescription::removeShadeAtIndex(qsizetype index)
{
    if (!validShadeIndex(index))
        return;
    // This copy keeps the shade alive after the erase, and the undo step puts the same object back
    // at its old position with its picture, blend mode and intensity.
    const auto shade = m_shades.at(index);
    registerUndo(QStringLiteral("undoRemoveShade:"), [this, shade, index] { insertShade(shade, index); });
    m_shades.erase(m_shades.begin() + index);
    finishChange(VXFrameChangeShades);
}

// Changes the shade object in place. Only the old name is kept for undo, which looks up its
// picture again.
void VXFrameDescription::setShadeName(const QString &name, qsizetype index)
{
    if (!validShadeIndex(index))
        return;
    VXShadeDescription &shade = *m_shades.at(index);
    registerUndo(QStringLiteral("undoSetShadeName:"), [this, old = shade.name(), index] { setShadeName(old, index); });
    shade.setImageURL(urlForShadeName(name).value_or(QString()));
    finishChange(VXFrameChangeShades);
}

// The blend mode also decides which neighbours may be joined, so a change here can regroup the
// merged list.
void VXFrameDescription::setShadeBlendMode(const QString &blendMode, qsizetype index)
{
    if (!validShadeIndex(index))
        return;
    VXShadeDescription &shade = *m_shades.at(index);
    registerUndo(QStringLiteral("undoSetShadeBlendMode:"),
                 [this, old = shade.blendMode(), index] { setShadeBlendMode(old, index); });
    shade.setBlendMode(blendMode);
    finishChange(VXFrameChangeShades);
}

void VXFrameDescription::setShadeIntensity(double intensity, qsizetype index)
{
    if (!validShadeIndex(index))
        return;
    VXShadeDescription &shade = *m_shades.at(index);
    // The old value travels as a map instead of a lambda, under the key that setValue accepts. For
    // shade 2 at 0.4 the map holds 0.4 and 2, and setValue turns it into setShadeIntensity(0.4,
    // 2).
    if (m_undoManager)
        QVXExtension::registerMouseAwareUndoWithTarget(
            *m_undoManager, this,
            QVariantMap{{QStringLiteral("undoObject"), shade.intensity()}, {QStringLiteral("undoIndex"), qlonglong(index)}},
            QStringLiteral("shadeIntensityUndoDescription"), false);
    shade.setIntensity(intensity);
    finishChange(VXFrameChangeShades);
}

// The map must carry both entries, because a missing one reads as 0, which is a valid intensity
// and a valid index. Other keys are ignored.
void VXFrameDescription::setValue(const QString &key, const QVariant &value)
{
    if (key != QStringLiteral("shadeIntensityUndoDescription"))
        return;
    const QVariantMap step = value.toMap();
    setShadeIntensity(step.value(QStringLiteral("undoObject")).toDouble(), step.value(QStringLiteral("undoIndex")).toLongLong());
}

// Walks the shades once and joins each to the one waiting before it where canJoint allows. Only
// neighbours are joined, so the blending order is kept. If A and B can join but C cannot, B turns
// the waiting A into a combined shade, C pushes that out, and the result is AB, C. The reference
// points into this object, so callers should not hold it across shade changes.
const VXFrameDescription::Shades &VXFrameDescription::optimizedShades()
{
    if (m_shades.empty())
        return m_shades;
    if (m_optimizedShades)
        return *m_optimizedShades;
    Shades optimized;
    std::shared_ptr<VXShadeDescription> pending;
    for (const auto &shade : m_shades) {
        if (pending && VXCombinedShadeDescription::canJoint(*shade, pending.get())) {
            // The first join replaces the waiting shade by a new combined one, so m_shades keeps
            // its own entry. Further joins find the combined shade already waiting and add to it:
            // three joinable shades give one combined shade, not two.
            auto combined = std::dynamic_pointer_cast<VXCombinedShadeDescription>(pending);
            if (!combined) {
                combined = std::make_shared<VXCombinedShadeDescription>(pending->imageURL(), pending->blendMode(),
                                                                        pending->intensity());
                pending = combined;
            }
            combined->addDescription(*shade);
            continue;
        }
        // The waiting shade can take no more, so it is final. One that was never joined goes in as
        // the same object that m_shades holds.
        if (pending)
            optimized.push_back(pending);
        pending = shade;
    }
    // The last shade or group is still waiting when the loop ends. It cannot be null, as the empty
    // list returned early.
    optimized.push_back(pending);
    m_optimizedShades = std::move(optimized);
    return *m_optimizedShades;
}
