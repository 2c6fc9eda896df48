#pragma once

#include "InkLines.h"

#include "application/holders/LMTextholderView.h"

#include "platform/animation/Layer.h"
#include "platform/animation/LayerRenderer.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace applicationtest {

// The text holder's lines of letters where the canvas draws them, as shares of the canvas's width
// and height (outside 0 to 1 where they pass an edge of the canvas).
inline std::vector<QRectF> holderLinesOnCanvas(LMTextholderView *holder, QSizeF canvas)
{
    const std::shared_ptr<platform::animation::Layer> layer = holder->imageLayer();
    const QImage drawn = platform::animation::LayerRenderer::renderToImage(*layer);
    std::vector<QRectF> lines;
    for (const QRectF &line : inkLines(drawn, [](QRgb pixel) { return qAlpha(pixel) > 128; })) {
        const QRectF inPixels(line.x() * drawn.width(), line.y() * drawn.height(), line.width() * drawn.width(),
                              line.height() * drawn.height());
        const QPointF topLeft = layer->convertPointTo(layer->bounds().topLeft() + inPixels.topLeft(), layer->superlayer());
        const QPointF bottomRight =
            layer->convertPointTo(layer->bounds().topLeft() + inPixels.bottomRight(), layer->superlayer());
        lines.emplace_back(QPointF(topLeft.x() / canvas.width(), topLeft.y() / canvas.height()),
                           QPointF(bottomRight.x() / canvas.width(), bottomRight.y() / canvas.height()));
    }
    return lines;
}

// The lines, one a row, for a failure's message.
inline std::string described(const std::vector<QRectF> &lines)
{
    std::string text;
    for (const QRectF &line : lines)
        text += QStringLiteral("\n  x %1 to %2, y %3 to %4")
                    .arg(line.left(), 0, 'f', 3)
                    .arg(line.right(), 0, 'f', 3)
                    .arg(line.top(), 0, 'f', 3)
                    .arg(line.bottom(), 0, 'f', 3)
                    .toStdString();
    return text;
}

}  // namespace applicationtest
