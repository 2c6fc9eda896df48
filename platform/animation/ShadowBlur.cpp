#include "platform/animation/ShadowBlur.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::animation {

// Three box blurs in a row, close to a Gaussian of the given standard deviation.
void blurShadow(QImage &image, double sigma)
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

}  // namespace platform::animation
