/*
 * Loads a frame when its name is set and composes it with the image when the output is asked for.
 * loadFrame fills m_frame, m_mask and m_layout together; the last two are in the frame's own
 * pixels. outputImage turns the layout into one transform, moves frame and mask with it, cuts the
 * image to the mask or, lacking one, to the window, and lays the frame on top.
 */
#include "library/compositing/VXPictureFrameFilter.h"

#include "library/compositing/NamedResourcePicture.h"
#include "library/resources/ResourceFolders.h"
#include "platform/imaging/ImageFile.h"

#include <QDir>
#include <QFileInfo>

using platform::imaging::Image;
namespace attribute = platform::imaging::attribute;

namespace {
const QString maskText = QStringLiteral("Mask");

QString frameFolder()
{
    return QVXExtension::directoryForResourceType(QStringLiteral("QVX-F")).value_or(QStringLiteral("Frames"));
}
}  // namespace

void VXPictureFrameFilter::registerClassOnce()
{
    registerClass<VXPictureFrameFilter>(className);
    registerInputKeys(className, {imageKey, frameNameKey});
}

VXPictureFrameFilter::VXPictureFrameFilter(const platform::foundation::Bundle &bundle) : VXFilter(className), m_bundle(bundle)
{
    declareInput(imageKey, {{attribute::Type, attribute::TypeImage}});
    declareInput(frameNameKey, {});
}

QStringList VXPictureFrameFilter::frameNames(const platform::foundation::Bundle &bundle)
{
    // Passes "Mask" as the text to avoid, because a frame's mask file lies beside it under the
    // same name with that text added.
    return QVXExtension::resourceIDNamesForImageResourcesAvoding(bundle, maskText, frameFolder());
}

QVariantMap VXPictureFrameFilter::attributes() const
{
    QVariantMap all = VXFilter::attributes();
    const QStringList names = frameNames(m_bundle);
    if (!names.isEmpty())
        all.insert(frameNameKey, QVariantMap{{attribute::Choices, names}, {attribute::Default, names.last()}});
    return all;
}

// For a 400 x 400 picture at the origin and the window 100, 120, 800, 600, k is min(0.5, 0.67) =
// 0.5, tx is -50 and ty is 50 - 60 = -10. The window then covers x 0 to 400 and y 50 to 350. The
// window must have a width and height above zero; outputImage checks this before the call.
QTransform VXPictureFrameFilter::frameTransform(const QRectF &picture, const QRectF &window)
{
    const double k = std::min(picture.width() / window.width(), picture.height() / window.height());
    const double tx = picture.x() + (picture.width() - k * window.width()) / 2 - k * window.x();
    const double ty = picture.y() + (picture.height() - k * window.height()) / 2 - k * window.y();
    return QTransform(k, 0, 0, k, tx, ty);
}

void VXPictureFrameFilter::setValue(const QString &key, const QVariant &value)
{
    VXFilter::setValue(key, value);
    if (key == frameNameKey)
        loadFrame(value.toString());
}

void VXPictureFrameFilter::loadFrame(const QString &name)
{
    // Whatever is found, nothing of the previous frame stays on the new one.
    m_frame = {};
    m_mask = {};
    m_layout = {};
    if (name.isEmpty())
        return;
    const auto found = NamedResourcePicture::find(m_bundle, frameFolder(), name, maskText, 4);
    // Goes to the base class on purpose: this class's own setValue would call loadFrame again, and
    // so on without end.
    if (found)
        VXFilter::setValue(frameNameKey, found->canonicalName);
    NamedResourcePicture::reportProblems(found, name, QStringLiteral("Picture Frame %1 has wrong number of Name-Components %2 (%3)"),
                                         QStringLiteral("Picture Frame '%1' not found"));
    if (!found)
        return;
    m_frame = found->image;
    // Without numbers the layout stays empty, and outputImage then returns the image unchanged.
    // The indexing relies on four numbers, the count asked of find above.
    if (found->numbers) {
        const QList<double> &n = *found->numbers;
        m_layout = QRectF(n[0], n[1], n[2], n[3]);
    }
    const QString maskPath = QFileInfo(found->path).dir().filePath(found->canonicalName + maskText + QStringLiteral(".png"));
    if (QFileInfo(maskPath).isFile())
        m_mask = Image::fromBitmap(platform::imaging::ImageFile::decode(maskPath));
}

Image VXPictureFrameFilter::outputImage() const
{
    const Image input = imageValue(imageKey);
    if (input.isNull() || m_frame.isNull() || !(m_layout.width() > 0 && m_layout.height() > 0) || input.extent().isEmpty())
        return input;
    const QRectF picture = input.extent();
    const QTransform placed = frameTransform(picture, m_layout);
    Image layer;
    if (!m_mask.isNull()) {
        // The mask takes the same transform as the frame, so it has to be drawn in the frame's
        // pixel coordinates.
        const Image mask = m_mask.transformed(placed);
        const auto blend = platform::imaging::Filter::make(QStringLiteral("CIBlendWithMask"));
        if (!blend)
            return input;
        blend->setValue(imageKey, QVariant::fromValue(input));
        blend->setValue(backgroundKey, QVariant::fromValue(Image::fromColour(Qt::transparent)));
        blend->setValue(QStringLiteral("inputMaskImage"), QVariant::fromValue(mask));
        // Over an endless transparent background the blend is endless too: keep the mask's place.
        layer = blend->outputImage().cropped(mask.extent());
    } else {
        // Without a mask the window itself, carried into image coordinates, is the cut; parts of
        // the image outside it are dropped.
        layer = input.cropped(placed.mapRect(m_layout));
    }
    return m_frame.transformed(placed).composited(layer);
}
