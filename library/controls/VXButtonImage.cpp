/*
 * Decodes a button image on first request and keeps the result, so the factories only record a
 * path, a ready image or two source images. image() does the work for all three, and size() goes
 * through it, so asking for a size also decodes.
 */
#include "library/controls/VXButtonImage.h"

#include <QPainter>

std::shared_ptr<VXButtonImage> VXButtonImage::fromFile(const QString &path)
{
    auto made = std::make_shared<VXButtonImage>();
    made->m_path = path;
    return made;
}

std::shared_ptr<VXButtonImage> VXButtonImage::fromImage(const QImage &image)
{
    auto made = std::make_shared<VXButtonImage>();
    made->m_image = image;
    made->m_decoded = true;
    return made;
}

std::shared_ptr<VXButtonImage> VXButtonImage::hoverImageForImage(const std::shared_ptr<VXButtonImage> &normal,
                                                                const std::shared_ptr<VXButtonImage> &down)
{
    auto made = std::make_shared<VXButtonImage>();
    made->m_normal = normal;
    made->m_down = down;
    return made;
}

const QImage &VXButtonImage::image() const
{
    if (m_decoded)
        return m_image;
    // Set before the attempt, so an unreadable file or a missing normal image stays null and is
    // not tried again.
    m_decoded = true;
    if (!m_path.isEmpty()) {
        m_image = QImage(m_path);
    } else if (m_normal) {
        const QImage &normal = m_normal->image();
        if (normal.isNull())
            return m_image;
        // The canvas has the normal image's pixels and ratio, so painting is in points: 40 x 20
        // pixels at ratio 2 give an area of 20 x 10. The down image is stretched to that area
        // whatever its own size.
        QImage composed(normal.size(), QImage::Format_ARGB32_Premultiplied);
        composed.setDevicePixelRatio(normal.devicePixelRatio());
        composed.fill(Qt::transparent);
        QPainter painter(&composed);
        const QRectF area(QPointF(), QSizeF(normal.size()) / normal.devicePixelRatio());
        painter.drawImage(area, normal);
        if (m_down && !m_down->image().isNull()) {
            painter.setOpacity(0.5);
            painter.drawImage(area, m_down->image());
        }
        painter.end();
        m_image = composed;
    }
    return m_image;
}

QSizeF VXButtonImage::size() const
{
    const QImage &decoded = image();
    if (decoded.isNull())
        return {};
    return QSizeF(decoded.size()) / decoded.devicePixelRatio();
}
