/*
 * Measures, draws and shortens styled text through AttributedString, with centring based on the
 * same line sum that callers get as the height.
 */
#include "library/interface/StyledTextMeasuring.h"

#include <cfloat>
#include <cmath>

using platform::appkit::AttributedString;

namespace QVXExtension {

QSizeF sizeForWidth(const AttributedString &text, double width, double height)
{
    return text.sizeForWidth(width, height);
}

double widthForHeight(const AttributedString &text, double height)
{
    return text.sizeForWidth(FLT_MAX, height).width();
}

double heightForWidth(const AttributedString &text, double width)
{
    double height = 0;
    for (const AttributedString::Line &line : text.lines(width))
        height += line.ascent + line.descent + line.leading;
    // Rounding comes after the sum: two lines of 10.4 give 21, not 22.
    return std::ceil(height);
}

void drawCenteredVerticallyInRect(const AttributedString &text, QPainter &painter, const QRectF &rect)
{
    const double height = heightForWidth(text, rect.width());
    // In a rectangle at y 10 and 40 high, text 20 high starts at y 20; text 60 high starts at 0,
    // above the rectangle.
    text.draw(painter, QRectF(rect.x(), rect.y() + rect.height() / 2 - height / 2, std::ceil(rect.width()), height));
}

AttributedString truncatedStringWithWidth(const AttributedString &text, int width)
{
    return text.truncatedToWidth(width);
}

}  // namespace QVXExtension
