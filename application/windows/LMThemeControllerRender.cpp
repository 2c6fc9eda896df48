// The theme's final render: the finished picture at any size, for the preview a save writes,
// printing and export, and the print view's picture size.
#include "application/windows/LMThemeController.h"

#include "application/holders/LMCanvasView.h"
#include "application/holders/LMHolderRenderer.h"
#include "application/holders/LMPlaceholderModel.h"
#include "application/scene/LMAspectRatioView.h"
#include "application/windows/LMPreferenceController.h"

#include "library/effects/VX3DGLRenderer.h"
#include "library/effects/VX3DPictureRenderer.h"
#include "platform/imaging/Filter.h"

#include <QWidget>

#include <algorithm>
#include <cmath>


bool LMThemeController::hasRatio(const QSizeF &size, double ratio)
{
    return std::round(size.height() * ratio - size.width()) == 0 || std::round(size.width() / ratio - size.height()) == 0;
}

QSizeF LMThemeController::printImageSize(const QSizeF &maxSize, double ratio)
{
    constexpr double smallest = 8000;
    const double a = std::max(maxSize.width(), smallest);
    const double b = std::max(maxSize.height(), smallest);
    double width = ratio > 1 ? std::max(a, b) : std::min(a, b);
    double height = ratio > 1 ? std::min(a, b) : std::max(a, b);
    if (width / height > ratio)
        width = height * ratio;
    else
        height = width / ratio;
    return {width, height};
}

void LMThemeController::changeCanvasAspectRatio(double ratio)
{
    setAspectRatio(ratio);
    if (m_canvasView)
        m_canvasView->setAspectRatio(m_aspectRatio);
    if (auto *aspect = m_view ? m_view->findChild<LMAspectRatioView *>(QStringLiteral("aspectRatioView")) : nullptr)
        aspect->setAspectRatio(m_aspectRatio);
}

double LMThemeController::canvasDepthFactor() const
{
    return m_canvasModel->depthFactor();
}

LMThemeController::Render LMThemeController::imageWithSize(const QSizeF &size, bool isPreview,
                                                         const std::function<void()> &unblock)
{
    if (!(std::min(size.width(), size.height()) > 2))
        return {};
    // A preview is drawn from the pictures the holders and the canvas show, by the processor;
    // anything else by the export renderer, each holder's effects run anew at the size asked.
    const auto pictures = isPreview ? std::make_shared<VX3DPictureRenderer>() : nullptr;
    const std::shared_ptr<VX3DRenderer> renderer =
        pictures ? std::shared_ptr<VX3DRenderer>(pictures) : std::make_shared<VX3DGLRenderer>();
    if (!hasRatio(size, m_aspectRatio))
        changeCanvasAspectRatio(size.width() / size.height());
    // The canvas's field of view is vertical, the renderer's horizontal: the eye stands where
    // the canvas's does, half the height times the canvas's depth factor away.
    renderer->setDepthFactor(canvasDepthFactor() / m_aspectRatio);
    // The final render shrinks every picture by the resampling that keeps detail; a preview
    // drawn anew scales as the screen does. Each picture is made from the holder's model; a
    // preview takes the picture the model keeps of what its view showed instead when that serves.
    const bool highQuality = !isPreview;
    // The effects' lengths in pixels are the canvas's as shown: a picture larger than the canvas
    // has them as much longer, so that it shows what the canvas shows. A canvas not shown has no
    // width of its own (a window never shown keeps a small default), and drawn against it a
    // 6000-pixel render grew a shadow's radius a hundredfold: its lengths stay point for point.
    const bool shown = m_canvasView && m_canvasView->isVisible() && m_canvasView->width() > 0;
    const double pixelsPerPoint = shown ? size.width() / m_canvasView->width() : 1.0;
    for (const std::shared_ptr<LMHolderState> &model : m_models) {
        auto *placed = dynamic_cast<LMPlaceholderModel *>(model.get());
        if (!placed)
            continue;
        renderer->addSprite(isPreview ? LMHolderRenderer::previewSpriteForCanvas(*placed, size, pixelsPerPoint)
                                      : LMHolderRenderer::spriteForCanvas(*placed, size, highQuality, pixelsPerPoint));
    }
    platform::imaging::Image background;
    if (const std::shared_ptr<LMImageholderModel> canvas = canvasModel()) {
        const LMImageholderModel::ShownPicture *shown = pictures ? canvas->shownPictureForCanvas(size) : nullptr;
        if (!shown) {
            background = LMHolderRenderer::finalBackground(*canvas, size, highQuality, pixelsPerPoint);
        } else {
            pictures->setBackgroundPicture(shown->picture);
            background = LMHolderRenderer::pictureOfSize(shown->picture, size);
        }
    }
    if (background.isNull())
        background = platform::imaging::Image::fromColour(Qt::white).cropped(QRectF(QPointF(0, 0), size));
    // Read here, on the main thread: the render may run on the save thread.
    const double radius = LMPreferenceController::sharpenPixel();
    const double intensity = LMPreferenceController::sharpenIntensity();
    if (unblock)
        unblock();
    return [renderer, background, size, radius, intensity]() -> platform::imaging::Image {
        const platform::imaging::Image image = renderer->imageWithSize(size, background, false);
        if (image.isNull() || !(intensity > 0) || !(radius > 0))
            return image;
        const std::shared_ptr<platform::imaging::Filter> sharpen = platform::imaging::Filter::make(QStringLiteral("CIUnsharpMask"));
        if (!sharpen)
            return image;
        sharpen->setValue(QStringLiteral("inputImage"), QVariant::fromValue(image));
        sharpen->setValue(QStringLiteral("inputRadius"), radius);
        sharpen->setValue(QStringLiteral("inputIntensity"), intensity);
        return sharpen->outputImage();
    };
}
