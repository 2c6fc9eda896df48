#pragma once

// Operations on views: is the pointer inside, remove all subviews, draw a view tree into a
// painter, picture a view, put a view at the bottom of its siblings, find a subview of a kind,
// and save a picture of a view's surroundings in its window with the view circled.

#include "platform/appkit/Image.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>

class QPainter;

namespace Tessarine {

// Whether the pointer is over the view's bounds (or the rectangle, in view coordinates); false
// for a view in no window.
bool isMouseInside(const QWidget *view);
bool isMouseInside(const QWidget *view, const QRectF &rect);

void removeAllSubviews(QWidget *view);

// Draws the view and its subviews, as each paints itself, into the rectangle of the painter's
// coordinates; a hidden view draws nothing; without an active painter nothing is drawn, with a
// warning.
void drawHierarchy(QWidget *view, QPainter *painter, const QRectF &rect);

// The view's own drawing over its bounds, without subviews.
platform::appkit::Image captureImage(QWidget *view);

// Puts the view below its siblings: it draws first and the others over it. A view without
// superview is left alone. When the view's layer was made a sublayer of its superview's layer,
// it becomes the first sublayer as well.
void makeLayerLowest(QWidget *view);

// Breadth first: the first subview of the class for which the test (when given) holds; direct
// subviews only unless `recursive`.
QWidget *firstSubview(const QWidget *view, const std::function<bool(const QWidget *)> &isOfClass,
                      const std::function<bool(const QWidget *)> &test, bool recursive);
template <typename ViewClass>
ViewClass *firstSubview(const QWidget *view, const std::function<bool(const ViewClass *)> &test = {},
                        bool recursive = true)
{
    return static_cast<ViewClass *>(firstSubview(
        view, [](const QWidget *candidate) { return qobject_cast<const ViewClass *>(candidate) != nullptr; },
        test ? std::function<bool(const QWidget *)>(
                   [test](const QWidget *candidate) { return test(static_cast<const ViewClass *>(candidate)); })
             : std::function<bool(const QWidget *)>(),
        recursive));
}

// The picture of the view's window cropped to the view grown by 300 points (held inside the
// window), with the view circled in red, or, with `showToolTip` and a tool tip, the tool tip
// drawn below the view and circled; none while the view is in no window or shows too little of
// itself (no more than half its width or 100 points, half its height or 20 points).
std::optional<QImage> imageShowingInWindow(QWidget *view, bool showToolTip);
// Tries imageShowingInWindow() every 0.3 s until it gives a picture, then writes it as a JPEG
// file (quality 0.85) to the path, replacing a file there. The tries end when the view goes away.
void saveImageShowingInWindow(QWidget *view, const QString &path, bool showToolTip);

}  // namespace Tessarine
