// The image holder's crop and transform of its picture (position, turn, scale, mirror, ratio)
// and the rendering of the cropped picture through the effect chain into its texture.
#include "application/holders/LMBasicImageholderView.h"

#include "application/holders/LMHolderRenderer.h"
#include "application/scene/LMEnvironment.h"
#include "application/scene/LMTextureRenderer.h"

#include <QPointer>

#include <cmath>

using platform::foundation::Timer;
using platform::imaging::Image;

Image LMBasicImageholderView::emptyCropImage()
{
    return LMHolderRenderer::emptyCrop();
}

Image LMBasicImageholderView::inputImageForSize(QSizeF size)
{
    return m_model->sourcePicture(size);
}

// The second size is ignored; the crop depends on the area, the scale and the model. High quality
// applies when either the argument or m_highQualityScaling asks for it. As a side effect this
// refreshes m_imageExtent, which snapAt, the snap methods and maxCanvasWidth read. A crop with a
// null source extent leaves the previous extent in place.
Image LMBasicImageholderView::cropToSize(QSizeF area, QSizeF, double scale, Scaling scaling)
{
    LMHolderRenderer::Crop crop =
        LMHolderRenderer(*m_model).crop(area, scale, scaling == Scaling::highQuality || m_highQualityScaling);
    // The picture's extent, once there is one, is what snapping and the zoom limits measure.
    if (!crop.sourceExtent.isNull())
        m_imageExtent = crop.sourceExtent;
    return crop.image;
}

// With now, the crop runs inside this call; the other two modes go through a single timer. The
// draw mode is chosen first: a render time factor of 1.0 or less gives full screen, anything above
// it the reduced one.
void LMBasicImageholderView::updateCrop(CropUpdate when)
{
    m_drawMode = m_renderTimeFactor <= 1.0 ? DrawMode::fullScreen : DrawMode::reducedScreen;
    if (when == CropUpdate::now) {
        updateCropTimed();
        return;
    }
    // A zero-interval timer that is still pending already covers this request, so several nextPass
    // calls share one crop. A pending timer with another interval is replaced below.
    if (when == CropUpdate::nextPass && m_updateCropTimer && m_updateCropTimer->isValid() && m_updateCropTimer->interval() == 0)
        return;
    if (m_updateCropTimer)
        m_updateCropTimer->invalidate();
    // Each afterPause request cancels the previous timer and starts the wait again, so a burst of
    // changes leads to one crop after the last of them.
    m_updateCropTimer =
        Timer::schedule(when == CropUpdate::nextPass ? 0.0 : cropDelay, false, [this](Timer &) { updateCropTimed(); }, this);
}

void LMBasicImageholderView::updateCropTimed()
{
    if (m_updateCropTimer)
        m_updateCropTimer->invalidate();
    m_updateCropTimer.reset();
    // Until the canvas is at least one unit wide there is nothing to crop for, so the method
    // reschedules itself until setCanvasSize has supplied a width.
    if (m_canvasSize.width() < 1) {
        updateCrop(CropUpdate::afterPause);
        return;
    }
    // This comes before the window check, so the image area and the drop badge follow the bounds
    // even while the holder is in no window.
    updateImageArea();
    if (!isInWindow())
        return;
    double scale = m_screenScale;
    // A held control overrides the reduced mode. Otherwise a slow chain gets fewer pixels: with a
    // screen scale of 2 and a factor of 1.6, the crop is made at 1.25.
    if (m_controlHeld)
        m_drawMode = DrawMode::fullScreen;
    else if (m_drawMode == DrawMode::reducedScreen)
        scale = m_screenScale / m_renderTimeFactor;
    m_updatingCrop = true;
    m_croppedImage = cropToSize(m_imageArea.size(), m_canvasSize, scale);
    // Unlike croppedImage(), this path never keeps a null crop, so the extent and the effects
    // below always work on an image from emptyCropImage() at least.
    if (m_croppedImage.isNull())
        m_croppedImage = emptyCropImage();
    m_cropExtent = m_croppedImage.extent();
    // The globals must use the same scale as the crop, and must be set along with m_cropExtent
    // before the effects are updated, because setInputImage composes the overlay over that extent.
    setGlobalEffectSettings(globalsForSize(m_canvasSize, scale));
    updateEffectsInstantly(true);
    m_updatingCrop = false;
}

// The follow-up to a reduced pass: it forgets the measured render time, so the factor of 1.0 makes
// this crop full size and the next measurement starts afresh.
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

void LMBasicImageholderView::keepFinalPicture()
{
    // Only a final picture of the model as it stands: none while a newer one is on its way or
    // the effect picker shows an effect the chain does not hold.
    if (m_texture.isNull() || isLoadingImage() || !showsFinalPicture() || !m_renderer->waitingImage().isNull()
        || !m_preNewEffect.isNull() || !(m_canvasSize.height() > 0))
        return;
    // The kept ratio is width over height, so 800 by 600 is stored as about 1.33; the height check
    // above keeps the division valid.
    m_model->keepShownPicture({m_texture, m_effectExtent, m_canvasSize.width() / m_canvasSize.height(), m_model->pictureSource()});
}

// A pending timer of the three means a newer crop or effect pass is still to come, so the current
// picture counts as final only when none is waiting and the last mode was full screen.
bool LMBasicImageholderView::showsFinalPicture() const
{
    const auto waiting = [](const std::shared_ptr<platform::foundation::Timer> &timer) { return timer && timer->isValid(); };
    return m_drawMode == DrawMode::fullScreen && !waiting(m_updateCropTimer) && !waiting(m_updateScreenCropTimer) && !waiting(m_updateEffectsTimer);
}

// Restarts the wait for the full size pass. While reduced renders keep arriving within cropDelay,
// that pass is put off; after a full screen crop no timer is set.
void LMBasicImageholderView::updateDrawMode()
{
    if (m_updateScreenCropTimer)
        m_updateScreenCropTimer->invalidate();
    m_updateScreenCropTimer.reset();
    if (m_drawMode != DrawMode::fullScreen)
        m_updateScreenCropTimer =
            Timer::schedule(cropDelay, false, [this](Timer &) { updateScreenCropTimed(); }, this);
}

// The new factor takes effect with the next crop; updateDrawMode() still judges by the mode of the
// crop already made.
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

// Crops on demand at the full screen scale, whatever the draw mode, and caches the result. It can
// return a null image, as when the model has no picture.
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
    return m_model->effectGlobals(size, scale);
}

// Only stores the size. The caller has to request a crop, unless updateCropTimed() is already
// retrying for want of a width.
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
    // The old position is registered before it is overwritten, and as one point, so a single undo
    // step restores both axes.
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
        // The guarded pointer goes null if the holder is destroyed before the timer fires, so the
        // signal is then skipped.
        Timer::schedule(0, false, [self](Timer &) {
            if (self)
                emit self->valueChanged(QStringLiteral("imageScale"));
        });
    }
    updateCrop(CropUpdate::now);
}

// There is no check for an unchanged value: each call registers an undo step and requests a crop.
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
    // Its controls show it, also after an undo; the canvas's ratio is the theme's.
    emit valueChanged(QStringLiteral("aspectRatio"));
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
    // Before the first crop the extent is empty, and the image is dropped without a render.
    if (m_cropExtent.width() > 0 && m_cropExtent.height() > 0)
        renderImage(m_model->overlay().composedOver(image, m_cropExtent));
}

void LMBasicImageholderView::renderImage(const Image &image)
{
    // The job reads copies only; the environment outlives the holders it serves.
    const LMEnvironment *environment = m_environment ? m_environment : &LMEnvironment::standard();
    // The colour space is captured by value and the holder itself not at all, so the job does not
    // reach back into this object.
    m_renderer->render(image, [environment, colorSpace = m_colorSpace](const Image &recipe) {
        return environment->textureWithCiImage(recipe, colorSpace);
    });
}

void LMBasicImageholderView::waitForRender()
{
    m_renderer->waitForJob();
}

// Builds the picture from the model for the given size, independent of m_croppedImage and the draw
// mode. m_printExtent is read after the picture is made and keeps its earlier value when the
// result is null.
Image LMBasicImageholderView::ciImageForSize(QSizeF global, Scaling scaling)
{
    LMHolderRenderer renderer(*m_model);
    Image result = renderer.pictureForCanvas(global, scaling == Scaling::highQuality || m_highQualityScaling);
    if (!result.isNull())
        m_printExtent = renderer.pictureExtent();
    return result;
}

// Hands the rendered picture straight back to the caller without going through m_renderer.
QImage LMBasicImageholderView::imageForSize(QSizeF global)
{
    const Image image = ciImageForSize(global);
    return LMEnvironment::standard().textureWithCiImage(image, m_colorSpace);
}
