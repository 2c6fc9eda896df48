#pragma once

#include "application/scene/LMLayerHelperView.h"
#include "application/holders/LMPlaceholderView.h"

#include "platform/animation/Layer.h"

#include <QPoint>
#include <QPointF>
#include <QWidget>

namespace applicationtest {

// A point of a control in the active holder's container (or of the container itself), in the
// canvas's coordinates, where the canvas shows it: the container is drawn turned and scaled with
// the holder, so the point goes through its layer.
inline QPoint controlPointOnCanvas(LMPlaceholderView *holder, QWidget *control, QPointF local)
{
    auto *container = holder->containerView();
    const QPointF inContainer = control == container ? local : control->mapTo(container, local);
    return container->layer().convertPointTo(inContainer, holder->imageLayer()->superlayer()).toPoint();
}

}  // namespace applicationtest
