#include "library/foundation/ImageRecipeBitmaps.h"

#include "platform/imaging/Context.h"
#include "platform/imaging/Extent.h"
#include "platform/imaging/Filter.h"
#include "platform/imaging/ImageAccumulator.h"

#include <cmath>
#include <mutex>

using platform::imaging::Context;
using platform::imaging::Filter;
using platform::imaging::Image;
using platform::imaging::ImageAccumulator;
namespace extent = platform::imaging::extent;

namespace {

// The extent with whole-pixel width and height; none when empty or endless.
std::optional<QRectF> wholeExtent(const Image &image)
{
    if (image.isNull())
        return std::nullopt;
    const QRectF area = image.extent();
    if (extent::isInfinite(area) || extent::isEmpty(area))
        return std::nullopt;
    const QRectF whole(area.topLeft(), QSizeF(std::trunc(area.width()), std::trunc(area.height())));
    if (whole.isEmpty())
        return std::nullopt;
    return whole;
}

// The one pixel every average colour is read through.
struct SharedPixel {
    std::mutex mutex;
    Context context;
};

SharedPixel &sharedPixel()
{
    static SharedPixel pixel;
    return pixel;
}

}  // namespace

namespace QVXExtension {

QImage newCGImage(const Image &image)
{
    const std::optional<QRectF> area = wholeExtent(image);
    return area ? Context().render(image, *area) : QImage();
}

QImage nsImage(const Image &image)
{
    return newCGImage(image);
}

Image fixedImage(const Image &image)
{
    const std::optional<QRectF> area = wholeExtent(image);
    if (!area)
        return image;
    ImageAccumulator accumulator(*area, ImageAccumulator::Format::ARGB8);
    accumulator.setImage(image);
    return accumulator.image();
}

QColor averageColor(const Image &image)
{
    const std::shared_ptr<Filter> filter = Filter::make(QStringLiteral("CIAreaAverage"));
    if (!filter || image.isNull())
        return QColor::fromRgbF(0, 0, 0, 0);
    filter->setValue(QStringLiteral("inputImage"), QVariant::fromValue(image));
    filter->setValue(QStringLiteral("inputExtent"), image.extent());
    const Image average = filter->outputImage();
    if (average.isNull())
        return QColor::fromRgbF(0, 0, 0, 0);
    QImage pixel;
    {
        SharedPixel &shared = sharedPixel();
        std::lock_guard lock(shared.mutex);
        // The average's one pixel sits where the measured area starts.
        pixel = shared.context.render(average, QRectF(average.extent().topLeft(), QSizeF(1, 1)));
    }
    if (pixel.isNull())
        return QColor::fromRgbF(0, 0, 0, 0);
    const QRgb bytes = pixel.pixel(0, 0);
    const double alpha = qAlpha(bytes) / 255.0;
    const double divisor = std::max(alpha, 0.001);
    const auto straight = [divisor](int component) { return std::min(1.0, component / 255.0 / divisor); };
    return QColor::fromRgbF(float(straight(qRed(bytes))), float(straight(qGreen(bytes))), float(straight(qBlue(bytes))),
                            float(alpha));
}

}  // namespace QVXExtension
