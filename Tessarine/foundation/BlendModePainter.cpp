#include "Tessarine/foundation/BlendModePainter.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace Tessarine {

namespace {

using Rgb = std::array<double, 3>;

double lum(const Rgb &c) { return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]; }

Rgb clipColor(Rgb c)
{
    const double l = lum(c);
    const double n = std::min({c[0], c[1], c[2]});
    const double x = std::max({c[0], c[1], c[2]});
    for (double &v : c) {
        if (n < 0 && l - n > 0)
            v = l + (v - l) * l / (l - n);
        if (x > 1 && x - l > 0)
            v = l + (v - l) * (1 - l) / (x - l);
    }
    return c;
}

Rgb setLum(const Rgb &c, double l)
{
    const double d = l - lum(c);
    return clipColor({c[0] + d, c[1] + d, c[2] + d});
}

double sat(const Rgb &c) { return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}); }

Rgb setSat(Rgb c, double s)
{
    const auto [minIt, maxIt] = std::minmax_element(c.begin(), c.end());
    if (minIt == maxIt)
        return {0, 0, 0};
    // The middle component is the one that is neither the smallest nor the largest.
    auto midIt = c.begin();
    while (midIt == minIt || midIt == maxIt)
        ++midIt;
    const double range = *maxIt - *minIt;
    Rgb result{0, 0, 0};
    if (range > 0) {
        result[size_t(midIt - c.begin())] = (*midIt - *minIt) * s / range;
        result[size_t(maxIt - c.begin())] = s;
    }
    return result;
}

// The blended colour B(backdrop, source) of the modes QPainter lacks.
Rgb blend(BlendMode mode, const Rgb &b, const Rgb &s)
{
    switch (mode) {
    case BlendMode::hue: return setLum(setSat(s, sat(b)), lum(b));
    case BlendMode::saturation: return setLum(setSat(b, sat(s)), lum(b));
    case BlendMode::color: return setLum(s, lum(b));
    case BlendMode::luminosity: return setLum(b, lum(s));
    default: return s;
    }
}

void drawPixelwise(QImage &target, const QRectF &rect, const QImage &source, BlendMode mode)
{
    const QRect area = rect.toAlignedRect().intersected(target.rect());
    if (area.isEmpty())
        return;
    // The source at the destination's scale, positioned like QPainter would place it.
    QImage placed(target.size(), QImage::Format_ARGB32_Premultiplied);
    placed.fill(Qt::transparent);
    {
        QPainter painter(&placed);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect, source);
    }
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto *dst = reinterpret_cast<QRgb *>(target.scanLine(y));
        const auto *src = reinterpret_cast<const QRgb *>(placed.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const double sa = qAlpha(src[x]) / 255.0;
            if (sa <= 0)
                continue;
            const double ba = qAlpha(dst[x]) / 255.0;
            // Premultiplied components.
            const Rgb sp{qRed(src[x]) / 255.0, qGreen(src[x]) / 255.0, qBlue(src[x]) / 255.0};
            const Rgb bp{qRed(dst[x]) / 255.0, qGreen(dst[x]) / 255.0, qBlue(dst[x]) / 255.0};
            Rgb out{};
            double outAlpha = sa + ba - sa * ba;
            if (mode == BlendMode::plusDarker) {
                // R = max(0, 1 - ((1 - D) + (1 - S))) in premultiplied form.
                outAlpha = std::min(1.0, sa + ba);
                for (size_t i = 0; i < 3; ++i)
                    out[i] = std::max(0.0, outAlpha - ((ba - bp[i]) + (sa - sp[i])));
            } else {
                const Rgb su{sp[0] / sa, sp[1] / sa, sp[2] / sa};
                const Rgb bu = ba > 0 ? Rgb{bp[0] / ba, bp[1] / ba, bp[2] / ba} : Rgb{0, 0, 0};
                const Rgb mixed = blend(mode, bu, su);
                for (size_t i = 0; i < 3; ++i)
                    out[i] = (1 - ba) * sp[i] + (1 - sa) * bp[i] + sa * ba * mixed[i];
            }
            auto byte = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
            const int alpha = byte(outAlpha);
            dst[x] = qRgba(std::min(byte(out[0]), alpha), std::min(byte(out[1]), alpha), std::min(byte(out[2]), alpha),
                           alpha);
        }
    }
}

}  // namespace

std::optional<QPainter::CompositionMode> BlendModePainter::compositionMode(BlendMode mode)
{
    using C = QPainter::CompositionMode;
    switch (mode) {
    case BlendMode::normal: return C::CompositionMode_SourceOver;
    case BlendMode::multiply: return C::CompositionMode_Multiply;
    case BlendMode::screen: return C::CompositionMode_Screen;
    case BlendMode::overlay: return C::CompositionMode_Overlay;
    case BlendMode::darken: return C::CompositionMode_Darken;
    case BlendMode::lighten: return C::CompositionMode_Lighten;
    case BlendMode::colorDodge: return C::CompositionMode_ColorDodge;
    case BlendMode::colorBurn: return C::CompositionMode_ColorBurn;
    case BlendMode::softLight: return C::CompositionMode_SoftLight;
    case BlendMode::hardLight: return C::CompositionMode_HardLight;
    case BlendMode::difference: return C::CompositionMode_Difference;
    case BlendMode::exclusion: return C::CompositionMode_Exclusion;
    case BlendMode::clear: return C::CompositionMode_Clear;
    case BlendMode::copy: return C::CompositionMode_Source;
    case BlendMode::sourceIn: return C::CompositionMode_SourceIn;
    case BlendMode::sourceOut: return C::CompositionMode_SourceOut;
    case BlendMode::sourceAtop: return C::CompositionMode_SourceAtop;
    case BlendMode::destinationOver: return C::CompositionMode_DestinationOver;
    case BlendMode::destinationIn: return C::CompositionMode_DestinationIn;
    case BlendMode::destinationOut: return C::CompositionMode_DestinationOut;
    case BlendMode::destinationAtop: return C::CompositionMode_DestinationAtop;
    case BlendMode::xor_: return C::CompositionMode_Xor;
    case BlendMode::plusLighter: return C::CompositionMode_Plus;
    case BlendMode::hue:
    case BlendMode::saturation:
    case BlendMode::color:
    case BlendMode::luminosity:
    case BlendMode::plusDarker: return std::nullopt;
    }
    return std::nullopt;
}

void BlendModePainter::draw(QImage &target, const QRectF &rect, const QImage &source, BlendMode mode)
{
    if (const auto composition = compositionMode(mode)) {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setCompositionMode(*composition);
        painter.drawImage(rect, source);
        return;
    }
    drawPixelwise(target, rect, source, mode);
}

}  // namespace Tessarine
