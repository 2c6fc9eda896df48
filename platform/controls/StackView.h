#pragma once

#include "platform/appkit/View.h"

#include <QHash>
#include <QMarginsF>
#include <QPointer>
#include <QSet>

#include <vector>

namespace platform::controls {

// Lines its views up along one axis in three groups: the top (leading) group from the start,
// the bottom (trailing) group at the end, the centre group in the middle of the room between
// them. Each view takes its preferred length along the axis (its size hint, else its current
// length, within its minimum and maximum) and the stack's whole breadth across it, inside the
// edge insets; neighbours are `spacing` apart. Hidden views take no room.
//
// Insertions, removals and moves made with Change::Animated move the views to their new frames
// over the current animation group (AnimationContext); a view inserted so grows from nothing at
// its place. The stack's own size hint is what its views need; with a hugging priority of 750 or
// more in an orientation it does not grow beyond that in that orientation.
class StackView : public appkit::View {
    Q_OBJECT
    Q_PROPERTY(Qt::Orientation orientation READ orientation WRITE setOrientation)
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing)
public:
    enum class Gravity { Top = 1, Center = 2, Bottom = 3 };
    static constexpr Gravity Leading = Gravity::Top;
    static constexpr Gravity Trailing = Gravity::Bottom;
    enum class Change { Immediate, Animated };

    explicit StackView(QWidget *parent = nullptr);
    ~StackView() override;

    Qt::Orientation orientation() const { return m_orientation; }
    void setOrientation(Qt::Orientation orientation);
    double spacing() const { return m_spacing; }
    void setSpacing(double spacing);
    QMarginsF edgeInsets() const { return m_insets; }
    void setEdgeInsets(const QMarginsF &insets);
    // 0 to 1000, per orientation.
    double huggingPriority(Qt::Orientation orientation) const;
    void setHuggingPriority(double priority, Qt::Orientation orientation);

    // The views of one gravity, in order from the start of the axis.
    QList<QWidget *> views(Gravity gravity) const;
    int viewCount(Gravity gravity) const;
    // The view's place among the views of its gravity; -1 when it is not in the stack.
    int indexOf(const QWidget *view) const;
    // Every view, top group first.
    QList<QWidget *> arrangedViews() const;
    // Inserts at an index among the gravity's views (clamped to 0…count); a view already in the
    // stack is moved there.
    void insertView(QWidget *view, int index, Gravity gravity, Change change = Change::Immediate);
    void addView(QWidget *view, Gravity gravity, Change change = Change::Immediate);
    // The view leaves the stack and its parent; nothing happens when it is not in the stack.
    void removeView(QWidget *view, Change change = Change::Immediate);
    // Replaces the gravity's views (the old ones leave the stack and their parent).
    void setViews(const QList<QWidget *> &views, Gravity gravity);
    std::optional<Gravity> gravityOf(const QWidget *view) const;

    // The frame each arranged view is given now (hidden views are left out).
    QHash<QWidget *, QRectF> arrangedFrames() const;
    void layoutViews(Change change = Change::Immediate);
    // Lays out what changed since the last layout. In a long list (see below) whose views only
    // grew, shrank, showed or hid since, that is the views from the first of those onward: the
    // ones before keep their frames, and only the changed ones are asked their length. Otherwise
    // it lays out every view.
    void layoutChangedViews(Change change = Change::Immediate);

    // For long lists inside a scroll view: only views in or near the visible part of the clip
    // view are shown in the widget tree (as children of the stack); the others stay arranged,
    // keep their frames and come back as they scroll into sight. A view enters the tree when it
    // first comes near sight and is hidden in it, not taken out, when it leaves. Changes are then
    // laid out once per pass of the event loop instead of at each call. Without an enclosing clip
    // view, and by default, every view is a child of the stack.
    bool detachesViewsOutOfSight() const { return m_detachesOutOfSight; }
    void setDetachesViewsOutOfSight(bool detaches);
    // Whether a view of the stack is shown in the widget tree now.
    bool isAttached(const QWidget *view) const
    {
        return view && view->parentWidget() == this && !m_detached.contains(view);
    }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }
    // Views placed inside the stack in an interface file join it, in their order, in the gravity
    // named by their dynamic property "gravity" (1, 2 or 3; the top group without one).
    void awakeFromNib() override;

protected:
    // A stack draws only its views.
    bool drawsOwnContent() const override { return false; }
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The views of one gravity in order. Removing a view leaves a hole (a null entry) that is
    // swept out once holes are many, so that emptying a long list view by view stays linear.
    struct Group {
        std::vector<QPointer<QWidget>> views;
        int holes = 0;
    };
    Group &group(Gravity gravity) { return m_groups[int(gravity) - 1]; }
    const Group &group(Gravity gravity) const { return m_groups[int(gravity) - 1]; }
    double preferredLength(const QWidget *view) const;
    void adopt(QWidget *view);
    void release(QWidget *view);
    // Leaves the view's hole in its group and forgets it.
    void takeOut(QWidget *view, Gravity gravity);
    void prune(Group &group);
    void prune();
    // Something changed that needs a layout; with a view, only that view's length may have.
    void changed(Change change, QWidget *changedView = nullptr);
    // The view takes its frame: at once, over the animation, or, out of sight, kept for its return.
    void placeView(QWidget *view, const QRectF &frame, Change change);
    // Lays out the views from the first that changed onward; false when it cannot.
    bool layoutFromChangedViews(Change change);
    // Hidden by its owner, not because the stack took it out of the tree.
    bool isHiddenByOwner(const QWidget *view) const;
    // The part of the stack worth having in the tree, or none when every view belongs there.
    std::optional<QRectF> sightRect() const;
    // Whether the view's length is still the one the last layout gave it.
    bool keepsItsLength(const QWidget *view) const;
    bool defersLayout() const { return m_detachesOutOfSight && sightRect().has_value(); }
    struct PlacedFrame {
        QPointer<QWidget> view;
        QRectF frame;
        double reach;  // the farthest end along the stack of this frame and those before it
    };
    // In order along the stack.
    std::vector<PlacedFrame> placedFrames(const QHash<QWidget *, QRectF> &frames) const;
    enum class Pass { Whole, Scroll };
    // Puts the views in sight into the tree and the others out of it. A scroll pass looks only at
    // the frames that reach into sight and at the views the last pass put in: every other view
    // is out of the tree already.
    void placeInSight(const std::vector<PlacedFrame> &frames, Pass pass);
    void attach(QWidget *view);
    void detach(QWidget *view);

    Qt::Orientation m_orientation = Qt::Vertical;
    double m_spacing = 8;
    QMarginsF m_insets;
    double m_hugging[2] = {250, 250};
    Group m_groups[3];
    QHash<const QObject *, Gravity> m_gravities;  // every view in the stack
    QSet<const QObject *> m_unplaced;  // inserted with animation, not yet given a frame
    bool m_detachesOutOfSight = false;
    bool m_layoutPending = false;
    bool m_pendingAnimated = false;
    double m_pendingDuration = 0;
    QSet<const QObject *> m_detached;  // views of the stack it hid, or keeps out of the tree until first in sight
    std::vector<PlacedFrame> m_laidOutFrames;  // the last layout's, for scrolling
    std::vector<QPointer<QWidget>> m_placedInSight;  // put in the tree by the last pass
    // Where each view of the last layout has its frame in m_laidOutFrames.
    QHash<const QWidget *, std::size_t> m_laidOutPlaces;
    // Views that grew, shrank, showed or hid since the last layout; anything else changed since
    // (views added, removed or moved, the stack's size or settings) makes it lay out every view.
    QSet<const QWidget *> m_changedViews;
    bool m_onlyViewsChanged = false;
    bool m_arranging = false;  // adopting or releasing a view: its show and hide are ours
};

}  // namespace platform::controls
