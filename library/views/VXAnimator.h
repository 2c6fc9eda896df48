#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>

#include <functional>
#include <memory>
#include <vector>

namespace platform::animation {
class Layer;
}
namespace platform::appkit {
class View;
}

// Animates a change of interface state that rebuilds views: snapshots of the views' layers are
// taken before the change, the caller makes the change and records the layers of the end state,
// and the snapshots move from the first state to the second over the real views (hidden
// meanwhile) in one second (ten while slow motion is asked for). Used once.
//
// Groups are matched by index: the i-th recorded end group ends the i-th start group, and within
// a group the j-th end layer ends the j-th start layer. An end group or layer without a start
// counterpart is left out. The window keeps its size while the animation runs.
class VXAnimator : public QObject {
    Q_OBJECT
public:
    using LayerList = std::vector<std::shared_ptr<platform::animation::Layer>>;

    explicit VXAnimator(QObject *parent = nullptr);
    ~VXAnimator() override;

    // The view the animation is shown in; by default the first recorded view's window.
    QWidget *topView() const { return m_topView; }
    void setTopView(QWidget *view) { m_topView = view; }
    // Real layers made transparent while the animation runs.
    void setHideLayers(const LayerList &layers) { m_hideLayers = layers; }

    // Snapshots the layers as they are now; an empty list records nothing.
    void recordStartLayers(const LayerList &layers, platform::appkit::View *view);
    // Inside the end-state block: the layers of the end state, group by group.
    void recordEndLayers(const LayerList &layers, platform::appkit::View *view);
    // Runs the sequence on the following passes of the event loop; the completion runs once the
    // snapshots are gone.
    void animateWithEndStateBlock(std::function<void()> endState, std::function<void()> completion);

    // The view laid over the top view that holds the snapshots (null before recording and after).
    platform::appkit::View *animationView() const;
    const std::vector<LayerList> &layerGroups() const { return m_layerGroups; }

private:
    void setupLayers(const LayerList &snapshots, const LayerList &layers, platform::animation::Layer &base,
                     platform::appkit::View *view);
    void coverAndChange();
    void animateToEnd();
    void finish();
    void holdWindowSize(bool hold);

    std::vector<LayerList> m_layerGroups;
    LayerList m_baseLayers;
    std::vector<LayerList> m_endLayerGroups;
    std::vector<QPointer<platform::appkit::View>> m_endViews;
    LayerList m_hideLayers;
    QPointer<platform::appkit::View> m_animationView;
    QPointer<QWidget> m_topView;
    QPointer<QWidget> m_heldWindow;
    QSize m_savedMinimum;
    QSize m_savedMaximum;
    std::function<void()> m_endBlock;
    std::function<void()> m_completionBlock;
};
