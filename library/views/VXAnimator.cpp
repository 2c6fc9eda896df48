/*
 * Covers a change of layers with snapshots and animates those from the start state to the end
 * state. Start layers are recorded first, then animateWithEndStateBlock() is called; end layers
 * must be recorded by the time animateToEnd() runs, and are paired with start groups by order of
 * recording. coverAndChange(), animateToEnd() and finish() each run in a later turn of the event
 * loop. They show the snapshots and run the end block, animate the snapshots, then remove them.
 */
#include "library/views/VXAnimator.h"

#include "library/views/LayerCopiesAndHitTests.h"
#include "platform/animation/Layer.h"
#include "platform/animation/LayerRenderer.h"
#include "platform/animation/Transaction.h"
#include "platform/appkit/View.h"
#include "platform/controls/SlowMotion.h"

#include <QTimer>

using platform::animation::Layer;
using platform::animation::Transaction;

VXAnimator::VXAnimator(QObject *parent) : QObject(parent) {}

VXAnimator::~VXAnimator()
{
    // Gives the window its size limits back if the animator is destroyed in the middle of a
    // transition.
    holdWindowSize(false);
    delete m_animationView.data();
}

platform::appkit::View *VXAnimator::animationView() const { return m_animationView; }

// Makes the snapshots look like the given layers. Called without animation it sets the start
// state; called inside a timed transaction, the same assignments become the movement to the end
// state.
void VXAnimator::setupLayers(const LayerList &snapshots, const LayerList &layers, Layer &base,
                             platform::appkit::View *view)
{
    if (layers.empty() || !view || !m_topView)
        return;
    // The base stands in for the superlayer, which lets the snapshots take over positions and
    // transforms unchanged. Only the first layer's superlayer is looked at, so all layers of a
    // group should share it.
    if (const Layer *superlayer = layers.front()->superlayer()) {
        base.setAnchorPoint(superlayer->anchorPoint());
        const QRectF inView = superlayer->convertRectTo(superlayer->bounds(), &view->layer());
        // Shifts the rectangle by the view's origin in m_topView: x 10 in a view standing at 200
        // becomes 210. mapTo() needs m_topView to be an ancestor of the view.
        base.setFrame(inView.translated(view->mapTo(m_topView, QPoint())));
        base.setSublayerTransform(superlayer->sublayerTransform());
    }
    for (size_t j = 0; j < std::min(snapshots.size(), layers.size()); ++j) {
        Layer &snapshot = *snapshots[j];
        Layer &layer = *layers[j];
        // A layer without area is not rendered, so its snapshot keeps the image it already has
        // while it shrinks.
        if (layer.bounds().width() > 0 && layer.bounds().height() > 0)
            snapshot.setContents(platform::animation::LayerRenderer::renderToImage(layer, layer.contentsScale()));
        snapshot.setAnchorPoint(layer.anchorPoint());
        snapshot.setBounds(layer.bounds());
        snapshot.setPosition(layer.position());
        snapshot.setZPosition(layer.zPosition());
        snapshot.setTransform(layer.transform());
        snapshot.setContentsRect(layer.contentsRect());
        snapshot.setOpacity(layer.opacity());
        snapshot.setCornerRadius(layer.cornerRadius());
        snapshot.setBorderColor(layer.borderColor());
        snapshot.setBorderWidth(layer.borderWidth());
        snapshot.setShadowColor(layer.shadowColor());
        snapshot.setShadowOffset(layer.shadowOffset());
        snapshot.setShadowOpacity(layer.shadowOpacity());
        snapshot.setShadowRadius(layer.shadowRadius());
        snapshot.setContentsScale(layer.contentsScale());
    }
}

void VXAnimator::recordStartLayers(const LayerList &layers, platform::appkit::View *view)
{
    if (layers.empty() || !view)
        return;
    // The first recorded group creates the animation view and later groups share it. It fills
    // m_topView from the origin, so positions in m_topView hold in it as well.
    if (!m_animationView) {
        if (!m_topView)
            m_topView = view->window();
        m_animationView = new platform::appkit::View(m_topView);
        m_animationView->setGeometry(QRect(QPoint(), m_topView->size()));
        m_animationView->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_animationView->show();
        m_animationView->raise();
    }
    auto base = std::make_shared<Layer>();
    // The snapshots stay invisible until coverAndChange() shows them.
    base->setOpacity(0);
    LayerList snapshots;
    for (size_t j = 0; j < layers.size(); ++j) {
        snapshots.push_back(std::make_shared<Layer>());
        base->addSublayer(snapshots.back());
    }
    m_layerGroups.push_back(snapshots);
    m_baseLayers.push_back(base);
    QVXExtension::withoutAnimation([&] {
        m_animationView->layer().addSublayer(base);
        setupLayers(snapshots, layers, *base, view);
    });
}

void VXAnimator::recordEndLayers(const LayerList &layers, platform::appkit::View *view)
{
    if (layers.empty())
        return;
    // Both lists grow together, so one index finds a group and its view in animateToEnd().
    m_endLayerGroups.push_back(layers);
    m_endViews.push_back(view);
}

void VXAnimator::animateWithEndStateBlock(std::function<void()> endState, std::function<void()> completion)
{
    m_endBlock = std::move(endState);
    m_completionBlock = std::move(completion);
    // This takes effect only if recordStartLayers() has already created the animation view.
    holdWindowSize(true);
    QTimer::singleShot(0, this, [this] { coverAndChange(); });
}

void VXAnimator::coverAndChange()
{
    QVXExtension::withoutAnimation([&] {
        for (const auto &base : m_baseLayers)
            base->setOpacity(1);
        for (const auto &layer : m_hideLayers)
            layer->setOpacity(0);
    });
    // Runs once the snapshots are showing, so they cover the change, and before animateToEnd()
    // reads the end layers.
    if (m_endBlock)
        m_endBlock();
    QTimer::singleShot(0, this, [this] { animateToEnd(); });
}

void VXAnimator::animateToEnd()
{
    Transaction::begin();
    Transaction::setAnimationDuration(platform::controls::SlowMotion::duration(1, 10));
    // The animator may be destroyed while the animation runs, so the block holds a guarded pointer
    // and checks it. The zero timer moves finish(), which deletes the animation view, out of the
    // transaction's own callback.
    QPointer<VXAnimator> self(this);
    Transaction::setCompletionBlock([self] {
        if (self)
            QTimer::singleShot(0, self, [self] { self->finish(); });
    });
    // Groups beyond either list have no counterpart and stay as they are.
    const size_t groups = std::min({m_endLayerGroups.size(), m_layerGroups.size(), m_baseLayers.size()});
    for (size_t i = 0; i < groups; ++i)
        setupLayers(m_layerGroups[i], m_endLayerGroups[i], *m_baseLayers[i], m_endViews[i]);
    Transaction::commit();
}

void VXAnimator::finish()
{
    holdWindowSize(false);
    // The hidden layers are shown again before the snapshots go, so there is no moment with
    // neither. The completion block runs last, after the window's limits are restored and the
    // animation view is deleted.
    QVXExtension::withoutAnimation([&] {
        for (const auto &layer : m_hideLayers)
            layer->setOpacity(1);
    });
    delete m_animationView.data();
    m_baseLayers.clear();
    m_layerGroups.clear();
    if (m_completionBlock)
        m_completionBlock();
}

void VXAnimator::holdWindowSize(bool hold)
{
    // The window's own handlers stay in place: only its size limits are pinned and given back.
    if (hold && m_animationView && !m_heldWindow) {
        m_heldWindow = m_animationView->window();
        m_savedMinimum = m_heldWindow->minimumSize();
        m_savedMaximum = m_heldWindow->maximumSize();
        // setFixedSize() overwrites both the minimum and the maximum, which is why both are saved
        // first.
        m_heldWindow->setFixedSize(m_heldWindow->size());
    } else if (!hold && m_heldWindow) {
        m_heldWindow->setMinimumSize(m_savedMinimum);
        m_heldWindow->setMaximumSize(m_savedMaximum);
        m_heldWindow = nullptr;
    }
}
