/*
 * Draws a bar from a left, a middle and a right image. The three setters go through replace(),
 * which stores the image and asks for a redraw only when it differs. drawRect() lays the parts out
 * afresh from the view's current width.
 */
#include "library/views/VX3PartImageView.h"

#include <QPainter>

VX3PartImageView::VX3PartImageView(QWidget *parent)
    : View(parent)
{
}

void VX3PartImageView::replace(QImage &slot, const QImage &image)
{
    // Equal cache keys mean the same image data, so this avoids comparing pixels.
    if (slot.cacheKey() == image.cacheKey() && slot.size() == image.size())
        return;
    slot = image;
    setNeedsDisplay();
}

void VX3PartImageView::setLeftImg(const QImage &image)
{
    replace(m_left, image);
}

void VX3PartImageView::setMidImg(const QImage &image)
{
    replace(m_mid, image);
}

void VX3PartImageView::setRightImg(const QImage &image)
{
    replace(m_right, image);
}

void VX3PartImageView::drawRect(QPainter &painter, const QRectF &)
{
    // Sizes in points are the images' sizes divided by their pixel ratios.
    const QSizeF left = m_left.deviceIndependentSize();
    const QSizeF mid = m_mid.deviceIndependentSize();
    const QSizeF right = m_right.deviceIndependentSize();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!m_left.isNull())
        painter.drawImage(flipped(QRectF(QPointF(0, 0), left)), m_left);
    // In a view 100 wide with ends of 10 and 12, the middle starts at 10 and is 78 wide. A missing
    // end has size 0, so the middle reaches that edge.
    if (!m_mid.isNull())
        painter.drawImage(flipped(QRectF(left.width(), 0, width() - left.width() - right.width(), mid.height())), m_mid);
    if (!m_right.isNull())
        painter.drawImage(flipped(QRectF(QPointF(width() - right.width(), 0), right)), m_right);
}
