/*
 * Paints a single image as large as fits on the page without distortion, centred along the axis
 * that has room left. Drawing first obtains the image, from the delegate if necessary, then sets
 * up a y-up frame, turns it if the orientations differ, and places the image with fittedRect().
 */
#include "library/browsers/VXImagePrintView.h"

#include <QPainter>

VXImagePrintView::VXImagePrintView(QWidget *parent) : View(parent) {}

void VXImagePrintView::setImage(const QImage &image)
{
    m_image = image;
    setNeedsDisplay();
}

bool VXImagePrintView::turnsImage(const QSizeF &view, const QSizeF &image)
{
    // A square page counts as portrait and a square image as not landscape. A 600 by 800 page with
    // a 400 by 300 image gives true on both sides, so the image is turned.
    const bool viewPortrait = view.width() <= view.height();
    const bool imageLandscape = image.width() > image.height();
    return viewPortrait == imageLandscape;
}

QRectF VXImagePrintView::fittedRect(const QSizeF &box, const QSizeF &image)
{
    const double w = box.width();
    const double h = box.height();
    const double iw = image.width();
    const double ih = image.height();
    // The box is relatively wider than the image, so height limits: a 400 by 400 image in an 800
    // by 600 box becomes 600 wide, starting at x 100.
    if (w / h > iw / ih) {
        const double width = float(iw * h / ih);
        return QRectF((w - width) / 2, 0, width, h);
    }
    const double height = float(ih * w / iw);
    return QRectF(0, (h - height) / 2, w, height);
}

void VXImagePrintView::drawRect(QPainter &painter, const QRectF &)
{
    // The answer is stored, so the delegate is asked again only while it has given a null image.
    if (m_image.isNull())
        if (auto *delegate = dynamic_cast<VXImagePrintViewDelegate *>(m_delegate.data()))
            m_image = delegate->printImageForView(this, bounds().size());
    if (m_image.isNull() || m_image.width() <= 0 || m_image.height() <= 0)
        return;
    const QSizeF size = bounds().size();
    const QSizeF imageSize = m_image.deviceIndependentSize();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The geometry is worked out from the bottom left, y up, and drawn top down.
    painter.translate(0, size.height());
    painter.scale(1, -1);
    QSizeF box = size;
    if (turnsImage(size, imageSize)) {
        // After the turn the x axis runs up the page and y runs to the left, so the origin moves
        // to the right edge first and the box swaps its sides.
        painter.translate(size.width(), 0);
        painter.rotate(90);
        box = QSizeF(size.height(), size.width());
    }
    const QRectF target = fittedRect(box, imageSize);
    // Draw the bitmap upright in the y-up frame.
    painter.translate(target.x(), target.y() + target.height());
    painter.scale(1, -1);
    painter.drawImage(QRectF(QPointF(), target.size()), m_image);
    painter.restore();
}
