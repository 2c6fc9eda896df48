#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

class QPainter;

namespace platform::controls {

// Images in controls: a template image is a mask drawn in one colour (the title's), any other
// image in its own colours.
namespace TemplateImage {

void draw(QPainter &painter, const QImage &image, const QRectF &rect, bool isTemplate, const QColor &colour);
// The image filled with the colour where it is opaque, at the given size in pixels.
QImage tinted(const QImage &image, const QSize &size, const QColor &colour);

}  // namespace TemplateImage

}  // namespace platform::controls
