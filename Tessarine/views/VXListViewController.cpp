#include "Tessarine/views/VXListViewController.h"

#include "Tessarine/views/StackViewInsertion.h"
#include "Tessarine/views/VXColorDragView.h"
#include "Tessarine/views/VXListRowView.h"
#include "Tessarine/views/VXListViewControllerEditableDelegate.h"
#include "Tessarine/views/VXListViewControllerRowDelegate.h"
#include "platform/animation/Layer.h"
#include "platform/controls/AnimationContext.h"
#include "platform/controls/LayoutConstraint.h"
#include "platform/controls/StackView.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>

#include <algorithm>

namespace Tessarine {

using platform::controls::AnimationContext;
using platform::controls::LayoutConstraint;
using platform::controls::StackView;
using Gravity = StackView::Gravity;

namespace {

constexpr double insertDuration = 0.3;
constexpr double moveDuration = 0.5;

void animated(double duration, const std::function<void()> &change)
{
    AnimationContext::runAnimationGroup([&](AnimationContext &group) {
        group.setDuration(duration);
        change();
    });
}

}  // namespace

std::optional<VXListViewController::Order> VXListViewController::orderFromRaw(int raw)
{
    if (raw == 0 || raw == 1)
        return static_cast<Order>(raw);
    return std::nullopt;
}

VXListViewController::VXListViewController(QObject *parent)
    : ViewController(parent)
{
}

VXListViewController::~VXListViewController()
{
    delete m_lifted;
}

StackView *VXListViewController::stackView()
{
    QWidget *own = isViewLoaded() ? view() : nullptr;
    if (!own) {
        // No interface file gave a view: the list makes a plain one and its stack inside it.
        setView(new platform::appkit::View);
        own = view();
    }
    if (auto *stack = qobject_cast<StackView *>(own)) {
        // Long lists in a scroll view keep only the rows in sight in the window's widget tree.
        if (!stack->detachesViewsOutOfSight())
            stack->setDetachesViewsOutOfSight(true);
        return stack;
    }
    if (m_ownStackView)
        return m_ownStackView;
    qWarning("Warning: VXListViewController's view is not a NSStackView");
    auto *stack = new StackView(own);
    stack->setGeometry(own->rect());
    stack->setOrientation(Qt::Vertical);
    stack->setEdgeInsets({});
    stack->setSpacing(0);
    const QHash<QString, QWidget *> views{{QStringLiteral("view"), own}, {QStringLiteral("stackView"), stack}};
    LayoutConstraint::activate(LayoutConstraint::constraintsWithVisualFormat(QStringLiteral("|[stackView]|"), views));
    LayoutConstraint::activate(LayoutConstraint::constraintsWithVisualFormat(QStringLiteral("V:|[stackView]|"), views));
    stack->setHuggingPriority(1000, Qt::Horizontal);
    stack->setDetachesViewsOutOfSight(true);
    stack->show();
    m_ownStackView = stack;
    return stack;
}

int VXListViewController::centreCount()
{
    return stackView()->viewCount(Gravity::Center);
}

QList<QWidget *> VXListViewController::stackOrder()
{
    return stackView()->views(Gravity::Center);
}

void VXListViewController::addRow(VXListRowView *row)
{
    insertRow(row, centreCount());
}

void VXListViewController::insertRow(VXListRowView *row, int index)
{
    const int count = centreCount();
    if (!row || index < 0 || index > count) {
        qWarning("Warning: VXListViewController cannot insert a row at %d of %d", index, count);
        return;
    }
    const int position = m_order == Order::topToBottom ? index : count - index;
    row->setDelegate(this);
    animated(insertDuration, [&] { stackView()->insertView(row, position, Gravity::Center, StackView::Change::Animated); });
    if (auto *editable = m_delegate.as<VXListViewControllerEditableDelegate>())
        editable->listDidInsertRow(this, row, index);
}

void VXListViewController::removeRow(VXListRowView *row)
{
    if (!row)
        return;
    if (row->delegate() == this)
        row->setDelegate(nullptr);
    StackView *stack = stackView();
    const int position = stack->gravityOf(row) == Gravity::Center ? stack->indexOf(row) : -1;
    if (position < 0)
        return;
    animated(insertDuration, [&] { stackView()->removeView(row, StackView::Change::Animated); });
    if (auto *editable = m_delegate.as<VXListViewControllerEditableDelegate>())
        editable->listDidRemoveRow(this, row, position);
}

void VXListViewController::removeRowAt(int index)
{
    VXListRowView *row = at(index);
    if (!row) {
        qWarning("Warning: VXListViewController has no row at %d", index);
        return;
    }
    removeRow(row);
}

void VXListViewController::moveRow(int from, int to)
{
    const QList<VXListRowView *> logical = rows();
    const int count = static_cast<int>(logical.size());
    if (from < 0 || from >= count || to < 0 || to > count) {
        qWarning("Warning: VXListViewController cannot move a row from %d to %d of %d", from, to, count);
        return;
    }
    const bool reversed = m_order == Order::bottomToTop;
    moveRowInStack(logical[from], reversed ? count - 1 - from : from, reversed ? count - to : to);
}

void VXListViewController::moveRowInStack(VXListRowView *row, int from, int to)
{
    const int target = from < to ? to - 1 : to;
    if (target == from)
        return;
    animated(moveDuration, [&] { stackView()->insertView(row, target, Gravity::Center, StackView::Change::Animated); });
    if (auto *editable = m_delegate.as<VXListViewControllerEditableDelegate>())
        editable->listDidMoveRow(this, row, from, target);
}

void VXListViewController::setSelectedRow(VXListRowView *row)
{
    changeSelection(row);
}

void VXListViewController::changeSelection(VXListRowView *row)
{
    VXListRowView *old = m_selectedRow;
    m_selectedRow = row;
    if (old == row)
        return;
    // The rows' own flags decide, so that no row is reported twice.
    if (old && old->isSelected()) {
        old->setSelected(false);
        if (VXListViewControllerDelegate *receiver = m_delegate.get())
            receiver->listDidDeselectRow(this, old);
    }
    if (row && !row->isSelected()) {
        row->setSelected(true);
        if (VXListViewControllerDelegate *receiver = m_delegate.get())
            receiver->listDidSelectRow(this, row);
    }
}

int VXListViewController::selectedIndex()
{
    const int index = static_cast<int>(rows().indexOf(m_selectedRow.data()));
    return m_selectedRow ? index : notFound;
}

QList<VXListRowView *> VXListViewController::rows()
{
    QList<VXListRowView *> result;
    for (QWidget *view : stackOrder()) {
        auto *row = qobject_cast<VXListRowView *>(view);
        if (!row)
            return {};
        result.append(row);
    }
    if (m_order == Order::bottomToTop)
        std::reverse(result.begin(), result.end());
    return result;
}

VXListRowView *VXListViewController::at(int index)
{
    const QList<QWidget *> views = stackOrder();
    const int count = static_cast<int>(views.size());
    if (index < 0 || index >= count)
        return nullptr;
    return qobject_cast<VXListRowView *>(views[m_order == Order::topToBottom ? index : count - 1 - index]);
}

std::optional<int> VXListViewController::indexFor(const QObject *context)
{
    const QList<VXListRowView *> logical = rows();
    for (int i = 0; i < logical.size(); ++i) {
        if (logical[i]->context() == context)
            return i;
    }
    return std::nullopt;
}

VXListRowView *VXListViewController::rowFor(const QObject *context)
{
    const std::optional<int> index = indexFor(context);
    return index ? rows().at(*index) : nullptr;
}

void VXListViewController::setFooter(QWidget *footer)
{
    if (m_footer)
        stackView()->removeView(m_footer);
    m_footer = footer;
    if (footer)
        stackView()->addView(footer, Gravity::Bottom);
}

void VXListViewController::rowWasClicked(VXListRowView *row)
{
    if (row->isSelected()) {
        changeSelection(nullptr);
        return;
    }
    if (VXListViewControllerDelegate *receiver = m_delegate.get()) {
        if (!receiver->listCanSelectRow(this, row))
            return;
    }
    changeSelection(row);
}

void VXListViewController::toggleMarkWithRow(VXListRowView *row)
{
    row->setMarked(!row->isMarked());
    if (auto *editable = m_delegate.as<VXListViewControllerEditableDelegate>())
        editable->listDidMark(this, row->isMarked(), row);
}

void VXListViewController::rowDidOpen(VXListRowView *row, bool visible)
{
    auto *rowDelegate = m_delegate.as<VXListViewControllerRowDelegate>();
    if (!rowDelegate)
        return;
    if (visible)
        rowDelegate->listDidOpenRow(this, row);
    else
        rowDelegate->listDidCloseRow(this, row);
}

void VXListViewController::rowDrag(VXListRowView *row, VXColorDragView *grip, int phase)
{
    switch (VXColorDragView::phaseFromRaw(phase).value_or(VXColorDragView::Phase::ended)) {
    case VXColorDragView::Phase::began:
        lift(row);
        break;
    case VXColorDragView::Phase::moved:
        follow(row, grip);
        break;
    case VXColorDragView::Phase::ended:
        drop(row);
        break;
    }
}

// Child views are widgets, not sublayers of the stack's layer: the lifted row is drawn as a
// snapshot with its shadow over the others, while the row's layer carries the lifted state.
void VXListViewController::lift(VXListRowView *row)
{
    auto &layer = row->layer();
    layer.setShadowColor(Qt::black);
    layer.setShadowOpacity(0.75);
    layer.setShadowRadius(5);
    layer.setShadowOffset({1, 1});  // right and down, as y runs down here
    layer.setMasksToBounds(false);
    layer.setTransform(platform::animation::Transform3D::translation(0, 0, 1));
    delete m_lifted;
    StackView *stack = stackView();
    m_lifted = new QLabel(stack);
    m_lifted->setObjectName(QStringLiteral("liftedRow"));
    m_lifted->setPixmap(row->grab());
    m_lifted->setGeometry(row->geometry());
    auto *shadow = new QGraphicsDropShadowEffect(m_lifted);
    shadow->setColor(QColor(0, 0, 0, qRound(0.75 * 255)));
    shadow->setBlurRadius(10);
    shadow->setOffset(1, 1);
    m_lifted->setGraphicsEffect(shadow);
    m_lifted->show();
    m_lifted->raise();
}

void VXListViewController::follow(VXListRowView *row, VXColorDragView *grip)
{
    if (!grip->dragOffset() || !grip->window())
        return;
    StackView *stack = stackView();
    const QPointF inWindow = grip->lastLocationInWindow();
    const int from = static_cast<int>(stackOrder().indexOf(row));
    if (from >= 0) {
        const QPointF inStack = stack->mapFrom(grip->window(), inWindow.toPoint());
        const int position = insertionIndex(*stack, inStack, Gravity::Center);
        const QList<QWidget *> views = stackOrder();
        // Only ever directly above a row that can itself be dragged; else step back toward
        // where the row is.
        int candidate = position;
        while (candidate != from) {
            auto *there = candidate < views.size() ? qobject_cast<VXListRowView *>(views[candidate]) : nullptr;
            if (there && there->isCanDrag())
                break;
            candidate += candidate >= from ? -1 : 1;
        }
        moveRowInStack(row, from, candidate);
    }
    const double offset = grip->mapFrom(grip->window(), inWindow.toPoint()).y() - grip->dragOffset()->y();
    row->layer().setTransform(platform::animation::Transform3D::translation(0, offset, 1));
    if (m_lifted) {
        m_lifted->move(row->pos() + QPoint(0, qRound(offset)));
        m_lifted->raise();
    }
}

void VXListViewController::drop(VXListRowView *row)
{
    auto &layer = row->layer();
    layer.setTransform(platform::animation::Transform3D::identity());
    layer.setShadowColor(QColor());
    layer.setShadowOpacity(0);
    layer.setShadowRadius(0);
    layer.setMasksToBounds(true);
    delete m_lifted;
}

}  // namespace Tessarine
