/*
 * Places an image by an affine transform and cuts it to a destination rectangle. outputImage()
 * takes the stored or composed transform, derives the destination from the crop input or the
 * transformed bounds, and optionally shifts both to the origin. It then hands the transformed
 * image and the rectangle to the kernel, and attaches a matching processor scene. Inputs are read
 * afresh on each call, so the methods share no cached state.
 */
#include "library/filters/VXAffineTransformFilter.h"

#include "library/filters/CheckedSampler.h"
#include "platform/foundation/Log.h"
#include "platform/imaging/Extent.h"
#include "platform/imaging/ProcessorScene.h"

#include <QVector2D>
#include <QVector4D>

using platform::foundation::Log;
using platform::imaging::Image;
using platform::imaging::ProcessorScene;
namespace attribute = platform::imaging::attribute;
namespace extent = platform::imaging::extent;

namespace {
const QString transformKey = QStringLiteral("inputTransform");
const QString scaleKey = QStringLiteral("inputScale");
const QString angleKey = QStringLiteral("inputAngle");
const QString translationKey = QStringLiteral("inputTranslation");
const QString keepExtentKey = QStringLiteral("inputKeepExtent");
const QString preCropKey = QStringLiteral("inputPreCropRect");
const QString cropKey = QStringLiteral("inputCropRect");
}  // namespace

void VXAffineTransformFilter::registerClassOnce()
{
    registerClass<VXAffineTransformFilter>(className);
    registerInputKeys(className, {imageKey, transformKey, scaleKey, angleKey, translationKey, cropKey});
}

VXAffineTransformFilter::VXAffineTransformFilter() : VXFilter(className)
{
    declareInput(imageKey, {{attribute::Type, attribute::TypeImage}});
    declareInput(transformKey, {{attribute::Type, attribute::TypeTransform}});
    declareInput(scaleKey, {{attribute::Default, QVector2D(1, 1)}});
    declareInput(angleKey, {{attribute::Default, 0.0}});
    declareInput(translationKey, {{attribute::Default, QVector2D(0, 0)}});
    declareInput(keepExtentKey, {{attribute::Default, false}});
    declareInput(preCropKey, {{attribute::Default, false}});
    declareInput(cropKey, {{attribute::Default, false}});
}

QVector2D VXAffineTransformFilter::inputScale() const
{
    const QVariant stored = value(scaleKey);
    return stored.typeId() == QMetaType::QVector2D ? stored.value<QVector2D>() : QVector2D(1, 1);
}

QTransform VXAffineTransformFilter::inputTransform() const
{
    // A stored transform wins outright: scale, angle and translation are then not read at all.
    const QVariant stored = value(transformKey);
    if (stored.typeId() == QMetaType::QTransform)
        return stored.value<QTransform>();
    // With centre (50, 50), scale 2, no rotation and translation (10, 0), the point (60, 50)
    // becomes (10, 0) about the centre, then (20, 0), and ends at (80, 50).
    const QPointF centre = inputImageCenter();
    const QVector2D scale = inputScale();
    const QVariant translation = value(translationKey);
    const QVector2D shift = translation.typeId() == QMetaType::QVector2D ? translation.value<QVector2D>() : QVector2D();
    QTransform rotation;
    rotation.rotate(value(angleKey).toDouble());
    // Qt transforms act left to right on points: the first factor acts first.
    return QTransform::fromTranslate(-centre.x(), -centre.y()) * rotation * QTransform::fromScale(scale.x(), scale.y())
           * QTransform::fromTranslate(centre.x() + shift.x(), centre.y() + shift.y());
}

QPointF VXAffineTransformFilter::inputImageCenter() const
{
    const Image input = imageValue(imageKey);
    if (input.isNull())
        return {};
    const QRectF bounds = input.extent();
    // An endless extent has no usable centre, so scale and rotation then act about the origin.
    if (extent::isInfinite(bounds)) {
        Log::warning(QStringLiteral("inputImage extent is infinite when center Point is requested "));
        return {};
    }
    return bounds.center();
}

QRectF VXAffineTransformFilter::regionOf(const QRectF &destination) const
{
    // For a transform that cannot be inverted, such as one with scale 0, Qt's inverted() answers
    // the identity, and the result is the destination's own bounds.
    return extent::transformed(destination, inputTransform().inverted());
}

QVariantList VXAffineTransformFilter::arrayFromTransform(const QTransform &transform)
{
    return {float(transform.m11()), float(transform.m12()), float(transform.m21()),
            float(transform.m22()), float(transform.dx()),  float(transform.dy())};
}

std::optional<QRectF> VXAffineTransformFilter::rectangleInput(const QString &key) const
{
    const QVariant stored = value(key);
    if (stored.typeId() == QMetaType::QRectF)
        return stored.toRectF();
    if (stored.typeId() == QMetaType::QRect)
        return QRectF(stored.toRect());
    // The four numbers are x, y, width and height, not two corners.
    if (stored.typeId() == QMetaType::QVector4D) {
        const QVector4D vector = stored.value<QVector4D>();
        return QRectF(vector.x(), vector.y(), vector.z(), vector.w());
    }
    return std::nullopt;
}

Image VXAffineTransformFilter::outputImage() const
{
    const Image input = imageValue(imageKey);
    if (input.isNull())
        return {};
    QTransform transform = inputTransform();
    const bool keep = value(keepExtentKey).toBool();
    // The pre-crop rectangle cuts no pixels itself. It only supplies the bounds to transform, and
    // has no effect once a crop rectangle is set.
    const QRectF area = rectangleInput(preCropKey).value_or(input.extent());
    QRectF destination = rectangleInput(cropKey).value_or(extent::transformed(area, transform));
    if (!keep) {
        // The shift is the last factor and so acts last, in output coordinates. It must be taken
        // before the destination is reset: (30, 20, 100, 50) shifts the image by (-30, -20) and
        // leaves (0, 0, 100, 50).
        transform = transform * QTransform::fromTranslate(-destination.x(), -destination.y());
        destination = QRectF(0, 0, destination.width(), destination.height());
    }
    const auto sampler = QVXExtension::samplerWithNonNilImage(input.transformed(transform));
    if (!sampler)
        return {};
    platform::imaging::Kernel::ApplyOptions options;
    options.domain = destination;
    // The argument order is the kernel's: placeInRectangle() reads the image as its first sampler
    // and the rectangle as its first value.
    const Image placed = applyKernel(kernel(), destination, {*sampler, vectorForRect(destination)}, options);
    // The processor keeps the pixels whose centres lie in the rectangle, as the kernel does.
    return placed.withProcessorSceneOf(input.transformed(transform),
                                       [&](ProcessorScene &scene) { return scene.crop(destination); });
}
