#include "platform/imaging/ProcessorScene.h"
#include "platform/imaging/ProcessorWarp.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTransform>

#include <cmath>
#include <vector>

using platform::imaging::ProcessorScene;
using platform::imaging::ProcessorWarp;

// Named apart, since the test files may be compiled as one.
namespace processorwarptests {

// Translucent texels of every kind: clear, opaque and in between, colours up to their alpha.
QImage texels(QImage::Format format)
{
    QImage picture(48, 40, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int alpha = (x * 37 + y * 11) % 7 == 0 ? 0 : (x * 53 + y * 29) % 5 == 0 ? 255 : (x * 7 + y * 13) % 256;
            const auto channel = [&](int seed) { return (x * seed + y * (seed + 3)) % (alpha + 1); };
            picture.setPixel(x, y, qRgba(channel(17), channel(23), channel(31), alpha));
        }
    }
    return picture.convertToFormat(format);
}

// A background the layer is laid over: every pixel translucent.
std::vector<float> background(int count)
{
    std::vector<float> row;
    for (int pixel = 0; pixel < count; ++pixel)
        row.insert(row.end(), {0.1f, 0.2f * float(pixel % 3), 0.05f, 0.4f});
    return row;
}

}  // namespace processorwarptests

using namespace processorwarptests;

// A row drawn at once goes vector by vector wherever it can; a row drawn a pixel at a time takes
// the pixel by pixel reading. Both give the same values for every reading of every picture.
TEST(ProcessorWarp, RowsDrawnAtOnceGiveWhatThePixelsDrawnOneByOneGive)
{
    const struct {
        const char *name;
        QTransform toPicture;
    } maps[] = {
        {"moved by whole pixels", QTransform(1, 0, 0, 0, -1, 0, 7, 30, 1)},
        {"turned and scaled", QTransform().translate(20, 50).rotate(17).scale(0.8, -0.9)},
        {"in perspective", QTransform(0.9, 0.05, 0.0004, -0.1, -1.1, 0.0002, 10, 60, 1)},
    };
    const QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied,
                                      QImage::Format_RGBA32FPx4_Premultiplied, QImage::Format_RGBA16FPx4_Premultiplied};
    constexpr int firstX = -20, count = 93;
    for (const auto &map : maps) {
        for (const QImage::Format format : formats) {
            for (const auto blending : {ProcessorScene::Blending::LinearLight, ProcessorScene::Blending::Encoded}) {
                for (int kind = 0; kind < 4; ++kind) {
                    ProcessorScene::Layer layer;
                    layer.picture = texels(format);
                    layer.toPicture = map.toPicture;
                    layer.bounds = QRectF(-100, -100, 400, 400);
                    layer.quad = kind == 1;
                    layer.edgesRepeated = kind == 2;
                    layer.silhouette = kind == 3;
                    layer.colour = QVector4D(0.16f, 0.24f, 0.32f, 0.8f);
                    SCOPED_TRACE(testing::Message() << map.name << ", format " << int(format) << ", blending "
                                                    << int(blending) << ", kind " << kind);
                    const ProcessorWarp warp(layer, blending);
                    for (int y = -5; y < 70; y += 3) {
                        std::vector<float> atOnce = background(count), oneByOne = atOnce;
                        warp.drawOver(atOnce.data(), firstX, y, count);
                        for (int pixel = 0; pixel < count; ++pixel)
                            warp.drawOver(oneByOne.data() + pixel * 4, firstX + pixel, y, 1);
                        for (size_t value = 0; value < atOnce.size(); ++value)
                            ASSERT_NEAR(atOnce[value], oneByOne[value], 1e-5f) << "row " << y << ", pixel " << value / 4;
                    }
                }
            }
        }
    }
}
