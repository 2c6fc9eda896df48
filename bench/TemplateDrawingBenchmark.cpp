// Nine-slice template drawing as the palette controls use it: a 20 × 20 point template with
// 5-point caps into a 200 × 30 point control at pixel ratio 2. Goal: at most 0.1 ms a call, so
// that a window of fifty such controls redraws within one frame.

#include "Tessarine/foundation/ImageDrawing.h"

#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

platform::appkit::Image controlTemplate()
{
    QImage bitmap(40, 40, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    {
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::black);
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(0, 0, 40, 40), 10, 10);
    }
    auto image = platform::appkit::Image::fromBitmap(bitmap, 2.0);
    image.setTemplate(true);
    image.setCapInsets({5, 5, 5, 5});
    return image;
}

void drawTemplateIntoControl(benchmark::State &state)
{
    const auto image = controlTemplate();
    QImage target(400, 60, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(2.0);
    for (auto _ : state) {
        target.fill(Qt::transparent);
        QPainter painter(&target);
        Tessarine::drawTemplate(painter, image, QRectF(0, 0, 200, 30), QColor(40, 120, 230));
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(drawTemplateIntoControl)->Unit(benchmark::kMicrosecond);

}  // namespace
