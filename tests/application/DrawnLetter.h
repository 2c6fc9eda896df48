#pragma once

#include "application/holders/LMTextholderView.h"

#include "platform/animation/Layer.h"
#include "platform/animation/LayerRenderer.h"

#include <QImage>
#include <QLineF>
#include <QPoint>

#include <optional>

namespace applicationtest {

// The point of the canvas where the holder draws a letter, the nearest to the holder's middle: a
// holder that is not selected takes a click only where it is drawn.
inline std::optional<QPoint> drawnLetterNearestTheMiddle(LMTextholderView *holder)
{
    const std::shared_ptr<platform::animation::Layer> layer = holder->imageLayer();
    const QImage drawn = platform::animation::LayerRenderer::renderToImage(*layer);
    const QPointF middle(drawn.width() / 2.0, drawn.height() / 2.0);
    std::optional<QPointF> nearest;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QPointF pixel(x + 0.5, y + 0.5);
            if (qAlpha(drawn.pixel(x, y)) == 255
                && (!nearest || QLineF(pixel, middle).length() < QLineF(*nearest, middle).length()))
                nearest = pixel;
        }
    if (!nearest)
        return std::nullopt;
    return layer->convertPointTo(layer->bounds().topLeft() + *nearest, layer->superlayer()).toPoint();
}

}  // namespace applicationtest
