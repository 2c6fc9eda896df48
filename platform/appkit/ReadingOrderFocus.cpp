#include "platform/appkit/ReadingOrderFocus.h"

#include "platform/appkit/Overlay.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <iterator>

namespace platform::appkit {

namespace {

const char *const keepsTabWithinProperty = "readingOrderKeepsTabWithin";

bool takesTabFocus(const QWidget *widget)
{
    return widget->isVisible() && widget->isEnabled() && !widget->focusProxy()
        && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// Whether Tab typed into the widget is its own to handle rather than a move of the focus.
bool keepsTab(const QWidget *widget)
{
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->tabChangesFocus();
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(widget))
        return !text->tabChangesFocus();
    if (const auto *view = qobject_cast<const QAbstractItemView *>(widget))
        return view->tabKeyNavigation();
    return false;
}

// The shown children of a widget in reading order: lines from top to bottom (a child starting
// above the middle of a line's first child stands on that line), each from left to right.
QList<QWidget *> childrenInReadingOrder(const QWidget *parent)
{
    QList<QWidget *> children;
    for (QObject *child : parent->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && !widget->isWindow() && widget->isVisible())
            children.append(widget);
    }
    std::stable_sort(children.begin(), children.end(),
                     [](const QWidget *a, const QWidget *b) { return a->geometry().top() < b->geometry().top(); });
    auto lineStart = children.begin();
    while (lineStart != children.end()) {
        const int lineMiddle = (*lineStart)->geometry().center().y();
        // The first child stands on its line even when it has no height.
        auto lineEnd = std::find_if(std::next(lineStart), children.end(),
                                    [lineMiddle](const QWidget *widget) { return widget->geometry().top() > lineMiddle; });
        std::stable_sort(lineStart, lineEnd,
                         [](const QWidget *a, const QWidget *b) { return a->geometry().left() < b->geometry().left(); });
        lineStart = lineEnd;
    }
    return children;
}

// Whether a shown child window (a drawer, a panel) stands over the middle of the control: a
// person can neither see nor click it there, so Tab passes it by.
bool underChildWindow(const QWidget *control, const QWidget *window)
{
    const QWidget *branch = control;
    while (branch->parentWidget() && branch->parentWidget() != window)
        branch = branch->parentWidget();
    const QObjectList &stacked = window->children();
    const QPoint middle = control->mapTo(window, control->rect().center());
    for (qsizetype above = stacked.indexOf(branch) + 1; above < stacked.size(); ++above) {
        const auto *childWindow = qobject_cast<const Overlay *>(stacked.at(above));
        if (childWindow && childWindow->isVisible() && childWindow->geometry().contains(middle))
            return true;
    }
    return false;
}

void appendControlsInReadingOrder(const QWidget *parent, const QWidget *window, QList<QWidget *> &controls)
{
    for (QWidget *child : childrenInReadingOrder(parent)) {
        if (takesTabFocus(child) && !underChildWindow(child, window))
            controls.append(child);
        appendControlsInReadingOrder(child, window, controls);
    }
}

// The panel whose controls Tab goes round from the widget: the innermost that keeps Tab within
// it, else the whole window.
QWidget *tabRound(QWidget *from, QWidget *window)
{
    for (QWidget *widget = from; widget && widget != window; widget = widget->parentWidget())
        if (widget->property(keepsTabWithinProperty).toBool())
            return widget;
    return window;
}

}  // namespace

void ReadingOrderFocus::keepTabWithin(QWidget *panel)
{
    panel->setProperty(keepsTabWithinProperty, true);
}

QWidget *ReadingOrderFocus::firstControl(QWidget *panel)
{
    QList<QWidget *> controls;
    if (panel)
        appendControlsInReadingOrder(panel, panel->window(), controls);
    return controls.value(0);
}

ReadingOrderFocus::ReadingOrderFocus(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    // Tab reaches the control that has the focus first, and moves the focus from there.
    qApp->installEventFilter(this);
}

ReadingOrderFocus::~ReadingOrderFocus()
{
    qApp->removeEventFilter(this);
}

bool ReadingOrderFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !m_window)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != m_window || widget != QApplication::focusWidget() || keepsTab(widget))
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier)))
        return moveFocus(widget, false);
    if (key->key() == Qt::Key_Tab)
        return moveFocus(widget, true);
    return false;
}

bool ReadingOrderFocus::moveFocus(QWidget *from, bool forward)
{
    QList<QWidget *> controls;
    appendControlsInReadingOrder(tabRound(from, m_window), m_window, controls);
    if (controls.isEmpty())
        return false;
    // The focus may sit in a part of a control (a field's editor): the control counts.
    qsizetype index = -1;
    for (QWidget *widget = from; widget && index < 0; widget = widget == m_window ? nullptr : widget->parentWidget())
        index = controls.indexOf(widget);
    const qsizetype count = controls.size();
    const qsizetype next = index < 0 ? (forward ? 0 : count - 1) : (index + (forward ? 1 : count - 1)) % count;
    controls.at(next)->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

}  // namespace platform::appkit
