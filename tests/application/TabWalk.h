#pragma once

#include "support/VisibleClick.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace applicationtest {

// The control that has the keyboard, named as its window names it (a part of a field by the
// field's name).
inline QString focusedControlName()
{
    const QWidget *focus = QApplication::focusWidget();
    while (focus && focus->objectName().isEmpty())
        focus = focus->parentWidget();
    return focus ? focus->objectName() : QString();
}

// Whether a person sees the control and can click it, in the middle of the part of it in sight (a
// long list scrolled in its view shows only a part).
inline ::testing::AssertionResult isClickableInSight(const QWidget *control)
{
    if (!control)
        return ::testing::AssertionFailure() << "no control";
    QRect inSight = control->visibleRegion().boundingRect();
    // A scrolling view (a text view) is covered by its own viewport: its part in sight is where
    // its parents do not clip it.
    if (qobject_cast<const QAbstractScrollArea *>(control) && !control->isWindow()) {
        const QWidget *window = control->window();
        const QPoint origin = control->mapTo(window, QPoint());
        QRect area(origin, control->size());
        for (const QWidget *parent = control->parentWidget(); parent; parent = parent->isWindow() ? nullptr : parent->parentWidget())
            area &= QRect(parent->mapTo(window, QPoint()), parent->size());
        inSight = area.translated(-origin);
    }
    if (inSight.isEmpty())
        return ::testing::AssertionFailure() << describedWidget(control).toStdString() << " is out of sight";
    return isClickable(control, inSight.center());
}

// Tab (or Shift+Tab, which the window system sends as Backtab) pressed where the keyboard is, as
// many times as asked: the controls it comes to, in turn, each of which must be one a person sees.
inline QStringList walkByTab(int presses, Qt::KeyboardModifiers modifiers = {})
{
    const Qt::Key key = modifiers & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab;
    QStringList reached;
    for (int press = 0; press < presses; ++press) {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        if (!target)
            break;
        QTest::keyClick(target, key, modifiers);
        QCoreApplication::processEvents();
        reached.append(focusedControlName());
        EXPECT_TRUE(isClickableInSight(QApplication::focusWidget())) << "Tab reached " << reached.last().toStdString();
    }
    return reached;
}

// The way back by Shift+Tab from the last control of a round: the round's controls in reverse,
// ending at the last one again.
inline QStringList reversedRound(const QStringList &round)
{
    QStringList back(round.rbegin() + 1, round.rend());
    back.append(round.last());
    return back;
}

}  // namespace applicationtest
