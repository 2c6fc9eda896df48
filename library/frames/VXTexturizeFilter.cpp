/*
 * Turns a texture and a colour into a fill for the shape of the input image. Choosing a texture
 * name brings in a catalogue texture or a custom picture together with its own colour, sections
 * and repeats, and makes that colour the input colour, so a wanted tint has to be set after the
 * name. The output is built in stages: the tinted texture, cached until the texture or colour
 * changes, is scaled and tiled, drawn by a kernel over the input's extent, and blended with the
 * input unless the fill alone is wanted.
 */
#include "library/frames/VXTexturizeFilter.h"

#include "library/compositing/PrivateTemporaryFile.h"
#include "library/compositing/VXAdjustableBlendFilter.h"
#include "library/foundation/ImageRecipeBitmaps.h"
#include "library/frames/VXTextureCatalog.h"

#include "platform/imaging/ImageFile.h"
#include "platform/imaging/QColorBridge.h"

#include <algorithm>

using platform::imaging::Image;
using platform::imaging::Kernel;
using platform::imaging::Sampler;
namespace attribute = platform::imaging::attribute;

namespace {

// Saturation and brightness of a texture's own colour are divided by; never 0.
constexpr double smallestComponent = 0.01;
// Must stay above 0, as outputImage divides by the patch's width. The size itself cancels out: at
// a texture width of 2048 the scale is 20.48 and the tile is again 2048 wide.
constexpr double plainPatchSize = 100;

// Without a list of blend modes the answer is "sourceOver"; a list that is present but empty gives
// an empty string.
QString firstBlendMode()
{
    return VXAdjustableBlendFilter::blendModeNames().value_or(QStringList{QStringLiteral("sourceOver")}).value(0);
}

}  // namespace

void VXTexturizeFilter::registerClassOnce()
{
    registerClass<VXTexturizeFilter>(className);
    registerInputKeys(className, {imageKey, textureNameKey, textureWidthKey, compositeNameKey});
    registerForCopying(className, {colorKey, imageIsMaskKey});
}

VXTexturizeFilter::VXTexturizeFilter() : VXFilter(className)
{
    declareInput(imageKey, {{attribute::Type, attribute::TypeImage}});
    // The choices are filled in by attributes(): the catalogue is read on first use.
    declareInput(textureNameKey, {});
    declareInput(textureWidthKey, {{attribute::Default, 0.0}});
    declareInput(compositeNameKey, {});
    // Set by name but not an input of the effect settings.
    declareInput(colorKey, {{attribute::Type, attribute::TypeColour}});
}

// toMap() returns copies, so each changed entry has to be inserted back into the result. An empty
// catalogue gives an empty default name.
QVariantMap VXTexturizeFilter::attributes() const
{
    QVariantMap all = VXFilter::attributes();
    QVariantMap name = all.value(textureNameKey).toMap();
    const QStringList &names = VXTextureCatalog::sharedTextureNames();
    name.insert(attribute::Choices, names);
    name.insert(attribute::Default, names.value(0));
    all.insert(textureNameKey, name);
    QVariantMap composite = all.value(compositeNameKey).toMap();
    composite.insert(attribute::Choices, VXAdjustableBlendFilter::blendModeNames().value_or(QStringList()));
    composite.insert(attribute::Default, firstBlendMode());
    all.insert(compositeNameKey, composite);
    return all;
}

// Names, textures and colours go through their own methods because each of them outdates the
// cached tinted texture. The scale key is stored under the width key, so the one set last wins.
void VXTexturizeFilter::setValue(const QString &key, const QVariant &value)
{
    if (key == textureNameKey)
        chooseTexture(value.isNull() ? std::nullopt : std::optional<QString>(value.toString()));
    else if (key == textureKey)
        setTexture(value.value<Image>());
    else if (key == colorKey)
        setColor(value.value<QColor>());
    else if (key == textureScaleKey)
        VXFilter::setValue(textureWidthKey, value);
    else if (key == imageIsMaskKey)
        m_imageIsMask = value.toBool();
    else if (key == fillModeKey)
        m_fillMode = value.toInt();
    else
        VXFilter::setValue(key, value);
}

QString VXTexturizeFilter::inputTextureName() const
{
    const QVariant stored = value(textureNameKey);
    return stored.isNull() ? plainColorName : stored.toString();
}

QColor VXTexturizeFilter::inputColor() const
{
    const QVariant stored = value(colorKey);
    return stored.isNull() ? QColor::fromRgbF(1, 1, 1) : stored.value<QColor>();
}

// Resets all that describes the previous texture, so callers set sections, repeats and own colour
// after this call, not before. With the neutral values 0, 1, 1 the tint vector equals the wanted
// colour's hue, saturation and brightness.
void VXTexturizeFilter::setTexture(const Image &texture)
{
    m_texture = texture;
    m_sections = 1;
    m_textureHSV = {0.0, 1.0, 1.0};
    m_scaleTexture = false;
    m_baseRepeats = 1.0;
    m_noTextureShift = true;
    m_cachedTexture = Image();
}

// An invalid colour is stored as a null value, which inputColor() reads back as white.
void VXTexturizeFilter::setColor(const QColor &color)
{
    VXFilter::setValue(colorKey, color.isValid() ? QVariant(color) : QVariant());
    m_cachedTexture = Image();
}

// Tries the catalogue first, then a custom picture, and otherwise ends as a plain white fill.
void VXTexturizeFilter::chooseTexture(const std::optional<QString> &name)
{
    std::optional<QString> resolved = name;
    const VXTextureDescription *texture = VXTextureCatalog::sharedTextureCatalog().textureForName(resolved);
    // The base class stores the name; this class's own setValue would call chooseTexture again
    // without end.
    VXFilter::setValue(textureNameKey, resolved ? QVariant(*resolved) : QVariant());
    if (texture) {
        setTexture(texture->image());
        // A section count of 0 is raised to 1.
        m_sections = std::max(texture->sections(), 1u);
        m_scaleTexture = texture->shouldScale();
        m_baseRepeats = texture->baseScale();
        m_textureHSV = texture->baseColor();
        m_noTextureShift = texture->repeating();
        setColor(platform::imaging::toQColor(QVXExtension::colorForHSV(m_textureHSV)));
    } else {
        // The plain state is set up first, so a name without a file, or a file that does not
        // decode, simply leaves it in place.
        setTexture(Image());
        setColor(QColor::fromRgbF(1, 1, 1));
        // A user's custom picture: only a regular file inside the private temporary folder.
        const std::optional<QString> path = name ? PrivateTemporaryFile::pathFor(*name) : std::nullopt;
        const QImage bitmap = path ? platform::imaging::ImageFile::decode(*path) : QImage();
        if (!bitmap.isNull()) {
            VXFilter::setValue(textureNameKey, *name);
            const Image picture = Image::fromBitmap(bitmap);
            setTexture(picture);
            QColor average = QVXExtension::averageColor(picture);
            // cachedTexture() passes the input colour's alpha to the tint, so an average taken
            // over transparent parts must not carry its alpha along.
            average.setAlphaF(1.0f);
            setColor(average);
            m_textureHSV = QVXExtension::hsv(platform::imaging::colorFromQColor(average));
            // A picture 512 pixels wide gets 4 repeats. At a texture width of 2048 outputImage
            // then scales it by 2048 / 512 / 4 = 1, its natural size; at 1024 by 0.5.
            m_baseRepeats = customPictureReferenceWidth / bitmap.width();
        }
    }
    // tintVector() divides by both. A grey texture with saturation 0 is treated as 0.01, so its
    // own colour still gives a ratio of 0 and not an undefined one.
    m_textureHSV[1] = std::max(m_textureHSV[1], smallestComponent);
    m_textureHSV[2] = std::max(m_textureHSV[2], smallestComponent);
    // Comes last, so that listeners find the texture, colour and repeats already settled.
    if (!value(textureNameKey).isNull())
        postSettingsChanged();
}

// Hue is shifted, the other two are scaled. A texture of 0.1, 0.5, 0.8 and a wanted colour of 0.3,
// 0.25, 0.4 give 0.2, 0.5, 0.5; the texture's own colour gives about 0, 1, 1, which changes
// nothing.
QVector3D VXTexturizeFilter::tintVector() const
{
    const QVXExtension::ColorTriple wanted = QVXExtension::hsv(platform::imaging::colorFromQColor(inputColor()));
    return QVector3D(float(wanted[0] - m_textureHSV[0]), float(wanted[1] / std::max(m_textureHSV[1], smallestComponent)),
                     float(wanted[2] / std::max(m_textureHSV[2], smallestComponent)));
}

// Reads m_texture, m_textureHSV and the input colour, so code that changes one of them after a
// build must also clear m_cachedTexture, as setTexture and setColor do.
Image VXTexturizeFilter::cachedTexture() const
{
    if (!m_cachedTexture.isNull())
        return m_cachedTexture;
    if (m_texture.isNull()) {
        m_cachedTexture = Image::fromColour(inputColor()).cropped(QRectF(0, 0, plainPatchSize, plainPatchSize));
        return m_cachedTexture;
    }
    Kernel::ApplyOptions options;
    options.domain = m_texture.extent();
    m_cachedTexture = applyKernel(kernelWithName(QStringLiteral("tintTexture")), m_texture.extent(),
                                  {Sampler(m_texture), tintVector(), double(inputColor().alphaF())}, options);
    return m_cachedTexture;
}

// A null input gives a null image. When the tinted texture or the tiling can't be made, the input
// is returned unchanged.
Image VXTexturizeFilter::outputImage() const
{
    const Image input = imageValue(imageKey);
    if (input.isNull())
        return {};
    // The name is stored as it stands: storing it loads no texture.
    if (value(textureNameKey).isNull())
        const_cast<VXTexturizeFilter *>(this)->VXFilter::setValue(textureNameKey, VXTextureCatalog::sharedTextureNames().value(0));
    storeWhereMissing(textureWidthKey, 1.0);
    storeWhereMissing(compositeNameKey, firstBlendMode());

    const Image tinted = cachedTexture();
    if (tinted.isNull())
        return input;
    const QRectF textureExtent = tinted.extent();
    // A width of 0 or less has no scale to invert: it counts as 1.
    double width = value(textureWidthKey).toDouble();
    // The negated test also catches a width that is not a number.
    if (!(width > 0))
        width = 1.0;
    // The width covers all base repeats, so one tile is width / repeats wide: 2048 with 4 repeats
    // gives tiles of 512. The lower bound keeps a repeat count of 0 from dividing by zero.
    const double scale = width / textureExtent.width() / std::max(m_baseRepeats, 1e-9);
    const QSizeF tile(textureExtent.width() * scale, textureExtent.height() * scale);

    Image tiling;
    if (const auto tile = platform::imaging::Filter::make(QStringLiteral("CIAffineTile"))) {
        tile->setValue(imageKey, QVariant::fromValue(tinted));
        tile->setValue(QStringLiteral("inputTransform"), QTransform::fromScale(scale, scale));
        tiling = tile->outputImage();
    }
    if (tiling.isNull())
        return input;

    const QRectF oneTile(QPointF(0, 0), tile);
    Kernel::ApplyOptions options;
    options.domain = input.extent();
    // Sampler 1, the tiling, needs just the tile at the origin whatever area is drawn; sampler 0,
    // the input, needs the very area being drawn.
    options.regionOfInterest = [oneTile](int sampler, const QRectF &destination) {
        return sampler == 1 ? oneTile : destination;
    };
    const QVector2D tileSize(float(tile.width()), float(tile.height()));
    Image filled;
    // Only the border mode needs the input's rectangle and the section count, to place sections
    // along the sides.
    if (m_fillMode == borderFillMode)
        filled = applyKernel(kernelWithName(QStringLiteral("drawTexture")), input.extent(),
                             {Sampler(input), Sampler(tiling), vectorForRect(input.extent()), tileSize, double(m_sections)},
                             options);
    else
        filled = applyKernel(kernelWithName(m_noTextureShift ? QStringLiteral("drawPattern") : QStringLiteral("drawPatternShifted")),
                             input.extent(), {Sampler(input), Sampler(tiling), tileSize}, options);
    if (m_imageIsMask || filled.isNull())
        return filled;

    // The fill is the upper image and the input its background; swapping them would change the
    // result of modes that depend on order.
    VXAdjustableBlendFilter blend;
    blend.setValue(QStringLiteral("inputBlendName"), value(compositeNameKey));
    blend.setValue(imageKey, QVariant::fromValue(filled));
    blend.setValue(backgroundKey, QVariant::fromValue(input));
    return blend.outputImage();
}

QString VXTexturizeFilter::description() const
{
    auto yesNo = [](bool flag) { return flag ? QStringLiteral("YES") : QStringLiteral("NO"); };
    // Each later arg() call fills the lowest place number left, so the calls must keep the order
    // mode, repeats, sections and the two flags.
    return QStringLiteral("%1\nInputImage: %2\nInputTexture: %3\nInputColor: %4\ninputTextureName: %5\nInputTextureWidth: %6"
                          "\nInputCompositeName: %7\nInputImageisMask: %8\nTextureFillMode: %9 – TextureBaseRepeats: %10"
                          " – TextureSections: %11 – ScaleTexture: %12 – noTextureShift: %13")
        .arg(name(), imageValue(imageKey).isNull() ? QStringLiteral("(null)") : QStringLiteral("image"),
             m_texture.isNull() ? QStringLiteral("(null)") : QStringLiteral("image"), inputColor().name(QColor::HexArgb),
             inputTextureName(), value(textureWidthKey).toString(), value(compositeNameKey).toString(), yesNo(m_imageIsMask))
        .arg(m_fillMode)
        .arg(m_baseRepeats, 0, 'f', 6)
        .arg(m_sections)
        .arg(yesNo(m_scaleTexture), yesNo(m_noTextureShift));
}
