#include "platform/imaging/Context.h"

#include "platform/foundation/Log.h"
#include "platform/gpu/Device.h"
#include "platform/imaging/Extent.h"
#include "platform/imaging/ImageNode.h"
#include "platform/imaging/LargeBitmap.h"
#include "platform/imaging/Renderer.h"
#include "platform/imaging/StripFileWriter.h"

#include <QColorSpace>
#include <QImageWriter>

#include <algorithm>
#include <future>
#include <optional>

using platform::foundation::Log;

namespace platform::imaging {

namespace {

// The pixels of the rectangle, when it can be rendered; none, with a warning, otherwise.
std::optional<QRect> renderablePixels(const Image &image, const QRectF &rect)
{
    if (image.isNull())
        return std::nullopt;
    if (extent::isInfinite(rect) || extent::isEmpty(rect)) {
        Log::warning(QStringLiteral("cannot render an empty or endless rectangle"));
        return std::nullopt;
    }
    return extent::integral(rect);
}

// Whether this thread's device can render; false, with a warning, otherwise. Asked only for a
// recipe the processor does not draw whole, which neither opens the device nor waits for it.
bool deviceReady()
{
    gpu::Device *device = gpu::Device::shared();
    if (!device || !device->makeCurrent()) {
        Log::warning(QStringLiteral("cannot render without an OpenGL device: ") + gpu::Device::failureReason());
        return false;
    }
    return true;
}

QImage renderAs(const Image &image, const QRectF &rect, QImage::Format format)
{
    const std::optional<QRect> pixels = renderablePixels(image, rect);
    if (!pixels)
        return {};
    if (!Context::withinBitmapBound(pixels->size(), QImage::toPixelFormat(format).bitsPerPixel() / 8)) {
        Log::warning(QStringLiteral("refused to render a %1 x %2 bitmap, more than memory may hold").arg(pixels->width()).arg(pixels->height()));
        return {};
    }
    if (!(Renderer::drawsWithoutDevice(*image.node(), format) || deviceReady()))
        return {};
    QImage bitmap = largeBitmap(pixels->size(), format);
    if (bitmap.isNull()) {
        Log::warning(QStringLiteral("no memory for a %1 x %2 bitmap").arg(pixels->width()).arg(pixels->height()));
        return {};
    }
    Renderer renderer;
    if (!renderer.renderInto(image.node(), *pixels, bitmap)) {
        Log::warning(QStringLiteral("rendering an image failed"));
        return {};
    }
    bitmap.setColorSpace(format == QImage::Format_ARGB32_Premultiplied ? QColorSpace(QColorSpace::SRgb)
                                                                       : QColorSpace(QColorSpace::SRgbLinear));
    return bitmap;
}

// Rows of the strips an export the processor draws whole is written in: two such strips are in
// memory at once, one rendered while the other is written.
constexpr int processorStripRows = 128;

// Renders a strip of `rows` rows at a time, top strip first, and hands each to the writer; the
// whole image is never in memory. Two bitmaps take turns: the writer writes one strip on a
// thread of its own while the next is rendered into the other. Strips are counted from the
// bottom, so that strips of the tiles' height are cut where render() cuts its tiles and both
// give the same pixels.
bool writeInStrips(const Image &image, const QRect &pixels, StripFileWriter &writer, int rows,
                   const Context::StripWritten &stripWritten)
{
    const QSize stripSize(pixels.width(), std::min(pixels.height(), rows));
    QImage buffers[2] = {largeBitmap(stripSize, writer.stripFormat()), largeBitmap(stripSize, writer.stripFormat())};
    if (buffers[0].isNull() || buffers[1].isNull()) {
        Log::warning(QStringLiteral("no memory for a %1 x %2 bitmap").arg(stripSize.width()).arg(stripSize.height()));
        return false;
    }
    Renderer renderer;
    std::future<bool> writing;
    // The strip being written, and how much of the image is written once it is.
    double writtenWhenDone = 0;
    const auto previousWritten = [&] {
        if (!writing.valid())
            return true;
        return writing.get() && (!stripWritten || stripWritten(writtenWhenDone));
    };
    int height = (pixels.height() - 1) % rows + 1;
    for (int top = pixels.top() + pixels.height(), turn = 0; top > pixels.top(); top -= height, height = rows, turn ^= 1) {
        QImage &buffer = buffers[turn];
        QImage strip(buffer.bits(), buffer.width(), height, buffer.bytesPerLine(), buffer.format());
        const bool rendered = renderer.renderInto(image.node(), QRect(pixels.left(), top - height, pixels.width(), height), strip);
        if (!previousWritten())
            return false;
        if (!rendered) {
            Log::warning(QStringLiteral("rendering an image failed"));
            return false;
        }
        writtenWhenDone = double(pixels.top() + pixels.height() - (top - height)) / pixels.height();
        writing = std::async(std::launch::async, [&writer, strip] { return writer.write(strip); });
    }
    return previousWritten() && writer.finish();
}

}  // namespace

bool Context::withinBitmapBound(QSizeF size, int bytesPerPixel)
{
    // Compared in floating point: the product of two large sides overflows any integer.
    return size.width() * size.height() * bytesPerPixel <= double(largestBitmapBytes);
}

QImage Context::render(const Image &image, const QRectF &rect) const
{
    return renderAs(image, rect, QImage::Format_ARGB32_Premultiplied);
}

QImage Context::renderFloat(const Image &image, const QRectF &rect) const
{
    return renderAs(image, rect, QImage::Format_RGBA32FPx4_Premultiplied);
}

bool Context::write(const Image &image, const QRectF &rect, const QString &path, const QByteArray &format,
                    const QByteArray &exifSegment, const StripWritten &stripWritten) const
{
    if (const QImage::Format strips = StripFileWriter::stripFormatFor(path, format); strips != QImage::Format_Invalid) {
        // Asked before the writer is made: a file already at the path stays where the image
        // cannot be rendered at all.
        const std::optional<QRect> pixels = renderablePixels(image, rect);
        const bool withoutDevice = pixels && Renderer::drawsWithoutDevice(*image.node(), strips);
        if (!pixels || !(withoutDevice || deviceReady()))
            return false;
        // The device draws in tiles, and a strip of the tiles' height costs it no more passes
        // than a shorter one. The processor draws row by row whatever the strip's height: a
        // short strip keeps less of the output in memory.
        const int rows = withoutDevice ? processorStripRows : Renderer::tileSide;
        // A picture so wide that one strip outgrows the bound is refused before its file is made.
        if (!withinBitmapBound(QSizeF(pixels->width(), std::min(pixels->height(), rows)), QImage::toPixelFormat(strips).bitsPerPixel() / 8)) {
            Log::warning(QStringLiteral("refused to write a %1 x %2 picture, more than memory may hold").arg(pixels->width()).arg(pixels->height()));
            return false;
        }
        const std::unique_ptr<StripFileWriter> writer = StripFileWriter::create(path, format, pixels->size(), exifSegment);
        return writer && writeInStrips(image, *pixels, *writer, rows, stripWritten);
    }
    const QImage bitmap = render(image, rect);
    if (bitmap.isNull())
        return false;
    QImageWriter writer(path, format);
    if (!writer.write(bitmap)) {
        Log::warning(QStringLiteral("could not write %1: %2").arg(path, writer.errorString()));
        return false;
    }
    return true;
}

}  // namespace platform::imaging
