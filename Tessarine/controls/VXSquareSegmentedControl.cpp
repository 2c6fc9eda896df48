/*
 * Draws a row of equally wide cells and handles presses on them. mouseDown and mouseDragged keep
 * the cell under the pointer in m_highlighted, drawRect tints it, and mouseUp turns it into the
 * selection and sends the action. Hit testing and drawing both divide the width by the segment
 * count, so they have to be changed together.
 */
#include "Tessarine/controls/VXSquareSegmentedControl.h"

#include "platform/appkit/SystemColors.h"
#include "platform/appkit/ViewAppearance.h"
#include "platform/imaging/QColorBridge.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace Tessarine {

VXSquareSegmentedControl::VXSquareSegmentedControl(QWidget *parent) : SegmentedControl(parent) {}

// Every cell has the same width, so the index is ignored; zero segments give 0 instead of a
// division by zero.
double VXSquareSegmentedControl::widthForSegment(int) const
{
    return segmentCount() > 0 ? width() / double(segmentCount()) : 0;
}

QColor VXSquareSegmentedControl::systemColor(const QString &name) const
{
    return platform::imaging::toQColor(
        platform::appkit::SystemColors::named(name, platform::appkit::ViewAppearance::effective(*this)));
}

void VXSquareSegmentedControl::mouseDown(const platform::appkit::Event &event)
{
    // Without segments there is nothing to press.
    if (segmentCount() == 0)
        return;
    const QPointF point = event.locationInView;
    std::optional<int> pressed;
    // With three cells in a width of 300, x = 250 gives cell 2. The right edge still counts as
    // inside, and x = 300 would give 3, so the clamp brings it back to 2. A point outside leaves
    // no cell highlighted.
    if (bounds().contains(point))
        pressed = std::clamp(int(point.x() / (width() / double(segmentCount()))), 0, segmentCount() - 1);
    if (pressed != m_highlighted) {
        m_highlighted = pressed;
        setNeedsDisplay();
    }
}

void VXSquareSegmentedControl::mouseDragged(const platform::appkit::Event &event)
{
    // The highlight follows the pointer from cell to cell; dragged outside, it is cleared and the
    // release then selects nothing.
    mouseDown(event);
}

void VXSquareSegmentedControl::mouseUp(const platform::appkit::Event &)
{
    // The count is checked again because it may have shrunk since the press.
    if (!m_highlighted || *m_highlighted >= segmentCount())
        return;
    // The old selection is cleared before the new one is set, so pressing the selected cell again
    // leaves it selected.
    if (indexOfSelectedItem() >= 0)
        setSelected(false, indexOfSelectedItem());
    setSelected(true, *m_highlighted);
    sendAction();
}

void VXSquareSegmentedControl::drawContent(QPainter &painter, int segment, const QRectF &content) const
{
    QFont font = this->font();
    // An empty resolve mask means that no font was set on the control, and the application font at
    // 13 points is used.
    if (!font.resolveMask()) {
        font = QApplication::font();
        font.setPointSizeF(13);
    }
    painter.setFont(font);
    painter.setPen(systemColor(isEnabledForSegment(segment) ? QStringLiteral("controlTextColor")
                                                             : QStringLiteral("disabledControlTextColor")));
    const QFontMetricsF metrics(font);
    const QString label = labelForSegment(segment);
    const QSizeF labelSize = metrics.size(Qt::TextSingleLine, label);
    const QImage image = imageForSegment(segment);
    if (image.isNull()) {
        if (label.isEmpty())
            return;
        // The 8 is the top of the content rectangle that drawRect passes in, so the two must
        // agree: in a control 40 high the content is 24 high, and a label 16 high starts at 4 + 8
        // = 12, which centres it on 20.
        const QRectF place(content.center().x() - labelSize.width() / 2, (content.height() - labelSize.height()) / 2 + 8,
                           labelSize.width(), labelSize.height());
        painter.drawText(place, int(Qt::AlignLeft | Qt::AlignTop) | Qt::TextDontClip, label);
        return;
    }
    // The image fills the content height and keeps its proportions: 64 by 32 in a height of 24
    // becomes 48 wide.
    const double imageWidth = image.height() > 0 ? content.height() * image.width() / image.height() : 0;
    if (label.isEmpty()) {
        painter.drawImage(QRectF(content.center().x() - imageWidth / 2, content.top(), imageWidth, content.height()), image);
        return;
    }
    // Image, a gap of 8 and label are centred as one group. For content from 4 to 104, an image 24
    // wide and a label 40 wide, the image starts at 54 - 12 - 4 - 20 = 18 and the label runs from
    // 50 to 90. A group too wide starts at the left edge instead.
    const double imageX = std::max(content.left(), content.center().x() - imageWidth / 2 - 4 - labelSize.width() / 2);
    painter.drawImage(QRectF(imageX, content.top(), imageWidth, content.height()), image);
    // The image keeps its size and the label gives way, down to zero width.
    const double labelWidth = std::max(0.0, std::min(labelSize.width(), content.width() - 8 - imageWidth));
    const QRectF place(imageX + imageWidth + 8, content.center().y() - labelSize.height() / 2, labelWidth, labelSize.height());
    // The extra 1 keeps a label that just fits from being shortened through rounding.
    painter.drawText(place, int(Qt::AlignLeft | Qt::AlignTop), metrics.elidedText(label, Qt::ElideRight, labelWidth + 1));
}

void VXSquareSegmentedControl::drawRect(QPainter &painter, const QRectF &)
{
    painter.fillRect(rect(), systemColor(QStringLiteral("controlBackgroundColor")));
    const double segmentWidth = widthForSegment(0);
    const double height = this->height();
    double x = 0;
    for (int segment = 0; segment < segmentCount(); ++segment) {
        // Half a unit stays free at each side, leaving room for the dividing lines at the cell
        // borders.
        const QRectF face(x + 0.5, 1, segmentWidth - 1, height - 2);
        if (segment == indexOfSelectedItem()) {
            painter.fillRect(face, systemColor(QStringLiteral("selectedControlColor")));
        } else if (segment == m_highlighted) {
            QColor faint = systemColor(QStringLiteral("selectedControlColor"));
            faint.setAlphaF(0.3f);
            painter.fillRect(face, faint);
        }
        drawContent(painter, segment, QRectF(x + 4, 8, segmentWidth - 8, height - 16));
        // The first cell gets no line, since the frame drawn at the end marks its left side.
        if (segment > 0) {
            painter.setPen(systemColor(QStringLiteral("quaternaryLabelColor")));
            painter.drawLine(QPointF(x, 1), QPointF(x, height - 1));
        }
        x += segmentWidth;
    }
    painter.setPen(systemColor(QStringLiteral("tertiaryLabelColor")));
    painter.setBrush(Qt::NoBrush);
    // Moved in by half the pen's width, the frame lies inside the control instead of being cut off
    // at its edge.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace Tessarine
