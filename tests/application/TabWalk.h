#pragma once

#include "support/VisibleClick.h"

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

// Tab (or Shift+Tab) pressed where the keyboard is, as many times as asked: the controls it comes
// to, in turn, each of which must be one a person sees.
inline QStringList walkByTab(int presses, Qt::KeyboardModifiers modifiers = {})
{
    QStringList reached;
    for (int press = 0; press < presses; ++press) {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        if (!target)
            break;
        QTest::keyClick(target, Qt::Key_Tab, modifiers);
        QCoreApplication::processEvents();
        reached.append(focusedControlName());
        EXPECT_TRUE(isClickable(QApplication::focusWidget())) << "Tab reached " << reached.last().toStdString();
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
