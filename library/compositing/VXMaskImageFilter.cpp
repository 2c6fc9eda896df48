/*
 * Loads a mask when its name is set and applies it when the output is asked for. setValue passes
 * the name to loadMask, which finds the file through maskPath, stores the decoded picture as the
 * mask image input and keeps in m_hasAlpha whether the file has alpha. outputImage reads both: it
 * places the mask with placement and picks the kernel by m_hasAlpha and the invert input. Without
 * a mask the picture passes through unchanged.
 */
#include "library/compositing/VXMaskImageFilter.h"

#include "library/filters/CheckedSampler.h"
#include "library/compositing/NamedResourcePicture.h"
#include "library/compositing/ProjectionFunctions.h"
#include "library/resources/ResourceFolders.h"
#include "library/resources/ResourceIdentifier.h"
#include "library/compositing/PrivateTemporaryFile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PrivateTemporaryDirectory.h"
#include "platform/imaging/ImageFile.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

using platform::imaging::Image;
namespace attribute = platform::imaging::attribute;

namespace {
const QString maskType = QStringLiteral("QVX-M");

QString maskFolder()
{
    // The fixed folder name serves only when the resource type has no directory of its own.
    return QVXExtension::directoryForResourceType(maskType).value_or(QStringLiteral("Masks"));
}
}  // namespace

void VXMaskImageFilter::registerClassOnce()
{
    registerClass<VXMaskImageFilter>(className);
    registerInputKeys(className, {imageKey, maskNameKey, maskImageKey, scaleKey, colorKey, invertKey});
}

VXMaskImageFilter::VXMaskImageFilter(const platform::foundation::Bundle &bundle) : VXFilter(className), m_bundle(bundle)
{
    declareInput(imageKey, {{attribute::Type, attribute::TypeImage}});
    declareInput(maskNameKey, {});
    declareInput(maskImageKey, {{attribute::Type, attribute::TypeImage}});
    declareInput(scaleKey, {{attribute::Default, false}});
    declareInput(colorKey, {{attribute::Default, QColor(Qt::white)}, {attribute::Type, attribute::TypeColour}});
    declareInput(invertKey, {{attribute::Default, false}});
}

QStringList VXMaskImageFilter::maskNames(const platform::foundation::Bundle &bundle)
{
    return QVXExtension::resourceIDNamesForImageResourcesAvoding(bundle, std::nullopt, maskFolder());
}

QVariantMap VXMaskImageFilter::attributes() const
{
    static const QStringList names = maskNames(m_bundle);
    // Without mask resources the whole map is empty, not just the entry for the name.
    if (names.isEmpty())
        return {};
    QVariantMap all = VXFilter::attributes();
    // toMap gives a copy, so the extended entry has to be put back into the map below.
    QVariantMap name = all.value(maskNameKey).toMap();
    name.insert(attribute::Choices, names);
    name.insert(attribute::Default, names.first());
    all.insert(maskNameKey, name);
    return all;
}

// Scales about the origin, then shifts so that the scaled mask is centred. For a 200 x 100 picture
// and a 50 x 50 mask, both at the origin, sx is 4 and sy is 2. Fitting uses 2 for both axes and tx
// = (200 - 100) / 2 = 50, so the mask covers x 50 to 150; stretching uses 4 and 2 with no shift.
QTransform VXMaskImageFilter::placement(const QRectF &picture, const QRectF &mask, bool stretch)
{
    // The test for an empty mask also keeps the divisions below from dividing by zero.
    if (VXRectMaxDifference(picture, mask) < 1 || mask.isEmpty())
        return {};
    const double sx = picture.width() / mask.width();
    const double sy = picture.height() / mask.height();
    const double fx = stretch ? sx : std::min(sx, sy);
    const double fy = stretch ? sy : std::min(sx, sy);
    const double tx = picture.x() - mask.x() * fx + (picture.width() - mask.width() * fx) / 2;
    const double ty = picture.y() - mask.y() * fy + (picture.height() - mask.height() * fy) / 2;
    return QTransform(fx, 0, 0, fy, tx, ty);
}

// Tries the identifier first, then the plain name, and the temporary folder last, so a bundle
// resource wins over a temporary file of the same name. Empty prefixes are skipped and never
// searched for.
std::optional<QString> VXMaskImageFilter::maskPath(const platform::foundation::Bundle &bundle, const QString &name)
{
    const VXResourceInfo info = QVXExtension::resourceInfo(name);
    const QString folder = maskFolder();
    const QString identifier = NamedResourcePicture::identifierPrefix(name);
    std::optional<QString> found;
    if (!identifier.isEmpty())
        found = QVXExtension::pathForImageResourceWithPrefix(bundle, identifier, folder, std::nullopt);
    if (!found && !info.name.isEmpty())
        found = QVXExtension::pathForImageResourceWithPrefix(bundle, info.name, folder, std::nullopt);
    if (found)
        return found;
    // Names come from documents and the pasteboard: only a file the program itself put into its
    // private temporary folder is read, never a path that leaves it or a link out of it.
    return PrivateTemporaryFile::pathFor(name);
}

void VXMaskImageFilter::setValue(const QString &key, const QVariant &value)
{
    // The name is stored even if no mask can be loaded for it.
    VXFilter::setValue(key, value);
    if (key == maskNameKey)
        loadMask(value.toString());
}

void VXMaskImageFilter::loadMask(const QString &name)
{
    // Cleared before anything can fail, so that an empty or unknown name doesn't leave the
    // previous mask in effect.
    VXFilter::setValue(maskImageKey, QVariant());
    if (name.isEmpty())
        return;
    m_hasAlpha = false;
    if (const auto path = maskPath(m_bundle, name)) {
        const QImage bitmap = platform::imaging::ImageFile::decode(*path);
        if (!bitmap.isNull()) {
            // Decoding may add an alpha channel the file does not have; the file's own format says.
            const QImage::Format stored = QImageReader(*path).imageFormat();
            // A one-pixel image of the stored format is enough to ask whether that format has
            // alpha; if the reader can't tell the format, the decoded bitmap decides.
            m_hasAlpha = stored == QImage::Format_Invalid
                             ? bitmap.hasAlphaChannel()
                             : QImage(1, 1, stored).hasAlphaChannel();
            VXFilter::setValue(maskImageKey, QVariant::fromValue(Image::fromBitmap(bitmap)));
            return;
        }
    }
    platform::foundation::Log::warning(QStringLiteral("No Mask loaded for %1").arg(name));
}

Image VXMaskImageFilter::outputImage() const
{
    storeWhereMissing(colorKey, QColor(Qt::white));
    storeWhereMissing(scaleKey, false);
    storeWhereMissing(invertKey, false);
    const Image input = imageValue(imageKey);
    const Image mask = imageValue(maskImageKey);
    if (mask.isNull())
        return input;
    const bool invert = value(invertKey).toBool();
    platform::imaging::Kernel::ApplyOptions options;
    // With no picture to fit to, the mask keeps its own place and size, and the scale input has no
    // effect.
    if (input.isNull()) {
        const auto maskSampler = QVXExtension::samplerWithNonNilImage(mask);
        if (!maskSampler)
            return {};
        options.domain = maskSampler->extent();
        return applyKernel(kernelWithName(invert ? QStringLiteral("maskColorInverted") : QStringLiteral("maskColor")),
                           maskSampler->extent(), {*maskSampler, colourValue(colorKey)}, options);
    }
    const Image placed = mask.transformed(placement(input.extent(), mask.extent(), value(scaleKey).toBool()));
    const auto maskSampler = QVXExtension::samplerWithNonNilImage(placed);
    const auto pictureSampler = QVXExtension::samplerWithNonNilImage(input);
    // A picture that can't be masked is returned whole and not dropped.
    if (!maskSampler || !pictureSampler)
        return input;
    // Indexed by alpha, then by inversion: a mask with alpha and inversion on gives names[1][1],
    // "maskImageAlphaInverted".
    static const QString names[2][2] = {{QStringLiteral("maskImage"), QStringLiteral("maskImageInverted")},
                                        {QStringLiteral("maskImageAlpha"), QStringLiteral("maskImageAlphaInverted")}};
    // Inverted, the picture stays visible outside the mask, so its whole extent is needed;
    // otherwise nothing shows beyond the placed mask.
    const QRectF extent = invert ? pictureSampler->extent() : maskSampler->extent();
    options.domain = extent;
    return applyKernel(kernelWithName(names[m_hasAlpha][invert]), extent, {*maskSampler, *pictureSampler}, options);
}
