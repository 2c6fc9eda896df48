#include "application/holders/LMHolderRenderer.h"

#include "application/holders/LMPlaceholderModel.h"

#include "library/effects/VXEffectsCatalog.h"
#include "library/filters/VXAffineTransformFilter.h"
#include "platform/foundation/Bundle.h"
#include "platform/imaging/ImageFile.h"

#include <cmath>
#include <memory>
#include <vector>

using platform::imaging::Image;

namespace {

VXAffineTransformFilter &sharedAffineFilter()
{
    static VXAffineTransformFilter *filter = [] {
        VXAffineTransformFilter::registerClassOnce();
        return new VXAffineTransformFilter();
    }();
    return *filter;
}

// How much the plan shrinks the photo in all, by the affine step and the high-quality one.
double planShrink(const LMHolderGeometry::CropPlan &plan)
{
    return std::sqrt(std::abs(plan.transform.determinant())) * plan.lanczosScale;
}

}  // namespace

LMHolderRenderer::LMHolderRenderer(LMImageholderModel &model) : m_model(model) {}

QRectF LMHolderRenderer::relativeExtent(const QRectF &output, const QRectF &crop)
{
    if (crop.width() <= 0 || crop.height() <= 0)
        return QRectF(0, 0, 1, 1);
    return QRectF((crop.x() - output.x()) / crop.width(), (crop.y() - output.y()) / crop.height(),
                  output.width() / crop.width(), output.height() / crop.height());
}

Image LMHolderRenderer::emptyCrop()
{
    static const Image image = [] {
        const std::optional<QString> path =
            platform::foundation::Bundle::main().pathForResource(QStringLiteral("MiniEmpty"), QStringLiteral("png"));
        QImage bitmap = path ? platform::imaging::ImageFile::decode(*path) : QImage();
        if (bitmap.isNull()) {
            bitmap = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
            bitmap.fill(Qt::transparent);
        }
        return Image::fromBitmap(bitmap);
    }();
    return image;
}

LMHolderRenderer::Crop LMHolderRenderer::reducedPhoto(QSizeF area, double scale, bool highQuality,
                                                      LMHolderGeometry::CropPlan &plan) const
{
    // Only the holder's own photo has a file to decode at a reduced scale.
    const VXCachedImage::Pointer photo = m_model.image();
    if (!photo || m_model.drawsOwnPicture())
        return {};
    const QRectF whole(QPointF(), photo->pixelSize());
    if (whole.isEmpty())
        return {};
    LMHolderGeometry::CropPlan reducedPlan = LMHolderGeometry::cropPlan(whole, area, scale, m_model.transform(), highQuality);
    const double shrink = planShrink(reducedPlan);
    if (!(shrink < 1.0))
        return {};
    const Image reduced =
        photo->reducedCIImage(QSize(int(std::ceil(whole.width() * shrink)), int(std::ceil(whole.height() * shrink))));
    const QRectF extent = reduced.isNull() ? QRectF() : reduced.extent();
    const double k = extent.width() / whole.width();
    if (reduced.isNull() || !(k < 1.0) || std::abs(extent.height() - whole.height() * k) > 1.0)
        return {};
    // The reduced picture's pixels enter the plan grown back by 1/k. A high-quality crop keeps
    // its affine step in those pixels (crop and scaling shrink by k) and leaves the rest of the
    // shrinking to the resampling.
    reducedPlan.transform = QTransform::fromScale(1 / k, 1 / k) * reducedPlan.transform;
    if (reducedPlan.lanczosScale < 1.0) {
        reducedPlan.transform *= QTransform::fromScale(k, k);
        reducedPlan.cropSize *= k;
        reducedPlan.lanczosScale /= k;
    }
    plan = reducedPlan;
    return {reduced, whole};
}

LMHolderRenderer::Crop LMHolderRenderer::crop(QSizeF area, double scale, bool highQuality) const
{
    // A photo the crop shrinks is read at a reduced scale, without its whole decode.
    LMHolderGeometry::CropPlan plan;
    Crop source = reducedPhoto(area, scale, highQuality, plan);
    if (source.image.isNull()) {
        source.image = m_model.sourcePicture(area);
        if (source.image.isNull())
            return {};
        source.sourceExtent = source.image.extent();
        plan = LMHolderGeometry::cropPlan(source.sourceExtent, area, scale, m_model.transform(), highQuality);
    }
    VXAffineTransformFilter &filter = sharedAffineFilter();
    filter.setValue(VXFilter::imageKey, QVariant::fromValue(source.image));
    filter.setValue(QStringLiteral("inputTransform"), QVariant::fromValue(plan.transform));
    filter.setValue(QStringLiteral("inputKeepExtent"), false);
    filter.setValue(QStringLiteral("inputCropRect"), QRectF(QPointF(), plan.cropSize));
    const Image output = filter.outputImage();
    // The recipe keeps what it needs; the shared filter holds no holder's picture.
    filter.setValue(VXFilter::imageKey, QVariant());
    if (output.isNull() || plan.lanczosScale == 1.0)
        return {output, source.sourceExtent};
    const std::shared_ptr<platform::imaging::Filter> lanczos =
        platform::imaging::Filter::make(QStringLiteral("CILanczosScaleTransform"));
    if (!lanczos)
        return {output, source.sourceExtent};
    lanczos->setValue(QStringLiteral("inputScale"), plan.lanczosScale);
    lanczos->setValue(QStringLiteral("inputImage"), QVariant::fromValue(output));
    const QRectF scaled = lanczos->outputImage().extent();
    // The filter reads past the picture's edges: as their own pixels, so that its outermost rows
    // and columns stay opaque instead of fading into the transparent beyond.
    lanczos->setValue(QStringLiteral("inputImage"), QVariant::fromValue(output.clampedToExtent()));
    return {lanczos->outputImage().cropped(scaled), source.sourceExtent};
}

Image LMHolderRenderer::finalBackground(LMImageholderModel &canvasModel, QSizeF canvas, bool highQuality,
                                        double pixelsPerPoint)
{
    if (canvasModel.marksEmptyPlace())
        return Image::fromColour(Qt::white).cropped(QRectF(QPointF(0, 0), canvas));
    return LMHolderRenderer(canvasModel).pictureForCanvas(canvas, highQuality, pixelsPerPoint);
}

Image LMHolderRenderer::pictureForCanvas(QSizeF canvas, bool highQuality, double pixelsPerPoint)
{
    m_model.finishLoading();
    const QSizeF relative = m_model.sizeOnCanvas(canvas);
    const QSizeF pixels(relative.width() * canvas.width(), relative.height() * canvas.height());
    const Image cropped = crop(pixels, 1.0, highQuality).image;
    m_chainOutput = {};
    if (m_model.effects().empty()) {
        setInputImage(cropped);
    } else {
        // A fresh chain from the settings: the holder's own effects stay as the screen shows them.
        std::vector<std::unique_ptr<VXEffect>> chain;
        VXEffectSuccessor *next = this;
        const QVariantList settings = m_model.effectsSettings();
        for (auto entry = settings.crbegin(); entry != settings.crend(); ++entry) {
            std::unique_ptr<VXEffect> effect = VXEffectsCatalog::effectForSettings(entry->toMap());
            if (!effect)
                continue;
            effect->setSuccessor(next);
            next = effect.get();
            chain.push_back(std::move(effect));
        }
        next->setGlobalSettings(m_model.effectGlobals(canvas / pixelsPerPoint, pixelsPerPoint));
        next->setInputImage(cropped);
    }
    const QRectF cropExtent = cropped.isNull() ? QRectF() : cropped.extent();
    Image result = m_model.overlay().composedOver(m_chainOutput, cropExtent);
    if (!result.isNull())
        m_pictureExtent = relativeExtent(result.extent(), cropExtent);
    m_chainOutput = {};
    return result;
}

QVariantMap LMHolderRenderer::spriteForCanvas(LMPlaceholderModel &model, QSizeF canvas, bool highQuality,
                                              double pixelsPerPoint)
{
    LMHolderRenderer renderer(model);
    // A holder still waiting for its photo is an empty place: the final picture leaves it out.
    const Image picture =
        model.marksEmptyPlace() ? Image() : renderer.pictureForCanvas(canvas, highQuality, pixelsPerPoint);
    QVariantMap sprite = model.placementOnCanvas(canvas, renderer.pictureExtent());
    if (!picture.isNull())
        sprite.insert(QStringLiteral("image"), QVariant::fromValue(picture));
    return sprite;
}

QVariantMap LMHolderRenderer::previewSpriteForCanvas(LMPlaceholderModel &model, QSizeF canvas, double pixelsPerPoint)
{
    const LMImageholderModel::ShownPicture *shown = model.shownPictureForCanvas(canvas);
    if (!shown)
        return spriteForCanvas(model, canvas, false, pixelsPerPoint);
    const QSizeF relative = model.sizeOnCanvas(canvas);
    // The pixels the picture covers in the preview.
    const QSizeF drawn(relative.width() * shown->extent.width() * canvas.width(),
                       relative.height() * shown->extent.height() * canvas.height());
    QVariantMap sprite = model.placementOnCanvas(canvas, shown->extent);
    sprite.insert(QStringLiteral("picture"), shown->picture);
    sprite.insert(QStringLiteral("image"), QVariant::fromValue(pictureOfSize(shown->picture, drawn)));
    return sprite;
}

Image LMHolderRenderer::pictureOfSize(const QImage &bitmap, QSizeF size)
{
    return Image::fromBitmap(bitmap).transformed(
        QTransform::fromScale(size.width() / bitmap.width(), size.height() / bitmap.height()));
}
