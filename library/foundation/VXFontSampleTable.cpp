#include "library/foundation/VXFontSampleTable.h"

#include "platform/appkit/AttributedString.h"

#include <QPaintEvent>
#include <QPainter>

using platform::appkit::AttributedString;

VXFontSampleTable::VXFontSampleTable(QWidget *parent) : TableView(parent) {}

void VXFontSampleTable::paintEvent(QPaintEvent *event)
{
    const int rows = numberOfRows();
    if (!rows || !dataSource())
        return;
    QPainter painter(this);
    const QRectF dirtyRect(event->rect());
    const int first = std::max(0, int(dirtyRect.top() / rowHeight()));
    const int last = std::min(rows - 1, int(dirtyRect.bottom() / rowHeight()));
    for (int row = first; row <= last; ++row) {
        const QRectF rect = rectOfRow(row);
        const bool selected = row == selectedRow();
        if (selected)
            painter.fillRect(rect, selectionColor().isValid() ? selectionColor() : palette().color(QPalette::Highlight));
        const QColor textColour = palette().color(selected ? QPalette::HighlightedText : QPalette::Text);
        const QVariant value = dataSource()->objectValue(*this, row);
        AttributedString sample = value.canConvert<AttributedString>() ? value.value<AttributedString>()
                                                                        : AttributedString(value.toString());
        for (const AttributedString::Run &run : AttributedString(sample).runs()) {
            platform::appkit::TextAttributes attributes = run.attributes;
            attributes.foregroundColor = textColour;
            attributes.lineBreakMode = platform::appkit::LineBreakMode::TruncatingTail;
            sample.setAttributes(attributes, run.start, run.length);
        }
        const QSizeF size = sample.size();
        const QRectF textRect = rect.adjusted(6, 0, -6, 0);
        sample.draw(painter, QRectF(textRect.x(), textRect.center().y() - size.height() / 2, textRect.width(),
                                    size.height()));
    }
}
