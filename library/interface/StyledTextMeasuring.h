#pragma once

#include "platform/appkit/AttributedString.h"

#include <QRectF>
#include <QSizeF>

class QPainter;

// Measuring, centring and truncating styled text (titles, tool tips, panels, list entries).
namespace QVXExtension {

// The size the text uses in a box of that size (the lines that fit, a final line break adding
// none); zero for an empty text.
QSizeF sizeForWidth(const platform::appkit::AttributedString &text, double width, double height);
// The width of sizeForWidth with no limit on the width.
double widthForHeight(const platform::appkit::AttributedString &text, double height);
// The sum of ascent, descent and leading of the lines the text breaks into at the width,
// rounded up.
double heightForWidth(const platform::appkit::AttributedString &text, double width);
// Draws the text centred vertically in the rectangle (its height from heightForWidth).
void drawCenteredVerticallyInRect(const platform::appkit::AttributedString &text, QPainter &painter, const QRectF &rect);
// The text when it fits the width on one line; else shortened from the end, ending in "…".
platform::appkit::AttributedString truncatedStringWithWidth(const platform::appkit::AttributedString &text, int width);

}  // namespace QVXExtension
