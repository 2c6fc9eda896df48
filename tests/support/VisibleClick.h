#pragma once

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// Clicks and drags only where a person could make them: on a point of a widget that is shown and
// not drawn fully transparent, inside the visible area of every parent up to its window (not
// clipped by a scroll area, a splitter or a too-small box), not covered by another widget, by an
// open pop-up or by another window in front, and not in a window a modal dialog blocks. A test
// that reaches a control a person cannot see or reach fails here instead of passing on a button
// nobody can press.

inline QString describedWidget(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("(none)");
    const QString name = widget->objectName().isEmpty() ? QStringLiteral("unnamed") : widget->objectName();
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(widget->metaObject()->className()), name);
}

// How high a top-level window stands: pop-ups and tool tips over windows kept on top, those over
// tool windows, and tool windows over the normal ones.
inline int windowLayer(const QWindow *window)
{
    if (window->type() == Qt::Popup || window->type() == Qt::ToolTip)
        return 3;
    if (window->flags().testFlag(Qt::WindowStaysOnTopHint))
        return 2;
    return window->type() == Qt::Tool ? 1 : 0;
}

inline bool ownsWindow(const QWindow *owner, const QWindow *window)
{
    for (const QWindow *parent = window->transientParent(); parent; parent = parent->transientParent())
        if (parent == owner)
            return true;
    return false;
}

// Whether the one window stands in front of the other: a window in front of the one that owns it,
// a higher layer in front of a lower one, within a layer the active window in front and otherwise
// the window made later.
inline bool standsInFront(const QWindow *over, const QWindow *under)
{
    if (ownsWindow(over, under))
        return false;
    if (ownsWindow(under, over))
        return true;
    if (windowLayer(over) != windowLayer(under))
        return windowLayer(over) > windowLayer(under);
    if (over->isActive() != under->isActive())
        return over->isActive();
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return windows.indexOf(over) > windows.indexOf(under);
}

inline QString describedWindow(const QWindow *window)
{
    for (const QWidget *widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == window)
            return describedWidget(widget);
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(window->metaObject()->className()), window->objectName());
}

// Why a click at the global point cannot reach the window, or an empty text when it can: an open
// pop-up takes every click, a modal dialog blocks the windows it is modal to, and any shown window
// in front of it covers it where it lies over it, active or not.
inline QString whyWindowNotReached(const QWidget *window, QPoint global)
{
    const QWidget *popup = QApplication::activePopupWidget();
    if (popup && popup != window)
        return QStringLiteral(" lies under the open pop-up %1").arg(describedWidget(popup));
    const QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != window && !modal->isAncestorOf(window)) {
        const QWidget *owner = modal->parentWidget() ? modal->parentWidget()->window() : nullptr;
        if (modal->windowModality() == Qt::ApplicationModal || owner == window)
            return QStringLiteral(" is blocked by the modal dialog %1").arg(describedWidget(modal));
    }
    const QWindow *target = window->windowHandle();
    if (!target)
        return {};
    for (const QWindow *other : QGuiApplication::topLevelWindows()) {
        if (other == target || !other->isVisible() || other->type() == Qt::Desktop
            || other->flags().testFlag(Qt::WindowTransparentForInput) || other->opacity() <= 0
            || !other->frameGeometry().contains(global))
            continue;
        if (standsInFront(other, target))
            return QStringLiteral(" lies under the window %1 in front").arg(describedWindow(other));
    }
    return {};
}

// Why the point of the widget (in its own coordinates) cannot be clicked by a person, or an empty
// text when it can.
inline QString whyNotClickable(const QWidget *widget, QPoint point)
{
    if (!widget)
        return QStringLiteral("there is no widget");
    if (!widget->isVisible())
        return describedWidget(widget) + QStringLiteral(" is hidden");
    if (!widget->isEnabled())
        return describedWidget(widget) + QStringLiteral(" is disabled");
    if (!widget->rect().contains(point))
        return QStringLiteral("(%1, %2) lies outside %3 of size %4 x %5")
            .arg(point.x()).arg(point.y()).arg(describedWidget(widget))
            .arg(widget->width()).arg(widget->height());
    const QWidget *window = widget->window();
    for (const QWidget *drawn = widget; drawn; drawn = drawn->isWindow() ? nullptr : drawn->parentWidget()) {
        const auto *fade = qobject_cast<const QGraphicsOpacityEffect *>(drawn->graphicsEffect());
        if ((fade && fade->isEnabled() && fade->opacity() <= 0) || (drawn->isWindow() && drawn->windowOpacity() <= 0))
            return describedWidget(widget) + QStringLiteral(" is drawn fully transparent (by %1)").arg(describedWidget(drawn));
    }
    if (const QString blocked = whyWindowNotReached(window, widget->mapToGlobal(point)); !blocked.isEmpty())
        return describedWidget(widget) + blocked;
    // A window of its own (a menu, say) is not clipped by the widget it belongs to.
    for (const QWidget *ancestor = widget == window ? nullptr : widget->parentWidget(); ancestor;
         ancestor = ancestor->parentWidget()) {
        const QPoint inAncestor = widget->mapTo(ancestor, point);
        if (!ancestor->rect().contains(inAncestor))
            return QStringLiteral("(%1, %2) of %3 is clipped by %4 (at (%5, %6) of its %7 x %8)")
                .arg(point.x()).arg(point.y()).arg(describedWidget(widget), describedWidget(ancestor))
                .arg(inAncestor.x()).arg(inAncestor.y()).arg(ancestor->width()).arg(ancestor->height());
        if (ancestor == window)
            break;
    }
    if (widget != window) {
        // The widget a click at that place reaches: the deepest shown child there, skipping those
        // that let mouse events through.
        const QWidget *hit = window->childAt(widget->mapTo(window, point));
        if (hit != widget && !widget->isAncestorOf(hit))
            return QStringLiteral("(%1, %2) of %3 is covered by %4")
                .arg(point.x()).arg(point.y()).arg(describedWidget(widget), describedWidget(hit));
    }
    return {};
}

inline ::testing::AssertionResult isClickable(const QWidget *widget, QPoint point)
{
    const QString why = whyNotClickable(widget, point);
    if (why.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << why.toStdString();
}

inline ::testing::AssertionResult isClickable(const QWidget *widget)
{
    return isClickable(widget, widget ? widget->rect().center() : QPoint());
}

// Whether every pixel of the widget is shown: none clipped by a parent or covered.
inline ::testing::AssertionResult isWhollyVisible(const QWidget *widget)
{
    if (!widget)
        return ::testing::AssertionFailure() << "there is no widget";
    const QRect rect = widget->rect();
    for (const QPoint corner : {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight(), rect.center()}) {
        const ::testing::AssertionResult clickable = isClickable(widget, corner);
        if (!clickable)
            return clickable;
    }
    return ::testing::AssertionSuccess();
}

// A click (or a double click) on a point of the widget, made only where a person could make it.
// Use as ASSERT_TRUE(clickVisible(button)).
inline ::testing::AssertionResult clickVisible(QWidget *widget, QPoint point, Qt::MouseButton button = Qt::LeftButton,
                                               Qt::KeyboardModifiers modifiers = {})
{
    ::testing::AssertionResult clickable = isClickable(widget, point);
    if (clickable)
        QTest::mouseClick(widget, button, modifiers, point);
    return clickable;
}

inline ::testing::AssertionResult clickVisible(QWidget *widget)
{
    return clickVisible(widget, widget ? widget->rect().center() : QPoint());
}

inline ::testing::AssertionResult doubleClickVisible(QWidget *widget, QPoint point,
                                                     Qt::KeyboardModifiers modifiers = {})
{
    ::testing::AssertionResult clickable = isClickable(widget, point);
    if (clickable)
        QTest::mouseDClick(widget, Qt::LeftButton, modifiers, point);
    return clickable;
}

inline ::testing::AssertionResult doubleClickVisible(QWidget *widget)
{
    return doubleClickVisible(widget, widget ? widget->rect().center() : QPoint());
}

// A double click whole, as the window system gives it: a click, then the second press as a double
// click and its release; each reaches what lies under the pointer at its own time.
inline ::testing::AssertionResult twoClicksVisible(QWidget *widget, QPoint point)
{
    ::testing::AssertionResult clickable = isClickable(widget, point);
    if (!clickable)
        return clickable;
    QTest::mouseClick(widget, Qt::LeftButton, {}, point);
    QCoreApplication::processEvents();
    QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(point), QPointF(widget->mapToGlobal(point)), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &second);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, point);
    return clickable;
}

// A press of the left button on a point of the widget, made only where a person could make it,
// for a test that moves or releases by hand.
inline ::testing::AssertionResult pressVisible(QWidget *widget, QPoint point, Qt::KeyboardModifiers modifiers = {})
{
    ::testing::AssertionResult clickable = isClickable(widget, point);
    if (clickable)
        QTest::mousePress(widget, Qt::LeftButton, modifiers, point);
    return clickable;
}

// A press at the path's first point, a move to each of its further points and a release at the
// last, all in the widget's coordinates; the press must land where a person could make it. The
// moves go to the widget that holds the press, as the window system sends them while the button is
// down, and the events they cause are handled before the next. A test that looks at what happens
// while the button is still down passes a function called after each move.
inline ::testing::AssertionResult dragVisibleAlong(QWidget *widget, const std::vector<QPoint> &path,
                                                   Qt::KeyboardModifiers modifiers = {},
                                                   const std::function<void(int step)> &afterEachMove = {})
{
    if (path.size() < 2)
        return ::testing::AssertionFailure() << "a drag needs a point to start from and one to go to";
    ::testing::AssertionResult clickable = pressVisible(widget, path.front(), modifiers);
    if (!clickable)
        return clickable;
    for (std::size_t step = 1; step < path.size(); ++step) {
        QMouseEvent move(QEvent::MouseMove, QPointF(path[step]), QPointF(widget->mapToGlobal(path[step])),
                         Qt::NoButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(widget, &move);
        QCoreApplication::processEvents();
        if (afterEachMove)
            afterEachMove(int(step));
    }
    QTest::mouseRelease(widget, Qt::LeftButton, modifiers, path.back());
    return clickable;
}

// A press at from, a move through a few even steps and a release at to, both points in the
// widget's coordinates.
inline ::testing::AssertionResult dragVisible(QWidget *widget, QPoint from, QPoint to, int steps = 4,
                                              Qt::KeyboardModifiers modifiers = {},
                                              const std::function<void(int step)> &afterEachMove = {})
{
    std::vector<QPoint> path{from};
    for (int step = 1; step <= steps; ++step)
        path.push_back(from + (to - from) * step / steps);
    return dragVisibleAlong(widget, path, modifiers, afterEachMove);
}
