/*
 * Paints a bitmap and reports what the painting cost. setImage marks the layer for drawing;
 * drawInContext then paints, records the duration and posts the notification, on which an observer
 * can read lastRenderDuration.
 */
#include "library/views/VXCIImageLayer.h"

#include "platform/foundation/NotificationCenter.h"

#include <QElapsedTimer>
#include <QPainter>

using platform::animation::Animation;
using platform::animation::ContentsGravity;
using platform::animation::Layer;
using platform::foundation::NotificationCenter;

VXCIImageLayer::VXCIImageLayer()
{
    setNeedsDisplayOnBoundsChange(false);
    setContentsGravity(ContentsGravity::Resize);
}

void VXCIImageLayer::setImage(const QImage &image)
{
    m_image = image;
    m_imageSize = image.size();
    setNeedsDisplay();
}

void VXCIImageLayer::drawInContext(QPainter &painter)
{
    QElapsedTimer timer;
    timer.start();
    if (hasImage() && m_imageSize.width() > 0) {
        // Only the width sets the scale: a 200 by 100 image in bounds 100 wide is drawn 100 by 50,
        // whatever their height.
        const double scale = bounds().width() / m_imageSize.width();
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(scale, scale);
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(m_imageSize)), m_image);
        painter.restore();
    }
    // Stored before the post, so observers read the time of this very drawing and their own work
    // is not counted in it.
    m_lastRenderDuration = m_baseDuration + timer.nsecsElapsed() / 1e9;
    NotificationCenter::defaultCenter().post(didDrawNotification, static_cast<const void *>(this));
}

std::shared_ptr<Animation> VXCIImageLayer::actionForKey(const QString &key)
{
    if (key == QLatin1String("opacity"))
        return Layer::actionForKey(key);
    return nullptr;
}

std::shared_ptr<Layer> VXCIImageLayer::makePresentationCopy() const
{
    return std::make_shared<VXCIImageLayer>(*this);
}
