// The theme while it loads: the package's preview with a spinner over the canvas until the
// canvas and the holders show their own pictures, which their render queues make off the main
// thread.
#include "application/windows/LMThemeController.h"

#include "application/holders/LMCanvasView.h"
#include "application/scene/LMTextureRenderer.h"
#include "application/windows/LMLoadingView.h"

#include "library/foundation/VXBundleManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Timer.h"

namespace {

// How often the loading view looks whether the pictures have arrived.
constexpr double loadingCheckInterval = 1.0 / 30;

bool showsItsPicture(const LMBasicImageholderView *holder)
{
    return !holder->isLoadingImage() && holder->showsFinalPicture() && !holder->renderer().isBusy();
}

}  // namespace

LMLoadingView *LMThemeController::loadingView() const
{
    return m_loadingView;
}

bool LMThemeController::holdersShowTheirPictures() const
{
    // The canvas's picture is there once read and rendered; it sharpens to the screen afterwards
    // as a holder does, without the preview standing in for it meanwhile.
    if (m_canvasView && (m_canvasView->isLoadingImage() || m_canvasView->renderer().isBusy()))
        return false;
    for (const std::shared_ptr<LMHolder> &holder : m_holders)
        if (const auto *picture = dynamic_cast<const LMBasicImageholderView *>(holder.get()); picture && !showsItsPicture(picture))
            return false;
    return true;
}

void LMThemeController::showLoadingView()
{
    if (m_loadingView)
        m_loadingView->finish();
    if (!m_canvasView || holdersShowTheirPictures())
        return;
    const platform::foundation::Bundle package(m_loadBundle);
    m_loadingView = new LMLoadingView(m_canvasView, VXBundleManager::previewForBundle(&package));
    if (!m_loadingWatch || !m_loadingWatch->isValid())
        m_loadingWatch = platform::foundation::Timer::schedule(
            loadingCheckInterval, true, [this](platform::foundation::Timer &) { finishLoadingViewWhenReady(); }, this);
}

void LMThemeController::finishLoadingViewWhenReady()
{
    if (m_loadingView && !holdersShowTheirPictures())
        return;
    if (m_loadingView)
        m_loadingView->finish();
    if (m_loadingWatch)
        m_loadingWatch->invalidate();
    m_loadingWatch.reset();
}
