#include "platform/animation/ShadowDrawing.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::animation::shadow {

void blur(QImage &image, double sigma)
{
    if (sigma < 0.5)
        return;
    const int radius = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    const int width = image.width(), height = image.height();
    std::vector<quint32> line(std::max(width, height));
    const auto pass = [&](quint32 *first, int count, int stride) {
        for (int i = 0; i < count; ++i)
            line[i] = first[i * stride];
        const int window = 2 * radius + 1;
        for (int channel = 0; channel < 32; channel += 8) {
            int sum = 0;
            for (int i = -radius; i <= radius; ++i)
                sum += i >= 0 && i < count ? (line[i] >> channel) & 0xff : 0;
            for (int i = 0; i < count; ++i) {
                quint32 &out = first[i * stride];
                out = (out & ~(0xffu << channel)) | (quint32(sum / window) << channel);
                const int leaving = i - radius, entering = i + radius + 1;
                if (leaving >= 0)
                    sum -= (line[leaving] >> channel) & 0xff;
                if (entering < count)
                    sum += (line[entering] >> channel) & 0xff;
            }
        }
    };
    const int stride = image.bytesPerLine() / 4;
    quint32 *bits = reinterpret_cast<quint32 *>(image.bits());
    for (int round = 0; round < 3; ++round) {
        for (int y = 0; y < height; ++y)
            pass(bits + y * stride, width, 1);
        for (int x = 0; x < width; ++x)
            pass(bits + x, height, stride);
    }
}

void drawWithShadow(QPainter &painter, const QRectF &area, const QColor &colour, double sigma, const QPointF &offset,
                    const std::function<void(QPainter &)> &draw)
{
    const int margin = int(std::ceil(3 * sigma)) + 1;
    const QRect pixels = area.toAlignedRect().adjusted(-margin, -margin, margin, margin);
    QImage shadow(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter shadowPainter(&shadow);
        shadowPainter.setRenderHints(painter.renderHints());
        shadowPainter.translate(-pixels.topLeft());
        draw(shadowPainter);
        shadowPainter.resetTransform();
        shadowPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        shadowPainter.fillRect(shadow.rect(), colour);
    }
    blur(shadow, sigma);
    painter.drawImage(QPointF(pixels.topLeft()) + offset, shadow);
    draw(painter);
}

}  // namespace platform::animation::shadow
