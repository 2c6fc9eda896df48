#include "Tessarine/views/VXAlphaSupportingLayer.h"

#include "platform/foundation/Log.h"

#include <QPainter>

namespace Tessarine {

namespace {

// Alpha at or below this counts as transparent (up to about 31 % coverage).
constexpr int transparentAlpha = 79;

}  // namespace

void VXAlphaSupportingLayer::setCiImage(const platform::imaging::Image &image)
{
    m_ciImage = image;
    setNeedsDisplay();
}

void VXAlphaSupportingLayer::drawInContext(QPainter &painter)
{
    if (m_ciImage.isNull())
        return;
    const QPaintDevice *target = painter.device();
    if (!m_ciContext || m_lastContext != target) {
        m_ciContext = std::make_shared<platform::imaging::Context>();
        m_lastContext = target;
    }
    const QRectF extent = m_ciImage.extent();
    const QImage rendered = m_ciContext->render(m_ciImage, extent);
    if (!rendered.isNull())
        painter.drawImage(bounds(), rendered);
}

platform::animation::Layer *VXAlphaSupportingLayer::hitTest(const QPointF &pointInSuperlayer)
{
    Layer *hit = Layer::hitTest(pointInSuperlayer);
    if (hit != this)
        return hit;
    const QPointF local = convertPointFrom(pointInSuperlayer, superlayer());
    return alpha(local) > transparentAlpha ? this : nullptr;
}

int VXAlphaSupportingLayer::alpha(const QPointF &point)
{
    QImage pixel(1, 1, QImage::Format_Alpha8);
    if (pixel.isNull()) {
        platform::foundation::Log::warning(QStringLiteral("Cannot create CGContext to get alpha."));
        return 255;
    }
    pixel.fill(0);
    {
        QPainter painter(&pixel);
        painter.translate(-point);
        renderInContext(painter);
    }
    return qAlpha(pixel.pixel(0, 0));
}

std::shared_ptr<platform::animation::Layer> VXAlphaSupportingLayer::makePresentationCopy() const
{
    return std::make_shared<VXAlphaSupportingLayer>(static_cast<const Layer &>(*this));
}

}  // namespace Tessarine
