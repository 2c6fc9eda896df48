// The document window while its front holder is dragged level with the back one: the snap guides
// show the centres on one line and the canvas's marks the front holder's edges meet.
#include "application/holders/LMCanvasView.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/windows/LMThemeController.h"

#include <QCoreApplication>
#include <QWidget>

QWidget *documentWindow();

QWidget *snapGuides()
{
    QWidget *window = documentWindow();
    auto *canvas = window ? window->findChild<LMCanvasView *>() : nullptr;
    auto *theme = canvas ? dynamic_cast<LMThemeController *>(canvas->theme()) : nullptr;
    if (!theme || theme->holders().size() < 2)
        return window;
    auto *back = dynamic_cast<LMPlaceholderView *>(theme->holders().at(0).get());
    auto *front = dynamic_cast<LMPlaceholderView *>(theme->holders().at(1).get());
    if (!back || !front)
        return window;
    window->show();
    front->setPosition({0.75, back->position().y()});
    front->updateLayout();
    QCoreApplication::processEvents();
    front->setDragging(true);
    const std::array<QPointF, 5> points = front->snapPointsForCenter(front->position());
    theme->showSnaps(points.data(), points.size());
    QCoreApplication::processEvents();
    return window;
}
