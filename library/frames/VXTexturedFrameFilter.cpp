/*
 * Draws a frame round a picture. The picture's extent and the frame's border part give a mask, the
 * inner texturize filter fills it with the texture, the frame's shades are blended on top, and the
 * result is laid over the picture through the mask, after an optional inner shadow. The mask is
 * the root of three caches: emptying it empties the textured frame and the shadow, while narrower
 * changes drop just one of these. Setting the frame name loads the frame and subscribes to its
 * changes; without a frame or a picture the output is null.
 */
#include "library/frames/VXTexturedFrameFilter.h"

#include "library/compositing/InnerShadow.h"
#include "library/compositing/VXAdjustableBlendFilter.h"
#include "library/compositing/VXBlendWithMaskFilter.h"
#include "library/frames/VXCombinedShadeDescription.h"
#include "library/frames/VXFrameCatalog.h"
#include "library/frames/VXTextureCatalog.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/imaging/QColorBridge.h"

#include <algorithm>
#include <cmath>

using platform::foundation::NotificationCenter;
using platform::foundation::Timer;
using platform::imaging::Image;
using platform::imaging::Kernel;
using platform::imaging::Sampler;
namespace attribute = platform::imaging::attribute;

namespace {

const QString textureNameKey = VXTexturizeFilter::textureNameKey;
const QString texturizePrefix = QStringLiteral("texturizeFilter.");

// Refuses NaN and infinity as well as text, since std::clamp would let a NaN through and it would
// end up in the sizes of the border.
double finiteOr(const QVariant &value, double fallback)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && std::isfinite(number) ? number : fallback;
}

QStringList textureChoices()
{
    QStringList names{VXTexturizeFilter::plainColorName};
    names += VXTextureCatalog::sharedTextureCatalog().textureIDNames();
    return names;
}

}  // namespace

void VXTexturedFrameFilter::registerClassOnce()
{
    registerClass<VXTexturedFrameFilter>(className);
    registerInputKeys(className, {imageKey, frameNameKey, textureNameKey, widthKey, textureScaleKey, shadowWidthKey});
    registerForCopying(className, {texturizePrefix + textureNameKey, texturizePrefix + colorKey, canvasProportionKey,
                                   forceInsideKey});
}

VXTexturedFrameFilter::VXTexturedFrameFilter() : VXFilter(className)
{
    declareInput(imageKey, {{attribute::Type, attribute::TypeImage}});
    // Choices are filled in by attributes(), so that frames added meanwhile appear.
    declareInput(frameNameKey, {});
    declareInput(widthKey, {{attribute::Default, 0.0}, {attribute::Minimum, 0.0}, {attribute::Maximum, largestWidth},
                            {attribute::SliderMinimum, 0.0}, {attribute::SliderMaximum, largestWidth}});
    declareInput(textureScaleKey, {{attribute::Default, 1.0}, {attribute::SliderMinimum, 0.1}, {attribute::SliderMaximum, 1.9}});
    declareInput(shadowWidthKey, {{attribute::Default, 0.0}, {attribute::Minimum, 0.0}, {attribute::Maximum, largestShadowWidth}});
    // Set by the effect's globals and by copies; not inputs of the settings panel.
    declareInput(canvasProportionKey, {{attribute::Type, attribute::TypeScalar}});
    declareInput(forceInsideKey, {});
    VXFilter::setValue(canvasProportionKey, 1.0);
    m_texturize.setValue(VXTexturizeFilter::imageIsMaskKey, true);
}

VXTexturedFrameFilter::~VXTexturedFrameFilter()
{
    // The observers and the timer hold a bare pointer to this filter, so both have to go before it
    // does, or they would call into a destroyed object.
    NotificationCenter::defaultCenter().removeObserver(static_cast<const void *>(this));
    if (m_updateTimer)
        m_updateTimer->invalidate();
}

QVariantMap VXTexturedFrameFilter::attributes() const
{
    QVariantMap all = VXFilter::attributes();
    const QStringList frames = VXFrameCatalog::frameNames(VXFrameCatalog::sharedUserFrameCatalog(),
                                                          VXFrameCatalog::sharedFrameCatalog());
    all.insert(frameNameKey, QVariantMap{{attribute::Choices, frames}, {attribute::Default, frames.value(0)}});
    all.insert(textureNameKey,
               QVariantMap{{attribute::Choices, textureChoices()}, {attribute::Default, VXTexturizeFilter::plainColorName}});
    return all;
}

QVariant VXTexturedFrameFilter::value(const QString &key) const
{
    if (key == textureNameKey || key == colorKey)
        return m_texturize.value(key);
    return VXFilter::value(key);
}

QVariant VXTexturedFrameFilter::valueForKeyPath(const QString &keyPath) const
{
    if (keyPath.startsWith(texturizePrefix))
        return m_texturize.value(keyPath.mid(texturizePrefix.size()));
    return VXFilter::value(keyPath);
}

void VXTexturedFrameFilter::setValueForKeyPath(const QString &keyPath, const QVariant &value)
{
    // Writes go through setValue and not straight to m_texturize, so that the caches are dropped
    // and a new texture name is announced.
    setValue(keyPath.startsWith(texturizePrefix) ? keyPath.mid(texturizePrefix.size()) : keyPath, value);
}

void VXTexturedFrameFilter::setValue(const QString &key, const QVariant &value)
{
    if (key == imageKey) {
        setInputImage(value.value<Image>());
    } else if (key == frameNameKey) {
        setInputFrameName(value);
    } else if (key == textureNameKey) {
        m_texturize.setValue(textureNameKey, value);
        if (!value.isNull())
            postSettingsChanged();
        m_cachedFrame = {};
    } else if (key == colorKey) {
        m_texturize.setValue(colorKey, value);
        m_cachedFrame = {};
    } else if (key == widthKey) {
        // Documents and the pasteboard set this: the mask's rectangle grows with it.
        VXFilter::setValue(widthKey, std::clamp(finiteOr(value, 0.0), smallestWidth, largestWidth));
        setCachedMask({});
    } else if (key == textureScaleKey) {
        VXFilter::setValue(key, value);
        m_cachedFrame = {};
    } else if (key == shadowWidthKey) {
        // The shadow's blur grows with it.
        VXFilter::setValue(key, std::clamp(finiteOr(value, 0.0), 0.0, largestShadowWidth));
        m_cachedShadow = {};
    } else if (key == canvasProportionKey || key == forceInsideKey) {
        // Both size the border in pixels, so a new value outdates the mask.
        if (VXFilter::value(key) != value)
            setCachedMask({});
        // Stored after the comparison, which needs the old value; setting an equal value again
        // keeps the caches.
        VXFilter::setValue(key, value);
    } else {
        VXFilter::setValue(key, value);
    }
}

// Gives the whole pixels that lie completely inside a rectangle. The width first loses what
// rounding the origin up has skipped: x 0.4 with width 10.3 becomes x 1 with width floor(10.3 -
// 0.6) = 9, so the right edge is 10, within the old 10.7.
QRectF VXTexturedFrameFilter::wholePixelInterior(const QRectF &rect)
{
    const double x = std::ceil(rect.x());
    const double y = std::ceil(rect.y());
    return {x, y, std::floor(rect.width() - (x - rect.x())), std::floor(rect.height() - (y - rect.y()))};
}

void VXTexturedFrameFilter::setInputImage(const Image &image)
{
    if (image.node() == imageValue(imageKey).node())
        return;
    const Image trimmed = image.isNull() ? image : image.cropped(wholePixelInterior(image.extent()));
    VXFilter::setValue(imageKey, trimmed.isNull() ? QVariant() : QVariant::fromValue(trimmed));
    const QRectF extent = trimmed.isNull() ? QRectF() : trimmed.extent();
    // The caches depend on where the picture lies and not on its pixels, so another picture of the
    // same extent keeps them. m_lastExtent belongs to the last mask built; differences that round
    // to 0, such as 0.4, do not count.
    const auto differs = [](double a, double b) { return std::lround(a - b) != 0; };
    if (differs(extent.x(), m_lastExtent.x()) || differs(extent.y(), m_lastExtent.y())
        || differs(extent.width(), m_lastExtent.width()) || differs(extent.height(), m_lastExtent.height()))
        setCachedMask({});
}

// Stores a mask and drops what was made from the old one. Passing the mask already held changes
// nothing, whereas a null mask clears the frame and the shadow even when no mask was held.
void VXTexturedFrameFilter::setCachedMask(const Image &mask) const
{
    if (mask.node() == m_cachedMask.node() && !mask.isNull())
        return;
    m_cachedMask = mask;
    m_cachedFrame = {};
    m_cachedShadow = {};
    if (!mask.isNull())
        m_lastExtent = imageValue(imageKey).extent();
}

void VXTexturedFrameFilter::setInputFrameName(const QVariant &name)
{
    if (name.isNull()) {
        VXFilter::setValue(frameNameKey, QVariant());
        return;
    }
    const QString frameName = name.toString();
    VXFilter::setValue(frameNameKey, frameName);
    const VXFrameCatalog &user = VXFrameCatalog::sharedUserFrameCatalog();
    const VXFrameCatalog &system = VXFrameCatalog::sharedFrameCatalog();
    auto frame = VXFrameCatalog::frameWithName(frameName, user, system);
    if (!frame)
        platform::foundation::Log::warning(QStringLiteral("Frame Description %1 not found").arg(frameName));
    // Renames are matched by this identifier, taken from the user catalogue before the system one.
    // For an unknown name the null frame still goes on, which unsubscribes from the old frame and
    // empties the caches.
    m_frameID = user.frameIDOf(frameName).value_or(system.frameIDOf(frameName).value_or(frameName));
    setFrameDescription(std::move(frame));
}

void VXTexturedFrameFilter::setFrameDescription(std::shared_ptr<VXFrameDescription> frame)
{
    auto &center = NotificationCenter::defaultCenter();
    const void *owner = this;
    // Removes the old frame's observers before m_frame lets go of it. The new ones are tied to the
    // frame's address, which stays valid as long as m_frame owns the frame.
    center.removeObserver(owner);
    m_frame = std::move(frame);
    if (m_frame) {
        const void *material = m_frame.get();
        center.addObserver(QStringLiteral("FrameTextureChanged"), material,
                           [this](const platform::foundation::Notification &) { frameTextureDidChange(); }, owner);
        center.addObserver(QStringLiteral("FrameMaskChanged"), material,
                           [this](const platform::foundation::Notification &) { frameMaskDidChange(); }, owner);
        center.addObserver(QStringLiteral("FrameShadeChanged"), material,
                           [this](const platform::foundation::Notification &) { frameShadeDidChange(); }, owner);
        // The catalogue announces renames as their sender, naming the identifier.
        center.addObserver(QStringLiteral("VXFrameNameChanged"), nullptr,
                           [this](const platform::foundation::Notification &note) { frameDidRename(note.userInfo()); }, owner);
        // Goes through setValue, so the frame's own texture replaces the one chosen before. A
        // frame without a texture name clears it, but one without a colour leaves the previous
        // colour in place.
        setValue(textureNameKey, m_frame->textureName() ? QVariant(*m_frame->textureName()) : QVariant());
        if (m_frame->textureColor())
            setValue(colorKey, platform::imaging::toQColor(*m_frame->textureColor()));
    }
    setCachedMask({});
}

// The border's width in pixels, not rounded: 0.05 at a proportion of 800 gives 40. The mask rounds
// it, the texture and the shades do not.
double VXTexturedFrameFilter::relativeWidth() const
{
    return std::max(finiteOr(VXFilter::value(widthKey), 0.0), smallestWidth) * finiteOr(VXFilter::value(canvasProportionKey), 1.0);
}

// Works out how often the stretch between a part's corners is repeated along each side, so that
// whole motifs fit. A repeat of 0 gives one piece; otherwise it counts the motifs in a piece. Side
// 1000, picture 300, corner 50 and scale 0.5 leave 950 for pieces of 100, so 9.5 periods: repeat 1
// rounds to 10, repeat 2 counts 19 motifs and gives 9.5. With a repeat set, the picture must be
// longer than its two corners.
QVector2D VXTexturedFrameFilter::repeatsVectorForFrame(VXFrameImageDescription &part, const QSizeF &size, double borderScale)
{
    const Image picture = part.image();
    const QSizeF pictureSize = picture.isNull() ? QSizeF() : picture.extent().size();
    const QSizeF corner = part.cornerSize();
    const auto pieces = [borderScale](unsigned repeat, double length, double pictureLength, double cornerLength) {
        if (repeat == 0)
            return 1.0;
        const double periods = (length - 2 * cornerLength * borderScale) / ((pictureLength - 2 * cornerLength) * borderScale);
        const double whole = std::max(1.0, double(std::lround(periods * repeat)));
        return whole / repeat;
    };
    return QVector2D(float(pieces(part.repeatX(), size.width(), pictureSize.width(), corner.width())),
                     float(pieces(part.repeatY(), size.height(), pictureSize.height(), corner.height())));
}

Image VXTexturedFrameFilter::drawPart(VXFrameImageDescription &part, const Image &picture, const QRectF &rect,
                                      double scale) const
{
    const QSizeF corner = part.cornerSize();
    Kernel::ApplyOptions options{.regionOfInterest = {}, .domain = rect};
    const QRectF pictureExtent = picture.extent();
    // A piece of the border may draw on any corner or on the repeated middle, so the region of
    // interest is the whole picture whatever the destination.
    options.regionOfInterest = [pictureExtent](int, const QRectF &) { return pictureExtent; };
    return applyKernel(kernelWithName(QStringLiteral("drawFrame")), rect,
                       {vectorForRect(rect), Sampler(picture), QVector2D(float(corner.width()), float(corner.height())),
                        scale, repeatsVectorForFrame(part, rect.size(), scale)},
                       options);
}

Image VXTexturedFrameFilter::cachedMask() const
{
    if (!m_cachedMask.isNull() || !m_frame)
        return m_cachedMask;
    const Image picture = imageValue(imageKey);
    if (picture.isNull())
        return {};
    // The inset is the share of the width that lies on the picture. With inset 0.25 and width 40
    // the rectangle grows by 30 pixels on each side and 10 cover the picture; forcing the border
    // inside makes the share 1 and the growth 0.
    const double inset = VXFilter::value(forceInsideKey).toBool() ? 1.0 : m_frame->inset();
    const double width = std::max(1.0, double(std::lround(relativeWidth())));
    const std::shared_ptr<VXMaskDescription> part = m_frame->mask();
    const double grow = (1 - inset) * width;
    const QRectF rect = wholePixelInterior(picture.extent().adjusted(-grow, -grow, grow, grow));
    const Image partPicture = part ? part->image() : Image();
    Image mask;
    if (!partPicture.isNull())
        mask = drawPart(*part, partPicture, rect, width / part->width());
    else
        mask = applyKernel(kernelWithName(QStringLiteral("lineBorder")), rect, {vectorForRect(rect), width}, Kernel::ApplyOptions{.regionOfInterest = {}, .domain = rect});
    setCachedMask(mask);
    return m_cachedMask;
}

Image VXTexturedFrameFilter::cachedShadow() const
{
    const Image picture = imageValue(imageKey);
    const double shadowWidth = finiteOr(VXFilter::value(shadowWidthKey), 0.0);
    if (!m_cachedShadow.isNull() || picture.isNull() || !(shadowWidth > 0))
        return m_cachedShadow;
    // cachedMask runs before the assignment, which matters because building a mask empties
    // m_cachedShadow. cachedFrame fetches its mask first for the same reason.
    m_cachedShadow = innerShadowOf(cachedMask(), picture.extent(), shadowWidth);
    return m_cachedShadow;
}

Image VXTexturedFrameFilter::cachedFrame() const
{
    if (!m_cachedFrame.isNull() || !m_frame)
        return m_cachedFrame;
    const Image mask = cachedMask();
    if (mask.isNull())
        return {};
    const double width = relativeWidth();
    const QRectF extent = mask.extent();
    const double textureScale = finiteOr(VXFilter::value(textureScaleKey), 1.0);
    const double proportion = finiteOr(VXFilter::value(canvasProportionKey), 1.0);

    // The texture: one section as high as the border is wide for scaled border textures.
    auto &texturize = const_cast<VXTexturizeFilter &>(m_texturize);
    const QSizeF texture = m_texturize.inputTexture().isNull() ? QSizeF() : m_texturize.inputTexture().extent().size();
    texturize.setValue(VXTexturizeFilter::fillModeKey, m_frame->textureFillMode());
    // Normally the texture width follows the scale and the canvas proportion. For a scaled border
    // texture, a 600 by 200 picture with 2 sections has sections 100 high, so a border of 40 and a
    // scale of 1 shrink it to 240 wide, and 4 base repeats make that 960.
    double textureWidth = textureScale * proportion;
    if (m_texturize.scaleTexture() && m_frame->textureFillMode() == VXTexturizeFilter::borderFillMode && texture.height() > 0)
        textureWidth = m_texturize.textureBaseRepeats() * texture.width() * (width * textureScale)
                       / (texture.height() / m_texturize.textureSections());
    texturize.setValue(VXTexturizeFilter::textureWidthKey, textureWidth);
    texturize.setValue(imageKey, QVariant::fromValue(mask));
    Image running = texturize.outputImage();

    // Order counts: each shade is blended over the texture and the shades before it. Each is
    // scaled by its own width, so parts drawn at different sizes cover the same border.
    for (const auto &shade : m_frame->optimizedShades()) {
        if (auto *combined = dynamic_cast<VXCombinedShadeDescription *>(shade.get()))
            combined->fixImages();
        const Image picture = shade->image();
        if (picture.isNull())
            continue;
        const Image drawn = drawPart(*shade, picture, extent, width / shade->width());
        // When the texturize filter gives no image, the first shade drawn becomes the base, and
        // its blend mode and intensity are not applied.
        if (running.isNull()) {
            running = drawn;
            continue;
        }
        VXAdjustableBlendFilter blend;
        blend.setValue(imageKey, QVariant::fromValue(drawn));
        blend.setValue(backgroundKey, QVariant::fromValue(running));
        blend.setValue(QStringLiteral("inputBlendName"), shade->blendMode());
        blend.setValue(intensityKey, shade->intensity());
        running = blend.outputImage();
    }
    m_cachedFrame = running;
    return m_cachedFrame;
}

Image VXTexturedFrameFilter::outputImage() const
{
    const Image picture = imageValue(imageKey);
    if (picture.isNull() || !m_frame)
        return {};
    // The shadow is applied to the picture before the blend, so it does not touch the frame.
    Image shadowed = picture;
    if (const Image shadow = cachedShadow(); !shadow.isNull())
        shadowed = applyKernel(kernelWithName(QStringLiteral("innerMultiply")), picture.extent(),
                               {Sampler(picture), Sampler(shadow)}, Kernel::ApplyOptions{.regionOfInterest = {}, .domain = picture.extent()});
    // The same cached mask that shaped the frame now decides where it covers the picture.
    VXBlendWithMaskFilter blend;
    blend.setValue(backgroundKey, QVariant::fromValue(shadowed));
    blend.setValue(imageKey, QVariant::fromValue(cachedFrame()));
    blend.setValue(QStringLiteral("inputMaskImage"), QVariant::fromValue(cachedMask()));
    return blend.outputImage();
}

void VXTexturedFrameFilter::frameMaskDidChange()
{
    setCachedMask({});
    scheduleUpdate();
}

void VXTexturedFrameFilter::frameShadeDidChange()
{
    // The mask does not depend on the shades, and the shadow is made from the mask, so both are
    // kept.
    m_cachedFrame = {};
    scheduleUpdate();
}

void VXTexturedFrameFilter::frameTextureDidChange()
{
    // Writes to m_texturize directly, because setValue would post a settings change at once, while
    // scheduleUpdate can post one for a whole burst. m_frame is set here, since this observer
    // exists only while a frame is held.
    m_texturize.setValue(textureNameKey, m_frame->textureName() ? QVariant(*m_frame->textureName()) : QVariant());
    m_texturize.setValue(VXTexturizeFilter::fillModeKey, m_frame->textureFillMode());
    if (m_frame->textureColor())
        m_texturize.setValue(colorKey, platform::imaging::toQColor(*m_frame->textureColor()));
    m_cachedFrame = {};
    scheduleUpdate();
}

void VXTexturedFrameFilter::frameDidRename(const QVariantMap &userInfo)
{
    if (!m_frame || userInfo.value(QStringLiteral("ID")).toString() != m_frameID)
        return;
    // The override would load the frame again and put its texture and colour over whatever was set
    // since; a rename needs just the new name stored.
    VXFilter::setValue(frameNameKey, userInfo.value(QStringLiteral("Name")));
    postSettingsChanged();
}

void VXTexturedFrameFilter::scheduleUpdate()
{
    // A delay of -1 posts at once. Otherwise the first change starts the timer and later ones join
    // it without putting it off; the outdated caches are already empty, so an image asked for
    // meanwhile is drawn anew.
    if (m_updateDelay == -1) {
        updateTimed();
        return;
    }
    // A burst of material changes leads to one update.
    if (!m_updateTimer || !m_updateTimer->isValid())
        m_updateTimer = Timer::schedule(m_updateDelay, false, [this](Timer &) { updateTimed(); });
}

void VXTexturedFrameFilter::updateTimed()
{
    // The timer goes before the posts, so that a material change arriving during them can schedule
    // the next update.
    if (m_updateTimer) {
        m_updateTimer->invalidate();
        m_updateTimer.reset();
    }
    postOutputChanged();
    postSettingsChanged();
}
