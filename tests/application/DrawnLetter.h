#pragma once

#include "application/holders/LMTextholderView.h"

#include "platform/animation/Layer.h"
#include "platform/animation/LayerRenderer.h"

#include <QImage>
#include <QLineF>
#include <QPoint>

#include <functional>
#include <optional>

namespace applicationtest {

// The point of the canvas where the holder's picture has the pixel nearest to its middle for which
// `wanted` holds (given the picture and the pixel), or none.
inline std::optional<QPoint> pixelNearestTheMiddle(LMTextholderView *holder,
                                                   const std::function<bool(const QImage &, int, int)> &wanted)
{
    const std::shared_ptr<platform::animation::Layer> layer = holder->imageLayer();
    const QImage drawn = platform::animation::LayerRenderer::renderToImage(*layer);
    const QPointF middle(drawn.width() / 2.0, drawn.height() / 2.0);
    std::optional<QPointF> nearest;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QPointF pixel(x + 0.5, y + 0.5);
            if (wanted(drawn, x, y) && (!nearest || QLineF(pixel, middle).length() < QLineF(*nearest, middle).length()))
                nearest = pixel;
        }
    if (!nearest)
        return std::nullopt;
    return layer->convertPointTo(layer->bounds().topLeft() + *nearest, layer->superlayer()).toPoint();
}

// The point of the canvas where the holder draws a letter, the nearest to the holder's middle: a
// holder that is not selected takes a click only where it is drawn.
inline std::optional<QPoint> drawnLetterNearestTheMiddle(LMTextholderView *holder)
{
    return pixelNearestTheMiddle(holder, [](const QImage &drawn, int x, int y) { return qAlpha(drawn.pixel(x, y)) == 255; });
}

// The point of the canvas between two of the holder's letters, the nearest to its middle: nothing
// is drawn within a few pixels of it, and letters are drawn left and right of it on its line.
inline std::optional<QPoint> gapBetweenLettersNearestTheMiddle(LMTextholderView *holder)
{
    constexpr int clear = 2;
    return pixelNearestTheMiddle(holder, [](const QImage &drawn, int x, int y) {
        if (x < clear || y < clear || x >= drawn.width() - clear || y >= drawn.height() - clear)
            return false;
        for (int dy = -clear; dy <= clear; ++dy)
            for (int dx = -clear; dx <= clear; ++dx)
                if (qAlpha(drawn.pixel(x + dx, y + dy)) != 0)
                    return false;
        const auto inkFrom = [&drawn, x, y](int step) {
            for (int each = x + step; each >= 0 && each < drawn.width(); each += step)
                if (qAlpha(drawn.pixel(each, y)) == 255)
                    return true;
            return false;
        };
        return inkFrom(-1) && inkFrom(1);
    });
}

}  // namespace applicationtest
