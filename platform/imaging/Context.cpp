#include "platform/imaging/Context.h"

#include "platform/foundation/Log.h"
#include "platform/gpu/Device.h"
#include "platform/imaging/Extent.h"
#include "platform/imaging/ImageNode.h"
#include "platform/imaging/Renderer.h"

#include <QColorSpace>
#include <QImageWriter>

using platform::foundation::Log;

namespace platform::imaging {

namespace {

QImage renderAs(const Image &image, const QRectF &rect, QImage::Format format)
{
    if (image.isNull())
        return {};
    if (extent::isInfinite(rect) || extent::isEmpty(rect)) {
        Log::warning(QStringLiteral("cannot render an empty or endless rectangle"));
        return {};
    }
    const QRect pixels = extent::integral(rect);
    gpu::Device *device = gpu::Device::shared();
    if (!device || !device->makeCurrent()) {
        Log::warning(QStringLiteral("cannot render without an OpenGL device: ") + gpu::Device::failureReason());
        return {};
    }
    QImage bitmap(pixels.size(), format);
    if (bitmap.isNull()) {
        Log::warning(QStringLiteral("no memory for a %1 x %2 bitmap").arg(pixels.width()).arg(pixels.height()));
        return {};
    }
    Renderer renderer;
    if (!renderer.renderInto(image.node(), pixels, bitmap)) {
        Log::warning(QStringLiteral("rendering an image failed"));
        return {};
    }
    bitmap.setColorSpace(format == QImage::Format_ARGB32_Premultiplied ? QColorSpace(QColorSpace::SRgb)
                                                                       : QColorSpace(QColorSpace::SRgbLinear));
    return bitmap;
}

}  // namespace

QImage Context::render(const Image &image, const QRectF &rect) const
{
    return renderAs(image, rect, QImage::Format_ARGB32_Premultiplied);
}

QImage Context::renderFloat(const Image &image, const QRectF &rect) const
{
    return renderAs(image, rect, QImage::Format_RGBA32FPx4_Premultiplied);
}

bool Context::write(const Image &image, const QRectF &rect, const QString &path, const QByteArray &format) const
{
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
