/*
 * Draws each row's styled text in the row's colour, on one line and centred in height.
 */
#include "library/panels/VXFontSampleTable.h"

#include "platform/appkit/AttributedString.h"

using platform::appkit::AttributedString;

VXFontSampleTable::VXFontSampleTable(QWidget *parent) : TableView(parent) {}

void VXFontSampleTable::drawRow(QPainter &painter, int row, const QRectF &rect, const QColor &textColour)
{
    const QVariant value = dataSource()->objectValue(*this, row);
    AttributedString sample = value.canConvert<AttributedString>() ? value.value<AttributedString>()
                                                                    : AttributedString(value.toString());
    // The runs are fetched before the loop, so that setAttributes does not change the list being
    // walked. Fonts stay as they are; the colour handed in replaces each run's own.
    const std::vector<AttributedString::Run> runs = sample.runs();
    for (const AttributedString::Run &run : runs) {
        platform::appkit::TextAttributes attributes = run.attributes;
        attributes.foregroundColor = textColour;
        attributes.lineBreakMode = platform::appkit::LineBreakMode::TruncatingTail;
        sample.setAttributes(attributes, run.start, run.length);
    }
    // Measured after the attributes are set; a text 18 high in a row 30 high starts 6 below its
    // top.
    const double height = sample.size().height();
    sample.draw(painter, QRectF(rect.x(), rect.center().y() - height / 2, rect.width(), height));
}
