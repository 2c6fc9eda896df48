// The image holder's crop and transform of its picture (position, turn, scale, mirror, ratio)
// and the rendering of the cropped picture through the effect chain into its texture.
#include "application/holders/LMBasicImageholderView.h"

#include "application/scene/LMEnvironment.h"
#include "application/scene/LMTextureRenderer.h"

#include "library/effects/VXEffectsCatalog.h"
#include "library/filters/VXAffineTransformFilter.h"
#include "platform/imaging/ImageFile.h"

#include <QPointer>

#include <cmath>

using platform::foundation::Timer;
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

// The stand-in for a crop that gave nothing, so the chain always has an input.
Image minimalCropImage()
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

}  // namespace

Image LMBasicImageholderView::emptyCropImage()
{
    return minimalCropImage();
}

Image LMBasicImageholderView::inputImageForSize(QSizeF)
{
    return m_model->image() ? m_model->image()->ciImage() : Image();
}

namespace {

// How much the plan shrinks the photo in all, by the affine step and the high-quality one.
double planShrink(const LMHolderGeometry::CropPlan &plan)
{
    return std::sqrt(std::abs(plan.transform.determinant())) * plan.lanczosScale;
}

}  // namespace

Image LMBasicImageholderView::reducedPhoto(QSizeF area, double scale, bool highQuality, LMHolderGeometry::CropPlan &plan)
{
    // Only the holder's own photo has a file to decode at a reduced scale.
    if (!m_model->image() || !cropsOwnPhoto())
        return {};
    const QRectF whole(QPointF(), m_model->image()->pixelSize());
    if (whole.isEmpty())
        return {};
    LMHolderGeometry::CropPlan reducedPlan =
        LMHolderGeometry::cropPlan(whole, area, scale, m_model->transform(), highQuality);
    const double shrink = planShrink(reducedPlan);
    if (!(shrink < 1.0))
        return {};
    const Image reduced =
        m_model->image()->reducedCIImage(QSize(int(std::ceil(whole.width() * shrink)), int(std::ceil(whole.height() * shrink))));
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
    m_imageExtent = whole;
    plan = reducedPlan;
    return reduced;
}

Image LMBasicImageholderView::cropToSize(QSizeF area, QSizeF, double scale, Scaling scaling)
{
    const bool highQuality = scaling == Scaling::highQuality || m_highQualityScaling;
    // A photo the crop shrinks is read at a reduced scale, without its whole decode.
    LMHolderGeometry::CropPlan plan;
    Image source = reducedPhoto(area, scale, highQuality, plan);
    if (source.isNull()) {
        source = inputImageForSize(area);
        if (source.isNull())
            return {};
        m_imageExtent = source.extent();
        plan = LMHolderGeometry::cropPlan(m_imageExtent, area, scale, m_model->transform(), highQuality);
    }
    VXAffineTransformFilter &filter = sharedAffineFilter();
    filter.setValue(VXFilter::imageKey, QVariant::fromValue(source));
    filter.setValue(QStringLiteral("inputTransform"), QVariant::fromValue(plan.transform));
    filter.setValue(QStringLiteral("inputKeepExtent"), false);
    filter.setValue(QStringLiteral("inputCropRect"), QRectF(QPointF(), plan.cropSize));
    Image output = filter.outputImage();
    // The recipe keeps what it needs; the shared filter holds no holder's picture.
    filter.setValue(VXFilter::imageKey, QVariant());
    if (output.isNull() || plan.lanczosScale == 1.0)
        return output;
    const std::shared_ptr<platform::imaging::Filter> lanczos =
        platform::imaging::Filter::make(QStringLiteral("CILanczosScaleTransform"));
    if (!lanczos)
        return output;
    lanczos->setValue(QStringLiteral("inputScale"), plan.lanczosScale);
    lanczos->setValue(QStringLiteral("inputImage"), QVariant::fromValue(output));
    const QRectF scaled = lanczos->outputImage().extent();
    // The filter reads past the picture's edges: as their own pixels, so that its outermost rows
    // and columns stay opaque instead of fading into the transparent beyond.
    lanczos->setValue(QStringLiteral("inputImage"), QVariant::fromValue(output.clampedToExtent()));
    return lanczos->outputImage().cropped(scaled);
}

void LMBasicImageholderView::updateCrop(CropUpdate when)
{
    m_drawMode = m_renderTimeFactor <= 1.0 ? DrawMode::fullScreen : DrawMode::reducedScreen;
    if (when == CropUpdate::now) {
        updateCropTimed();
        return;
    }
    if (when == CropUpdate::nextPass && m_updateCropTimer && m_updateCropTimer->isValid() && m_updateCropTimer->interval() == 0)
        return;
    if (m_updateCropTimer)
        m_updateCropTimer->invalidate();
    m_updateCropTimer =
        Timer::schedule(when == CropUpdate::nextPass ? 0.0 : cropDelay, false, [this](Timer &) { updateCropTimed(); }, this);
}

void LMBasicImageholderView::updateCropTimed()
{
    if (m_updateCropTimer)
        m_updateCropTimer->invalidate();
    m_updateCropTimer.reset();
    if (m_canvasSize.width() < 1) {
        updateCrop(CropUpdate::afterPause);
        return;
    }
    updateImageArea();
    if (!isInWindow())
        return;
    double scale = m_screenScale;
    if (m_controlHeld)
        m_drawMode = DrawMode::fullScreen;
    else if (m_drawMode == DrawMode::reducedScreen)
        scale = m_screenScale / m_renderTimeFactor;
    m_updatingCrop = true;
    m_croppedImage = cropToSize(m_imageArea.size(), m_canvasSize, scale);
    if (m_croppedImage.isNull())
        m_croppedImage = minimalCropImage();
    m_cropExtent = m_croppedImage.extent();
    setGlobalEffectSettings(globalsForSize(m_canvasSize, scale));
    updateEffectsInstantly(true);
    m_updatingCrop = false;
}

void LMBasicImageholderView::updateScreenCropTimed()
{
    m_drawMode = DrawMode::fullScreen;
    m_renderTimeFactor = 1.0;
    m_lastRenderTime = 0;
    if (m_updateScreenCropTimer)
        m_updateScreenCropTimer->invalidate();
    m_updateScreenCropTimer.reset();
    updateCropTimed();
}

QImage LMBasicImageholderView::shownPictureFor(QSizeF pixels) const
{
    if (m_texture.isNull() || isLoadingImage() || !showsFinalPicture() || 2 * m_texture.width() < pixels.width()
        || 2 * m_texture.height() < pixels.height())
        return {};
    return m_texture;
}

bool LMBasicImageholderView::showsFinalPicture() const
{
    const auto waiting = [](const std::shared_ptr<platform::foundation::Timer> &timer) { return timer && timer->isValid(); };
    return m_drawMode == DrawMode::fullScreen && !waiting(m_updateCropTimer) && !waiting(m_updateScreenCropTimer) && !waiting(m_updateEffectsTimer);
}

void LMBasicImageholderView::updateDrawMode()
{
    if (m_updateScreenCropTimer)
        m_updateScreenCropTimer->invalidate();
    m_updateScreenCropTimer.reset();
    if (m_drawMode != DrawMode::fullScreen)
        m_updateScreenCropTimer =
            Timer::schedule(cropDelay, false, [this](Timer &) { updateScreenCropTimed(); }, this);
}

void LMBasicImageholderView::adaptToRenderTime(double seconds)
{
    m_renderTimeFactor =
        LMHolderGeometry::adaptedRenderTimeFactor(m_renderTimeFactor, m_lastRenderTime, seconds, m_screenScale);
    updateDrawMode();
}

void LMBasicImageholderView::updateImageArea()
{
    if (parentWidget())
        setImageArea(bounds());
}

void LMBasicImageholderView::setImageArea(const QRectF &area)
{
    m_imageArea = area;
    placeDropBadge();
}

Image LMBasicImageholderView::croppedImage()
{
    if (m_croppedImage.isNull() && m_model->image()) {
        updateImageArea();
        m_croppedImage = cropToSize(m_imageArea.size(), m_canvasSize, m_screenScale);
        if (!m_croppedImage.isNull())
            m_cropExtent = m_croppedImage.extent();
    }
    return m_croppedImage;
}

QVariantMap LMBasicImageholderView::globalsForSize(QSizeF size, double scale) const
{
    return {{QStringLiteral("portion"), size.width() * scale}, {QStringLiteral("keepInside"), false}};
}

void LMBasicImageholderView::setCanvasSize(QSizeF size)
{
    m_canvasSize = size;
}

void LMBasicImageholderView::setScreenScale(double scale)
{
    m_screenScale = scale;
    updateCrop(CropUpdate::nextPass);
}

void LMBasicImageholderView::setImagePosition(QPointF position)
{
    const QPointF old = m_model->transform().position;
    if (!LMHolderGeometry::differs(old.x(), position.x()) && !LMHolderGeometry::differs(old.y(), position.y()))
        return;
    registerUndo(QStringLiteral("imagePosition"), old);
    m_model->transform().position = position;
    emit valueChanged(QStringLiteral("imagePosX"));
    emit valueChanged(QStringLiteral("imagePosY"));
    updateCrop(CropUpdate::now);
}

void LMBasicImageholderView::setImageRotation(double degrees)
{
    if (!LMHolderGeometry::differs(m_model->transform().rotation, degrees))
        return;
    registerUndo(QStringLiteral("imageRotation"), m_model->transform().rotation);
    m_model->transform().rotation = LMHolderGeometry::normalisedRotation(degrees);
    updateCrop(CropUpdate::now);
}

void LMBasicImageholderView::setImageScale(double scale)
{
    if (!LMHolderGeometry::differs(m_model->transform().scale, scale))
        return;
    registerUndo(QStringLiteral("imageScale"), m_model->transform().scale);
    m_model->transform().scale = LMHolderGeometry::clampedScale(scale);
    if (m_model->transform().scale != scale) {
        // Bound controls show the limited value once the change that asked for more has passed.
        QPointer<LMBasicImageholderView> self(this);
        Timer::schedule(0, false, [self](Timer &) {
            if (self)
                emit self->valueChanged(QStringLiteral("imageScale"));
        });
    }
    updateCrop(CropUpdate::now);
}

void LMBasicImageholderView::setImageFlipped(bool flipped)
{
    registerUndo(QStringLiteral("imageFlipped"), m_model->transform().flipped);
    m_model->transform().flipped = flipped;
    updateCrop(CropUpdate::nextPass);
}

void LMBasicImageholderView::setAspectRatio(double ratio)
{
    if (ratio == m_model->aspectRatio())
        return;
    registerUndo(QStringLiteral("aspectRatio"), m_model->aspectRatio());
    m_model->setAspectRatio(LMHolderGeometry::clampedAspectRatio(ratio));
}

LMHolderGeometry::Snap LMBasicImageholderView::snapAt(QPointF position, double scale) const
{
    return LMHolderGeometry::snapAt(position, scale, m_imageArea.size(), m_imageExtent.size(), m_model->transform().rotation,
                                    m_model->transform().inside);
}

QPointF LMBasicImageholderView::snapImageCenter(QPointF position) const
{
    return LMHolderGeometry::snapImageCenter(position, m_imageArea.size(), m_imageExtent.size(), m_model->transform());
}

double LMBasicImageholderView::snapImageScale(double scale) const
{
    return LMHolderGeometry::snapImageScale(scale, m_imageArea.size(), m_imageExtent.size(), m_model->transform());
}

double LMBasicImageholderView::maxCanvasWidth() const
{
    return LMHolderGeometry::maxCanvasWidth(m_imageExtent.size(), m_canvasSize, m_model->holderSize(), m_model->transform().scale,
                                            m_model->transform().inside);
}

// --- Rendering ---

void LMBasicImageholderView::setInputImage(const Image &image)
{
    if (m_drawMode == DrawMode::finalRender) {
        m_printImage = image;
        return;
    }
    if (m_cropExtent.width() > 0 && m_cropExtent.height() > 0)
        renderImage(m_model->overlay().composedOver(image, m_cropExtent));
}

void LMBasicImageholderView::renderImage(const Image &image)
{
    // The job reads copies only; the environment outlives the holders it serves.
    const LMEnvironment *environment = m_environment ? m_environment : &LMEnvironment::standard();
    m_renderer->render(image, [environment, colorSpace = m_colorSpace](const Image &recipe) {
        return environment->textureWithCiImage(recipe, colorSpace);
    });
}

void LMBasicImageholderView::waitForRender()
{
    m_renderer->waitForJob();
}

QRectF LMBasicImageholderView::relativeExtent(const QRectF &output, const QRectF &crop)
{
    if (crop.width() <= 0 || crop.height() <= 0)
        return QRectF(0, 0, 1, 1);
    return QRectF((crop.x() - output.x()) / crop.width(), (crop.y() - output.y()) / crop.height(),
                  output.width() / crop.width(), output.height() / crop.height());
}

Image LMBasicImageholderView::ciImageForSize(QSizeF global, Scaling scaling)
{
    finishLoad();
    const QSizeF relative = sizeForGlobalSize(global);
    const QSizeF pixels(relative.width() * global.width(), relative.height() * global.height());
    const DrawMode keptMode = m_drawMode;
    m_drawMode = DrawMode::finalRender;
    const Image crop = cropToSize(pixels, global, 1.0, scaling);
    m_printImage = {};
    if (m_model->effects().empty()) {
        setInputImage(crop);
    } else {
        std::vector<std::unique_ptr<VXEffect>> chain;
        VXEffectSuccessor *next = this;
        const QVariantList settings = effectsSettings();
        for (auto entry = settings.crbegin(); entry != settings.crend(); ++entry) {
            std::unique_ptr<VXEffect> effect = VXEffectsCatalog::effectForSettings(entry->toMap());
            if (!effect)
                continue;
            effect->setSuccessor(next);
            next = effect.get();
            chain.push_back(std::move(effect));
        }
        next->setGlobalSettings(globalsForSize(global, 1.0));
        next->setInputImage(crop);
    }
    const QRectF cropExtent = crop.isNull() ? QRectF() : crop.extent();
    Image result = m_model->overlay().composedOver(m_printImage, cropExtent);
    if (!result.isNull())
        m_printExtent = relativeExtent(result.extent(), cropExtent);
    m_printImage = {};
    m_drawMode = keptMode;
    return result;
}

QImage LMBasicImageholderView::imageForSize(QSizeF global)
{
    const Image image = ciImageForSize(global);
    return LMEnvironment::standard().textureWithCiImage(image, m_colorSpace);
}
