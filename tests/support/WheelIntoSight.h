#pragma once

#include "support/VisibleClick.h"

#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QtTest/qtestspontaneevent.h>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

// The shown vertical scroll bar among the direct children of the scrolling area, or none.
inline QScrollBar *shownScrollBar(QWidget *area)
{
    if (!area)
        return nullptr;
    for (QScrollBar *bar : area->findChildren<QScrollBar *>(Qt::FindDirectChildrenOnly))
        if (bar->orientation() == Qt::Vertical && bar->isVisible())
            return bar;
    return nullptr;
}

// Turns the mouse wheel, a notch at a time, over the area that hides the point of the widget (a
// list or a grid scrolled elsewhere), as a person scrolls to bring it into sight, until the point
// can be clicked; where the wheel scrolls nothing, the scroll bar's track is clicked instead. Each notch goes, as one from the desktop, to the widget under the pointer, from
// where Qt carries it up to the area that scrolls; a notch that moves nothing fails, so the wheel
// never turns a control it happens to rest on unnoticed.
inline ::testing::AssertionResult wheelIntoSight(QWidget *widget, QPoint point, int mostNotches = 400)
{
    for (int notch = 0; notch < mostNotches; ++notch) {
        if (!widget || isClickable(widget, point))
            return isClickable(widget, point);
        QWidget *hiding = nullptr;
        for (QWidget *ancestor = widget->parentWidget(); ancestor && !hiding;
             ancestor = ancestor->isWindow() ? nullptr : ancestor->parentWidget()) {
            if (!ancestor->rect().contains(widget->mapTo(ancestor, point)))
                hiding = ancestor;
        }
        if (!hiding)
            return isClickable(widget, point);
        const QPoint inHiding = widget->mapTo(hiding, point);
        const QPoint turn(inHiding.x() < 0 ? 120 : (inHiding.x() >= hiding->width() ? -120 : 0),
                          inHiding.y() < 0 ? 120 : (inHiding.y() >= hiding->height() ? -120 : 0));
        // Over the middle of the area, or where the list itself is under the pointer (its left
        // margin), when what lies in the middle keeps the wheel to itself.
        const QPointer<QWidget> watched(widget);
        const QPoint before = widget->mapToGlobal(point);
        QWidget *under = nullptr;
        for (const QPoint at : {hiding->rect().center(), QPoint(2, hiding->height() / 2)}) {
            under = hiding->childAt(at);
            if (!under)
                under = hiding;
            const QPoint inUnder = under->mapFrom(hiding, at);
            QWheelEvent wheel(QPointF(inUnder), QPointF(under->mapToGlobal(inUnder)), QPoint(), turn, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QSpontaneKeyEvent::setSpontaneous(&wheel);
            QApplication::sendEvent(under, &wheel);
            QCoreApplication::processEvents();
            if (!watched)
                return ::testing::AssertionFailure() << "the widget went while the wheel turned";
            if (widget->mapToGlobal(point) != before)
                break;
        }
        // A wheel the panel under the pointer keeps: a click on the scroll bar's track instead,
        // on the side the point lies, a page at a time.
        if (widget->mapToGlobal(point) == before && turn.y() != 0) {
            if (QScrollBar *bar = shownScrollBar(hiding->parentWidget())) {
                QStyleOptionSlider track;
                track.initFrom(bar);
                track.orientation = Qt::Vertical;
                track.minimum = bar->minimum();
                track.maximum = bar->maximum();
                track.sliderPosition = track.sliderValue = bar->value();
                track.singleStep = bar->singleStep();
                track.pageStep = bar->pageStep();
                track.subControls = QStyle::SC_All;
                const QRect page = bar->style()->subControlRect(
                    QStyle::CC_ScrollBar, &track, turn.y() < 0 ? QStyle::SC_ScrollBarAddPage : QStyle::SC_ScrollBarSubPage, bar);
                if (page.isValid() && !clickVisible(bar, page.center()))
                    return isClickable(bar, page.center());
                QCoreApplication::processEvents();
            }
        }
        if (widget->mapToGlobal(point) == before)
            return ::testing::AssertionFailure() << "the wheel over " << describedWidget(under).toStdString()
                                                 << " does not scroll " << describedWidget(widget).toStdString()
                                                 << " into sight: " << whyNotClickable(widget, point).toStdString();
    }
    return isClickable(widget, point);
}
