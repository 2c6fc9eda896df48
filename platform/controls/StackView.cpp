#include "platform/controls/StackView.h"

#include "platform/controls/AnimationContext.h"
#include "platform/controls/Animator.h"

#include "platform/controls/ClipView.h"

#include <QEvent>
#include <QScopedValueRollback>

#include <algorithm>
#include <limits>
#include <utility>

namespace platform::controls {

namespace {

constexpr StackView::Gravity allGravities[] = {StackView::Gravity::Top, StackView::Gravity::Center,
                                               StackView::Gravity::Bottom};

}  // namespace

StackView::StackView(QWidget *parent)
    : View(parent)
{
}

StackView::~StackView()
{
    // The views die with the stack's widget only after its own members are gone.
    for (auto it = m_gravities.cbegin(); it != m_gravities.cend(); ++it)
        disconnect(it.key(), &QObject::destroyed, this, nullptr);
    // Views never in sight are out of the widget tree but still the stack's: they go with it, as
    // the views in its tree go with its widget.
    const auto detached = std::exchange(m_detached, {});
    for (const QObject *view : detached)
        delete view;
}

void StackView::setOrientation(Qt::Orientation orientation)
{
    m_orientation = orientation;
    changed(Change::Immediate);
}

void StackView::setSpacing(double spacing)
{
    m_spacing = spacing;
    changed(Change::Immediate);
}

void StackView::setEdgeInsets(const QMarginsF &insets)
{
    m_insets = insets;
    changed(Change::Immediate);
}

double StackView::huggingPriority(Qt::Orientation orientation) const
{
    return m_hugging[orientation == Qt::Horizontal ? 0 : 1];
}

void StackView::setHuggingPriority(double priority, Qt::Orientation orientation)
{
    m_hugging[orientation == Qt::Horizontal ? 0 : 1] = qBound(0.0, priority, 1000.0);
    QSizePolicy policy = sizePolicy();
    const auto kind = priority >= 750 ? QSizePolicy::Maximum : QSizePolicy::Preferred;
    if (orientation == Qt::Horizontal)
        policy.setHorizontalPolicy(kind);
    else
        policy.setVerticalPolicy(kind);
    setSizePolicy(policy);
}

QList<QWidget *> StackView::views(Gravity gravity) const
{
    const Group &views = group(gravity);
    QList<QWidget *> result;
    result.reserve(qsizetype(views.views.size()) - views.holes);
    for (const QPointer<QWidget> &view : views.views) {
        if (view)
            result.append(view);
    }
    return result;
}

int StackView::viewCount(Gravity gravity) const
{
    const Group &views = group(gravity);
    return int(views.views.size()) - views.holes;
}

int StackView::indexOf(const QWidget *view) const
{
    const std::optional<Gravity> gravity = gravityOf(view);
    if (!gravity)
        return -1;
    int index = 0;
    for (const QPointer<QWidget> &each : group(*gravity).views) {
        if (each == view)
            return index;
        if (each)
            ++index;
    }
    return -1;
}

QList<QWidget *> StackView::arrangedViews() const
{
    QList<QWidget *> result;
    for (Gravity gravity : allGravities)
        result += views(gravity);
    return result;
}

std::optional<StackView::Gravity> StackView::gravityOf(const QWidget *view) const
{
    const auto found = m_gravities.constFind(view);
    if (found == m_gravities.constEnd())
        return std::nullopt;
    return *found;
}

void StackView::insertView(QWidget *view, int index, Gravity gravity, Change change)
{
    if (!view || view == this)
        return;
    const std::optional<Gravity> current = gravityOf(view);
    if (current)
        takeOut(view, *current);
    Group &target = group(gravity);
    const int count = viewCount(gravity);
    if (index < count) {
        // Holes would put the index-th view elsewhere; appending, the common case, needs no sweep.
        prune(target);
        target.views.insert(target.views.begin() + std::max(0, index), view);
    } else {
        target.views.push_back(view);
    }
    m_gravities.insert(view, gravity);
    if (!current) {
        // A view deleted while in the stack leaves a hole and is forgotten at once, so that a new
        // widget made at its address is not taken for it.
        connect(view, &QObject::destroyed, this, [this](QObject *gone) {
            if (const auto found = m_gravities.constFind(gone); found != m_gravities.constEnd()) {
                ++group(*found).holes;
                m_gravities.erase(found);
                m_unplaced.remove(gone);
                m_detached.remove(gone);
            }
        });
        adopt(view);
        if (change == Change::Animated)
            m_unplaced.insert(view);
    }
    changed(change);
}

void StackView::addView(QWidget *view, Gravity gravity, Change change)
{
    insertView(view, viewCount(gravity), gravity, change);
}

void StackView::removeView(QWidget *view, Change change)
{
    const std::optional<Gravity> gravity = gravityOf(view);
    if (!gravity)
        return;
    takeOut(view, *gravity);
    disconnect(view, &QObject::destroyed, this, nullptr);
    Group &from = group(*gravity);
    if (from.holes > 32 && std::size_t(from.holes) * 2 > from.views.size())
        prune(from);
    release(view);
    changed(change);
}

void StackView::takeOut(QWidget *view, Gravity gravity)
{
    Group &from = group(gravity);
    const auto at = std::find(from.views.begin(), from.views.end(), view);
    if (at != from.views.end()) {
        *at = nullptr;
        ++from.holes;
    }
    m_gravities.remove(view);
}

void StackView::setViews(const QList<QWidget *> &newViews, Gravity gravity)
{
    for (QWidget *old : views(gravity)) {
        if (!newViews.contains(old)) {
            takeOut(old, gravity);
            disconnect(old, &QObject::destroyed, this, nullptr);
            release(old);
        }
    }
    for (QWidget *view : newViews)
        insertView(view, viewCount(gravity), gravity, Change::Immediate);
    changed(Change::Immediate);
}

void StackView::adopt(QWidget *view)
{
    const QScopedValueRollback<bool> arranging(m_arranging, true);
    const bool hiddenByOwner = view->isHidden() && view->testAttribute(Qt::WA_WState_ExplicitShowHide);
    if (defersLayout() && !hiddenByOwner) {
        // Enters the tree only once the layout finds it in sight.
        if (view->parentWidget())
            view->setParent(nullptr);
        m_detached.insert(view);
        view->installEventFilter(this);
        return;
    }
    if (view->parentWidget() != this)
        view->setParent(this);
    view->installEventFilter(this);
    // Shown unless its owner hid it explicitly.
    if (!view->isHidden() || !view->testAttribute(Qt::WA_WState_ExplicitShowHide))
        view->show();
}

void StackView::release(QWidget *view)
{
    const QScopedValueRollback<bool> arranging(m_arranging, true);
    view->removeEventFilter(this);
    m_unplaced.remove(view);
    m_detached.remove(view);
    // Its entry in the last layout's frames stays until the next layout; placing views in sight
    // passes over views no longer in the stack.
    m_laidOutPlaces.remove(view);
    if (view->parentWidget() == this)
        view->setParent(nullptr);
}

void StackView::prune(Group &views)
{
    if (views.holes == 0)
        return;
    // Also drops a view whose deletion is under way but whose guard has not been cleared yet.
    std::erase_if(views.views, [this](const QPointer<QWidget> &view) { return !view || !m_gravities.contains(view.data()); });
    views.holes = 0;
}

void StackView::prune()
{
    for (Group &views : m_groups)
        prune(views);
}

double StackView::preferredLength(const QWidget *view) const
{
    const bool vertical = m_orientation == Qt::Vertical;
    const QSize hint = view->sizeHint();
    double length = vertical ? hint.height() : hint.width();
    if (length < 0) {
        // Its own length, also while an animation is still changing it.
        const QRectF frame = Animator::targetFrame(view);
        length = vertical ? frame.height() : frame.width();
    }
    const double minimum = vertical ? view->minimumHeight() : view->minimumWidth();
    const double maximum = vertical ? view->maximumHeight() : view->maximumWidth();
    return qBound(minimum, length, maximum);
}

QHash<QWidget *, QRectF> StackView::arrangedFrames() const
{
    const bool vertical = m_orientation == Qt::Vertical;
    const double start = vertical ? m_insets.top() : m_insets.left();
    const double end = vertical ? height() - m_insets.bottom() : width() - m_insets.right();
    const double crossStart = vertical ? m_insets.left() : m_insets.top();
    const double crossLength = std::max(0.0, (vertical ? width() - m_insets.right() : height() - m_insets.bottom()) - crossStart);

    struct Group {
        QList<QWidget *> views;
        std::vector<double> lengths;
        double length = 0;
    };
    Group groups[3];
    for (int g = 0; g < 3; ++g) {
        for (QWidget *view : views(allGravities[g])) {
            if (isHiddenByOwner(view))
                continue;
            if (!groups[g].views.isEmpty())
                groups[g].length += m_spacing;
            groups[g].views.append(view);
            groups[g].lengths.push_back(preferredLength(view));
            groups[g].length += groups[g].lengths.back();
        }
    }
    const auto gap = [&](const Group &a) { return a.views.isEmpty() ? 0.0 : a.length + m_spacing; };
    double positions[3];
    positions[0] = start;
    positions[2] = std::max(end - groups[2].length, start + gap(groups[0]) + gap(groups[1]));
    const double centreLow = start + gap(groups[0]);
    const double centreHigh = positions[2] - (groups[2].views.isEmpty() ? 0.0 : m_spacing) - groups[1].length;
    positions[1] = std::max(centreLow, std::min(start + (end - start - groups[1].length) / 2, centreHigh));

    QHash<QWidget *, QRectF> frames;
    for (int g = 0; g < 3; ++g) {
        double position = positions[g];
        for (qsizetype i = 0; i < groups[g].views.size(); ++i) {
            QWidget *view = groups[g].views[i];
            const double length = groups[g].lengths[i];
            frames.insert(view, vertical ? QRectF(crossStart, position, crossLength, length)
                                         : QRectF(position, crossStart, length, crossLength));
            position += length + m_spacing;
        }
    }
    return frames;
}

void StackView::layoutViews(Change change)
{
    prune();
    const QHash<QWidget *, QRectF> frames = arrangedFrames();
    m_changedViews.clear();
    m_onlyViewsChanged = m_detachesOutOfSight;
    if (m_detachesOutOfSight) {
        m_laidOutFrames = placedFrames(frames);
        m_laidOutPlaces.clear();
        for (std::size_t place = 0; place < m_laidOutFrames.size(); ++place)
            m_laidOutPlaces.insert(m_laidOutFrames[place].view.data(), place);
        placeInSight(m_laidOutFrames, Pass::Whole);
    }
    for (auto it = frames.cbegin(); it != frames.cend(); ++it)
        placeView(it.key(), it.value(), change);
    m_unplaced.clear();
}

void StackView::placeView(QWidget *view, const QRectF &frame, Change change)
{
    // Out of sight there is no animation to watch, and its place is ready when it comes back.
    if (m_detached.contains(view)) {
        m_unplaced.remove(view);
        change = Change::Immediate;
    }
    if (change == Change::Immediate) {
        if (Animator::isAnimating(view)) {
            // Ends the running move here, or it would carry the view back to its old target.
            AnimationContext::runAnimationGroup([&](AnimationContext &group) {
                group.setDuration(0);
                Animator(view).setFrame(frame);
            });
        } else {
            view->setGeometry(frame.toRect());
        }
        return;
    }
    if (m_unplaced.contains(view)) {
        // Grows from nothing at its own place.
        const bool vertical = m_orientation == Qt::Vertical;
        view->setGeometry(vertical ? QRectF(frame.x(), frame.y(), frame.width(), 0).toRect()
                                   : QRectF(frame.x(), frame.y(), 0, frame.height()).toRect());
    }
    Animator(view).setFrame(frame);
}

void StackView::layoutChangedViews(Change change)
{
    if (!layoutFromChangedViews(change))
        layoutViews(change);
}

bool StackView::layoutFromChangedViews(Change change)
{
    // One group of views, all placed, and nothing else changed: its frames follow its views' order.
    const Gravity gravity = viewCount(Gravity::Center) > 0 ? Gravity::Center : Gravity::Top;
    if (!m_onlyViewsChanged || !defersLayout() || !m_unplaced.isEmpty() || viewCount(Gravity::Bottom) > 0
        || (gravity == Gravity::Center && viewCount(Gravity::Top) > 0) || group(gravity).holes > 0)
        return false;
    const std::vector<QPointer<QWidget>> &views = group(gravity).views;
    const QSet<const QWidget *> changedViews = std::exchange(m_changedViews, {});
    std::size_t first = 0;
    while (first < views.size() && !changedViews.contains(views[first].data()))
        ++first;
    if (first == views.size())
        return true;

    const bool vertical = m_orientation == Qt::Vertical;
    const auto startOf = [vertical](const QRectF &frame) { return vertical ? frame.top() : frame.left(); };
    const auto lengthOf = [vertical](const QRectF &frame) { return vertical ? frame.height() : frame.width(); };
    const double start = vertical ? m_insets.top() : m_insets.left();
    const double end = vertical ? height() - m_insets.bottom() : width() - m_insets.right();
    // The frames up to the last view before the first changed one stay.
    std::size_t kept = 0;
    double position = start;
    for (std::size_t i = first; i-- > 0;) {
        if (const auto place = m_laidOutPlaces.constFind(views[i].data()); place != m_laidOutPlaces.constEnd()) {
            kept = *place + 1;
            const QRectF &frame = m_laidOutFrames[*place].frame;
            position = startOf(frame) + lengthOf(frame) + m_spacing;
            break;
        }
    }
    const double crossStart = vertical ? m_insets.left() : m_insets.top();
    const double crossLength = std::max(0.0, (vertical ? width() - m_insets.right() : height() - m_insets.bottom()) - crossStart);
    double reach = kept > 0 ? m_laidOutFrames[kept - 1].reach : -std::numeric_limits<double>::infinity();
    std::vector<PlacedFrame> after;
    std::vector<std::pair<QWidget *, QRectF>> moved;
    for (std::size_t i = first; i < views.size(); ++i) {
        QWidget *view = views[i].data();
        if (isHiddenByOwner(view))
            continue;
        // Views after the changed ones keep their lengths; a view the last layout left out (hidden
        // then) or one that changed is asked.
        const auto place = m_laidOutPlaces.constFind(view);
        const QRectF *old = place != m_laidOutPlaces.constEnd() ? &m_laidOutFrames[*place].frame : nullptr;
        const double length = !old || changedViews.contains(view) ? preferredLength(view) : lengthOf(*old);
        const QRectF frame = vertical ? QRectF(crossStart, position, crossLength, length)
                                      : QRectF(position, crossStart, length, crossLength);
        position += length + m_spacing;
        reach = std::max(reach, startOf(frame) + length);
        after.push_back({view, frame, reach});
        if (!old || *old != frame)
            moved.emplace_back(view, frame);
    }
    // A centred group keeps its start only while it fills the stack, before and after.
    if (gravity == Gravity::Center) {
        const double groupStart = m_laidOutFrames.empty() ? start : startOf(m_laidOutFrames.front().frame);
        const double groupEnd = after.empty() ? position - m_spacing : startOf(after.back().frame) + lengthOf(after.back().frame);
        const double lastEnd = m_laidOutFrames.empty() ? start : m_laidOutFrames.back().reach;
        if (!qFuzzyCompare(groupStart + 1, start + 1) || groupEnd < end || lastEnd < end)
            return false;
    }

    for (std::size_t place = kept; place < m_laidOutFrames.size(); ++place)
        m_laidOutPlaces.remove(m_laidOutFrames[place].view.data());
    m_laidOutFrames.resize(kept);
    for (PlacedFrame &placed : after) {
        m_laidOutPlaces.insert(placed.view.data(), m_laidOutFrames.size());
        m_laidOutFrames.push_back(std::move(placed));
    }
    placeInSight(m_laidOutFrames, Pass::Scroll);
    for (const auto &[view, frame] : moved)
        placeView(view, frame, change);
    return true;
}

void StackView::changed(Change change, QWidget *changedView)
{
    if (changedView)
        m_changedViews.insert(changedView);
    else
        m_onlyViewsChanged = false;
    if (!defersLayout()) {
        layoutViews(change);
        updateGeometry();
        return;
    }
    // Many changes in a row (a long list filled or emptied) make one layout.
    if (change == Change::Animated && !m_pendingAnimated) {
        m_pendingAnimated = true;
        m_pendingDuration = AnimationContext::current().duration();
    }
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QMetaObject::invokeMethod(this, [this] {
        m_layoutPending = false;
        const bool animated = std::exchange(m_pendingAnimated, false);
        AnimationContext::runAnimationGroup([&](AnimationContext &group) {
            group.setDuration(m_pendingDuration);
            layoutChangedViews(animated ? Change::Animated : Change::Immediate);
        });
        updateGeometry();
    }, Qt::QueuedConnection);
}

void StackView::setDetachesViewsOutOfSight(bool detaches)
{
    m_detachesOutOfSight = detaches;
    if (!detaches) {
        const auto detached = m_detached;
        for (const QObject *view : detached)
            attach(static_cast<QWidget *>(const_cast<QObject *>(view)));
    }
    changed(Change::Immediate);
}

bool StackView::isHiddenByOwner(const QWidget *view) const
{
    return view->isHidden() && !m_detached.contains(view);
}

std::optional<QRectF> StackView::sightRect() const
{
    if (!m_detachesOutOfSight)
        return std::nullopt;
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto *clip = qobject_cast<ClipView *>(ancestor)) {
            const QRectF visible(mapFrom(clip, QPoint(0, 0)), QSizeF(clip->size()));
            // A screenful above and below, so that short scrolls find their views in place.
            return visible.adjusted(-visible.width(), -visible.height(), visible.width(), visible.height());
        }
    }
    return std::nullopt;
}

void StackView::attach(QWidget *view)
{
    const QScopedValueRollback<bool> arranging(m_arranging, true);
    if (view->parentWidget() != this)
        view->setParent(this);
    if (m_detached.remove(view))
        view->show();
}

void StackView::detach(QWidget *view)
{
    if (view->parentWidget() != this || view->isHidden())
        return;
    const QScopedValueRollback<bool> arranging(m_arranging, true);
    m_detached.insert(view);
    // Hidden where it is: a widget taken out of the window makes Qt walk the window's whole focus
    // chain. The focus leaves with it, as it would leave a widget taken out, instead of moving on.
    if (QWidget *focus = view->focusWidget())
        focus->clearFocus();
    view->hide();
    // Hidden by the stack, not by its owner: a view removed from the stack later keeps no mark of it.
    view->setAttribute(Qt::WA_WState_ExplicitShowHide, false);
}

std::vector<StackView::PlacedFrame> StackView::placedFrames(const QHash<QWidget *, QRectF> &frames) const
{
    const bool vertical = m_orientation == Qt::Vertical;
    std::vector<PlacedFrame> placed;
    placed.reserve(frames.size());
    for (auto it = frames.cbegin(); it != frames.cend(); ++it)
        placed.push_back({it.key(), it.value(), 0});
    const auto start = [vertical](const QRectF &frame) { return vertical ? frame.top() : frame.left(); };
    std::sort(placed.begin(), placed.end(),
              [&](const PlacedFrame &a, const PlacedFrame &b) { return start(a.frame) < start(b.frame); });
    double reach = -std::numeric_limits<double>::infinity();
    for (PlacedFrame &frame : placed) {
        reach = std::max(reach, vertical ? frame.frame.bottom() : frame.frame.right());
        frame.reach = reach;
    }
    return placed;
}

void StackView::placeInSight(const std::vector<PlacedFrame> &frames, Pass pass)
{
    const std::optional<QRectF> sight = sightRect();
    auto first = frames.begin(), last = frames.end();
    if (sight && pass == Pass::Scroll) {
        const bool vertical = m_orientation == Qt::Vertical;
        const double sightStart = vertical ? sight->top() : sight->left();
        const double sightEnd = vertical ? sight->bottom() : sight->right();
        first = std::partition_point(frames.begin(), frames.end(),
                                     [&](const PlacedFrame &placed) { return placed.reach <= sightStart; });
        last = std::partition_point(first, frames.end(), [&](const PlacedFrame &placed) {
            return (vertical ? placed.frame.top() : placed.frame.left()) < sightEnd;
        });
    }
    QSet<const QWidget *> inSight;
    std::vector<QPointer<QWidget>> placedInSight;
    std::vector<QWidget *> changedAway;
    for (auto placed = first; placed != last; ++placed) {
        QWidget *view = placed->view.data();
        if (!view || !m_gravities.contains(view))  // gone since the layout
            continue;
        if (!sight || placed->frame.intersects(*sight)) {
            // A view that grew or shrank while out of sight (a row opened or closed there) told
            // no one: a hidden widget asks its parent for no layout.
            if (m_detached.contains(view) && !keepsItsLength(view))
                changedAway.push_back(view);
            attach(view);
            inSight.insert(view);
            placedInSight.push_back(view);
        } else {
            detach(view);
        }
    }
    for (const QPointer<QWidget> &view : std::exchange(m_placedInSight, std::move(placedInSight))) {
        if (view && m_gravities.contains(view.data()) && !inSight.contains(view.data()))
            detach(view);
    }
    for (QWidget *view : changedAway)
        changed(Change::Immediate, view);
}

bool StackView::keepsItsLength(const QWidget *view) const
{
    const auto place = m_laidOutPlaces.constFind(view);
    if (place == m_laidOutPlaces.constEnd())
        return false;
    const QRectF &frame = m_laidOutFrames[*place].frame;
    return qFuzzyCompare(m_orientation == Qt::Vertical ? frame.height() : frame.width(), preferredLength(view));
}

void StackView::moveEvent(QMoveEvent *event)
{
    View::moveEvent(event);
    // Scrolling moves the stack inside its clip view; the frames are the last layout's unless a
    // change is still waiting for its layout.
    if (!sightRect())
        return;
    if (m_layoutPending)
        placeInSight(placedFrames(arrangedFrames()), Pass::Whole);
    else
        placeInSight(m_laidOutFrames, Pass::Scroll);
}

void StackView::showEvent(QShowEvent *event)
{
    View::showEvent(event);
    if (sightRect())
        placeInSight(placedFrames(arrangedFrames()), Pass::Whole);
}

QSize StackView::sizeHint() const
{
    const bool vertical = m_orientation == Qt::Vertical;
    double along = 0;
    double across = 0;
    int count = 0;
    for (QWidget *view : arrangedViews()) {
        if (isHiddenByOwner(view))
            continue;
        along += preferredLength(view);
        const QSize hint = view->sizeHint();
        const int crossHint = vertical ? hint.width() : hint.height();
        across = std::max<double>(across, crossHint >= 0 ? crossHint : (vertical ? view->width() : view->height()));
        ++count;
    }
    along += std::max(0, count - 1) * m_spacing;
    const QSizeF size = vertical
        ? QSizeF(across + m_insets.left() + m_insets.right(), along + m_insets.top() + m_insets.bottom())
        : QSizeF(along + m_insets.left() + m_insets.right(), across + m_insets.top() + m_insets.bottom());
    return size.toSize();
}

void StackView::awakeFromNib()
{
    const QList<QWidget *> children = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (gravityOf(child))
            continue;
        const int gravity = child->property("gravity").toInt();
        addView(child, gravity >= 1 && gravity <= 3 ? Gravity(gravity) : Gravity::Top);
    }
}

void StackView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    layoutViews(Change::Immediate);
}

bool StackView::eventFilter(QObject *watched, QEvent *event)
{
    // A view shown or hidden, or asking for another size, gets the room it now needs.
    // A view coming back into the tree lays itself out again, mostly without changing its length:
    // a long stack then need not follow with a layout of all its views.
    auto *view = qobject_cast<QWidget *>(watched);
    if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent
         || event->type() == QEvent::LayoutRequest)
        && !m_arranging && gravityOf(view)
        && !(m_detachesOutOfSight && event->type() == QEvent::LayoutRequest && keepsItsLength(view)))
        changed(Change::Immediate, view);
    return View::eventFilter(watched, event);
}

}  // namespace platform::controls
