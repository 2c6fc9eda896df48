/*
 * Draws the styled text from a recoloured copy, so the stored text keeps its own colours and line
 * breaking. The position comes from the text's measured size, and the fallback to the field's
 * plain text happens in one getter that both measuring and drawing go through.
 */
#include "library/controls/VXFontTextCell.h"

#include "platform/appkit/Control.h"
#include "platform/controls/TextField.h"

#include <algorithm>

using platform::appkit::AttributedString;

VXFontTextCell::VXFontTextCell(QObject *parent)
    : TextFieldCell(parent)
{
}

AttributedString VXFontTextCell::attributedStringValue() const
{
    // Styled text that is set but empty still counts as set and hides the field's own text.
    if (m_text)
        return *m_text;
    platform::appkit::TextAttributes plain;
    if (const auto *field = textField()) {
        plain.font = field->controlFont();
        return AttributedString(field->stringValue(), plain);
    }
    return {};
}

void VXFontTextCell::setAttributedStringValue(const AttributedString &text)
{
    m_text = text;
    if (controlView())
        controlView()->update();
}

AttributedString VXFontTextCell::sample() const
{
    AttributedString text = attributedStringValue();
    const QColor colour = effectiveTextColour();
    const auto runs = text.runs();
    for (const auto &run : runs) {
        // Starting from the run's own attributes keeps its font; only colour and line breaking are
        // replaced.
        auto attributes = run.attributes;
        attributes.foregroundColor = colour;
        attributes.lineBreakMode = platform::appkit::LineBreakMode::TruncatingTail;
        text.setAttributes(attributes, run.start, run.length);
    }
    return text;
}

QRectF VXFontTextCell::sampleRectForFrame(const QRectF &frame) const
{
    const QSizeF size = attributedStringValue().size();
    // In a frame 100 wide and 20 high, text of 120 by 14 starts 10 in and 3 down, and is cut to a
    // width of 82.
    return QRectF(frame.x() + leftInset, frame.y() + (frame.height() - size.height()) / 2,
                  std::min(size.width(), frame.width() - leftInset - rightInset), size.height());
}

void VXFontTextCell::drawInteriorWithFrame(QPainter &painter, const QRectF &frame)
{
    sample().draw(painter, sampleRectForFrame(frame));
}
