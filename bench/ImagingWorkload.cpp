// One of the image engine's three benchmark workloads as a whole program: read the input files,
// render, write the output file. bench/compare_imagemagick.sh times it and ImageMagick doing
// the same work on the same files, process against process, and as the running program exports
// (see RepeatedExport).
//   usage: ImagingWorkload [--repeat N] blur <photo> <output>
//          ImagingWorkload [--repeat N] warp <photo> <output>
//          ImagingWorkload [--repeat N] layers <canvas> <layer> <output>
#include "RepeatedExport.h"
#include "StandIn.h"

#include "platform/imaging/Context.h"
#include "platform/imaging/Filter.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/ImageFile.h"
#include "platform/imaging/Renderer.h"

#include <QCoreApplication>
#include <QTransform>

#include <cstdio>

using namespace platform::imaging;

namespace {

Image read(const char *path)
{
    return Image::fromBitmap(ImageFile::decode(QString::fromLocal8Bit(path)));
}

// A Gaussian blur of sigma 10 with the edge pixels repeated outward, cut to the photo.
Image blurred(const Image &photo)
{
    auto blur = Filter::make(QStringLiteral("CIGaussianBlur"));
    blur->setValue(QStringLiteral("inputImage"), QVariant::fromValue(photo.clampedToExtent()));
    blur->setValue(QStringLiteral("inputRadius"), 10.0);
    return blur->outputImage().cropped(photo.extent());
}

// Turned 7 degrees clockwise on screen and scaled by 1.1 and 0.95 about the photo's centre, read
// with linear interpolation, transparent outside, on the photo's own frame.
Image warped(const Image &photo)
{
    const QPointF centre = photo.extent().center();
    QTransform warp;
    warp.translate(centre.x(), centre.y()).rotate(-7).scale(1.1, 0.95).translate(-centre.x(), -centre.y());
    return photo.transformed(warp).cropped(photo.extent());
}

// Twenty copies of the layer over the canvas, the n-th with its top left corner n * (110, 45)
// pixels from the canvas's top left.
Image layered(const Image &canvas, const Image &layer)
{
    Image result = canvas;
    const double canvasHeight = canvas.extent().height(), layerHeight = layer.extent().height();
    for (int n = 0; n < 20; ++n)
        result = layer.transformed(QTransform::fromTranslate(n * 110, canvasHeight - layerHeight - n * 45))
                     .composited(result);
    return result;
}

}  // namespace

int main(int argc, char **argv)
{
    const int repeats = RepeatedExport::takeCount(argc, argv);
    QCoreApplication application(argc, argv);
    const QByteArray work = argc > 1 ? argv[1] : "";
    const bool single = (work == "blur" || work == "warp") && argc == 4;
    if (repeats < 0 || (!single && !(work == "layers" && argc == 5))) {
        std::fprintf(stderr,
                     "usage: %s [--repeat N] blur|warp <photo> <output>\n"
                     "       %s [--repeat N] layers <canvas> <layer> <output>\n",
                     argv[0], argv[0]);
        return 2;
    }
    const auto recipe = [&](const Image &input, const Image &layer) {
        if (input.isNull() || (!single && layer.isNull()))
            return Image();
        return work == "blur" ? blurred(input) : work == "warp" ? warped(input) : layered(input, layer);
    };
    // The TIFF is written in 8 bits.
    const auto needsDevice = [&] {
        const Image probe = recipe(standIn(argv[2]), single ? Image() : standIn(argv[3]));
        return probe.isNull() || !Renderer::drawsWithoutDevice(*probe.node(), QImage::Format_ARGB32_Premultiplied);
    };
    return RepeatedExport::run(
        repeats,
        [&] {
            const Image input = read(argv[2]);
            const Image result = recipe(input, single ? Image() : read(argv[3]));
            return !result.isNull() && Context().write(result, input.extent(), QString::fromLocal8Bit(argv[argc - 1]));
        },
        needsDevice);
}
