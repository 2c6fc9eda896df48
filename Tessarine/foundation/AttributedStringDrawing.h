#pragma once

// Drawing a text with its attributes, for hosts of the framework.

#include "Tessarine/foundation/TextAttributes.h"

#include <QRectF>
#include <QString>

class QPainter;

namespace Tessarine {

// Measures the text laid out in lines within the rectangle's size and draws it in a rectangle of
// the measured size centred in the given one (the vertical offset rounded up to whole points).
void drawCenteredIn(QPainter &painter, const QString &text, const TextAttributes &attributes, const QRectF &rect);

// Draws the text in the rectangle with the given Qt text flags, leaving the painter's state as it
// was.
void draw(QPainter &painter, const QString &text, const TextAttributes &attributes, const QRectF &rect, int options);

}  // namespace Tessarine
