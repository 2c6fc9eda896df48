/*
 * Draws a text cell with a progress bar behind its text, and updates the view that holds the cell,
 * if there is one, whenever the progress or bar colour is set.
 */
#include "library/controls/VXProgressTextCell.h"

#include "platform/appkit/Control.h"

#include <QPainter>
#include <QPalette>

VXProgressTextCell::VXProgressTextCell(QObject *parent)
    : TextFieldCell(parent)
{
}

void VXProgressTextCell::setProgress(double progress)
{
    m_progress = progress;
    redraw();
}

void VXProgressTextCell::setProgressColor(const QColor &color)
{
    m_progressColor = color;
    redraw();
}

void VXProgressTextCell::redraw()
{
    if (controlView())
        controlView()->update();
}

void VXProgressTextCell::drawInteriorWithFrame(QPainter &painter, const QRectF &frame)
{
    if (m_progress > 0) {
        QColor bar = m_progressColor;
        // Without a bar colour the cell's background colour is used, or the view's base colour if
        // that is invalid too.
        if (!bar.isValid())
            bar = backgroundColour().isValid() || !controlView() ? backgroundColour()
                                                                : controlView()->palette().color(QPalette::Base);
        // The bar grows from the left: progress 0.25 in a frame 200 wide fills 50.
        painter.fillRect(QRectF(frame.x(), frame.y(), frame.width() * m_progress, frame.height()), bar);
    }
    TextFieldCell::drawInteriorWithFrame(painter, frame);
}
