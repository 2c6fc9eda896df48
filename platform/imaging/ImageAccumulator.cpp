/*
 * Keeps a bitmap that renders are written into piece by piece and hands it out as an Image. An
 * update renders its part, then replaces those pixels under the mutex that also guards reading and
 * clearing. Images handed out earlier keep theirs, since painting detaches the shared QImage.
 */
#include "platform/imaging/ImageAccumulator.h"

#include "platform/imaging/Context.h"
#include "platform/imaging/Extent.h"

#include <QPainter>

namespace platform::imaging {

ImageAccumulator::ImageAccumulator(const QRectF &extent, Format format)
    : m_extent(extent::integral(extent)), m_format(format)
{
    clear();
}

Image ImageAccumulator::image() const
{
    std::lock_guard lock(m_mutex);
    return Image::fromBitmap(m_pixels).transformed(QTransform::fromTranslate(m_extent.x(), m_extent.y()));
}

void ImageAccumulator::setImage(const Image &image)
{
    setImage(image, m_extent);
}

void ImageAccumulator::setImage(const Image &image, const QRectF &dirtyRect)
{
    const QRect dirty = extent::integral(extent::intersected(dirtyRect, m_extent));
    if (dirty.isEmpty())
        return;
    const Context context;
    const QImage part = m_format == Format::RGBAFloat ? context.renderFloat(image, dirty) : context.render(image, dirty);
    // Locked only after the render, so a slow one does not hold up image().
    std::lock_guard lock(m_mutex);
    // Rows of the bitmap run down from the extent's top.
    const QPoint at(dirty.x() - m_extent.x(), (m_extent.y() + m_extent.height()) - (dirty.y() + dirty.height()));
    // For an extent from y 0 to 100, a dirty part from 10 to 30 starts at row 70.
    QPainter painter(&m_pixels);
    // Source over would leave old pixels showing through translucent new ones.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (part.isNull())
        painter.fillRect(QRect(at, dirty.size()), Qt::transparent);
    else
        painter.drawImage(at, part);
}

void ImageAccumulator::clear()
{
    std::lock_guard lock(m_mutex);
    m_pixels = QImage(m_extent.size(), m_format == Format::RGBAFloat ? QImage::Format_RGBA32FPx4_Premultiplied
                                                                     : QImage::Format_ARGB32_Premultiplied);
    m_pixels.fill(Qt::transparent);
}

}  // namespace platform::imaging
