#include "Tessarine/views/ColorBlend.h"

#include <algorithm>
#include <array>

namespace Tessarine {

namespace {

using Rgb = std::array<double, 3>;

double luminosity(const Rgb &c)
{
    return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2];
}

// Brings a colour moved to a new lightness back into 0…1 without changing that lightness.
Rgb clipped(Rgb c)
{
    const double l = luminosity(c);
    const double n = std::min({c[0], c[1], c[2]});
    const double x = std::max({c[0], c[1], c[2]});
    for (double &v : c) {
        if (n < 0)
            v = l + (v - l) * l / (l - n);
        if (x > 1)
            v = l + (v - l) * (1 - l) / (x - l);
    }
    return c;
}

Rgb withLuminosity(const Rgb &c, double l)
{
    const double d = l - luminosity(c);
    return clipped({c[0] + d, c[1] + d, c[2] + d});
}

}  // namespace

void ColorBlend::apply(QImage &image, const QRect &pixels, const platform::foundation::Color &colour)
{
    if (!colour.isValid() || colour.isPattern())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRect area = pixels.intersected(image.rect());
    const Rgb source{std::clamp(colour.red(), 0.0, 1.0), std::clamp(colour.green(), 0.0, 1.0),
                     std::clamp(colour.blue(), 0.0, 1.0)};
    const double weight = std::clamp(colour.alpha(), 0.0, 1.0);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = line[x];
            const int alpha = qAlpha(pixel);
            if (alpha == 0)
                continue;
            const Rgb backdrop{qRed(pixel) / double(alpha), qGreen(pixel) / double(alpha), qBlue(pixel) / double(alpha)};
            const Rgb blended = withLuminosity(source, luminosity(backdrop));
            int out[3];
            for (int i = 0; i < 3; ++i) {
                const double v = backdrop[i] + (blended[i] - backdrop[i]) * weight;
                out[i] = qRound(std::clamp(v, 0.0, 1.0) * alpha);
            }
            line[x] = qRgba(out[0], out[1], out[2], alpha);
        }
    }
}

}  // namespace Tessarine
