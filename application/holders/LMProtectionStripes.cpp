/*
 * Draws a stripe pattern over a picture with one filter that is kept for the life of the process.
 * laidOver() lends that filter the picture as background, takes the output, clears the background
 * and then renders the output to a bitmap. Every call changes the same filter object, so calls
 * must not overlap.
 */
#include "application/holders/LMProtectionStripes.h"

#include "library/compositing/VXImageOverlayFilter.h"
#include "platform/foundation/Bundle.h"
#include "platform/imaging/Context.h"
#include "platform/imaging/ImageFile.h"

using platform::imaging::Image;

namespace {

VXImageOverlayFilter &sharedStripeFilter()
{
    // Runs on the first call only: a stripe image that cannot be found or decoded then is not
    // looked for again.
    static VXImageOverlayFilter *const filter = [] {
        VXImageOverlayFilter::registerClassOnce();
        auto *made = new VXImageOverlayFilter();
        const std::optional<QString> path =
            platform::foundation::Bundle::main().pathForResource(QStringLiteral("ProtectionStripe"), QStringLiteral("png"));
        const QImage stripe = path ? platform::imaging::ImageFile::decode(*path) : QImage();
        if (!stripe.isNull())
            made->setValue(VXFilter::imageKey, QVariant::fromValue(Image::fromBitmap(stripe)));
        made->setValue(QStringLiteral("inputRotation"), -30.0);
        return made;
    }();
    return *filter;
}

}  // namespace

QImage LMProtectionStripes::laidOver(const QImage &picture)
{
    if (picture.isNull())
        return picture;
    VXImageOverlayFilter &filter = sharedStripeFilter();
    const Image background = Image::fromBitmap(picture);
    filter.setValue(VXFilter::backgroundKey, QVariant::fromValue(background));
    const Image striped = filter.outputImage();
    // The shared filter keeps no holder's picture.
    filter.setValue(VXFilter::backgroundKey, QVariant());
    // Rendering just the background's extent keeps the pattern from enlarging the result.
    const QImage drawn = striped.isNull() ? QImage() : platform::imaging::Context().render(striped, background.extent());
    return drawn.isNull() ? picture : drawn;
}
