/*
 * Maps a frame into memory and turns it into an image that owns its pixels. Layouts that QImage
 * knows are copied as they are; the YUV layouts are converted pixel by pixel, each case working
 * out where a pixel's brightness and its shared colour samples lie. An invalid frame, a failed
 * mapping or an unhandled layout gives a null image.
 */
#include "library/movies/VideoFramePixels.h"

#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <algorithm>

namespace {

// Studio-range BT.601 (what JPEG-based and most standard-definition movies carry) to RGB.
QRgb rgbFromYuv(int y, int u, int v)
{
    // Fixed-point arithmetic in 1/256 steps: 298/256 stretches the brightness range 16–235 to
    // 0–255. For a grey with y = 235, 219 × 298 = 65262, which rounds to 255.
    const int c = std::max(0, y - 16) * 298;
    const int d = u - 128;
    const int e = v - 128;
    // Adding 128, half a step, rounds instead of cutting off; the clamp catches colours outside
    // the RGB range.
    const auto clamp = [](int value) { return std::clamp((value + 128) >> 8, 0, 255); };
    return qRgb(clamp(c + 409 * e), clamp(c - 100 * d - 208 * e), clamp(c + 516 * d));
}

// Full-range (JPEG) BT.601 to RGB.
QRgb rgbFromFullRangeYuv(int y, int u, int v)
{
    // Brightness already spans 0–255 and is only scaled to the 1/256 steps. With y = 128 and v =
    // 228, red comes to 268 and is clamped to 255.
    const int c = y * 256;
    const int d = u - 128;
    const int e = v - 128;
    const auto clamp = [](int value) { return std::clamp((value + 128) >> 8, 0, 255); };
    return qRgb(clamp(c + 359 * e), clamp(c - 88 * d - 183 * e), clamp(c + 454 * d));
}

}  // namespace

QImage VideoFramePixels::image(const QVideoFrame &source)
{
    // Mapping needs a frame that is not const; the copy shares the source's data.
    QVideoFrame frame(source);
    if (!frame.isValid() || !frame.map(QVideoFrame::ReadOnly))
        return {};
    const QVideoFrameFormat::PixelFormat layout = frame.pixelFormat();
    const int width = frame.width();
    const int height = frame.height();
    QImage picture;
    const QImage::Format direct = QVideoFrameFormat::imageFormatFromPixelFormat(layout);
    if (direct != QImage::Format_Invalid) {
        // The inner QImage merely wraps the mapped memory, so a deep copy is taken before unmap
        // ends access to it.
        picture = QImage(frame.bits(0), width, height, frame.bytesPerLine(0), direct).copy();
    } else {
        // A frame that does not state full range is converted as studio range.
        const bool fullRange = frame.surfaceFormat().colorRange() == QVideoFrameFormat::ColorRange_Full;
        const auto toRgb = fullRange ? rgbFromFullRangeYuv : rgbFromYuv;
        const auto sample = [&frame](int plane, int x, int y) {
            // Rows are found by the plane's stride, which can exceed the width because of padding.
            return int(frame.bits(plane)[y * frame.bytesPerLine(plane) + x]);
        };
        switch (layout) {
        case QVideoFrameFormat::Format_YUV420P:
        case QVideoFrameFormat::Format_YV12:
        case QVideoFrameFormat::Format_YUV422P: {
            // YV12 stores the V plane before the U plane.
            const bool swapped = layout == QVideoFrameFormat::Format_YV12;
            // 4:2:0 halves the colour rows too, while 4:2:2 keeps them all. Pixel (5, 3) uses
            // colour sample (2, 1) in the first and (2, 3) in the second.
            const int rowShift = layout == QVideoFrameFormat::Format_YUV422P ? 0 : 1;
            picture = QImage(width, height, QImage::Format_RGB32);
            for (int y = 0; y < height; ++y) {
                auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
                for (int x = 0; x < width; ++x) {
                    const int u = sample(swapped ? 2 : 1, x / 2, y >> rowShift);
                    const int v = sample(swapped ? 1 : 2, x / 2, y >> rowShift);
                    row[x] = toRgb(sample(0, x, y), u, v);
                }
            }
            break;
        }
        case QVideoFrameFormat::Format_NV12:
        case QVideoFrameFormat::Format_NV21: {
            const bool swapped = layout == QVideoFrameFormat::Format_NV21;
            picture = QImage(width, height, QImage::Format_RGB32);
            for (int y = 0; y < height; ++y) {
                auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
                for (int x = 0; x < width; ++x) {
                    // Colour values alternate in the second plane, one pair for two pixels: for x
                    // = 5, U is at 4 and V at 5, or the reverse in NV21.
                    const int pair = (x / 2) * 2;
                    const int u = sample(1, pair + (swapped ? 1 : 0), y / 2);
                    const int v = sample(1, pair + (swapped ? 0 : 1), y / 2);
                    row[x] = toRgb(sample(0, x, y), u, v);
                }
            }
            break;
        }
        case QVideoFrameFormat::Format_YUYV:
        case QVideoFrameFormat::Format_UYVY: {
            const bool lumaFirst = layout == QVideoFrameFormat::Format_YUYV;
            picture = QImage(width, height, QImage::Format_RGB32);
            for (int y = 0; y < height; ++y) {
                auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
                for (int x = 0; x < width; ++x) {
                    // Two pixels share four bytes. For x = 5 the group starts at 8: YUYV has the
                    // brightness at 10, U at 9 and V at 11; UYVY has them at 11, 8 and 10.
                    const int pair = (x / 2) * 4;
                    const int luma = sample(0, pair + (lumaFirst ? 0 : 1) + (x % 2) * 2, y);
                    const int u = sample(0, pair + (lumaFirst ? 1 : 0), y);
                    const int v = sample(0, pair + (lumaFirst ? 3 : 2), y);
                    row[x] = toRgb(luma, u, v);
                }
            }
            break;
        }
        default:
            break;
        }
    }
    // Reached by every layout, handled or not, so each successful map is paired with an unmap.
    frame.unmap();
    return picture;
}
