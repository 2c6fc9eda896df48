// A workload of the library's filters as a whole program: read the input file, filter, write the
// output file. bench/compare_imagemagick.sh times it and ImageMagick doing the same work on the
// same files, process against process, and as the running program exports (see RepeatedExport).
//   usage: EffectsWorkload [--repeat N] shadow|extend <picture> <output>
#include "RepeatedExport.h"

#include "library/compositing/VXArtisticExtend.h"
#include "library/compositing/VXSimpleShadowFilter.h"
#include "platform/imaging/Context.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/ImageFile.h"

#include <QColor>
#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

using namespace platform::imaging;

namespace {

// A drop shadow of blur radius (sigma) 20, 10 pixels to the right, black at 75 % opacity, under
// the picture, over the union of both.
Image shadowed(const Image &picture)
{
    VXSimpleShadowFilter shadow;
    shadow.setDefaults();
    shadow.setValue(QStringLiteral("inputImage"), QVariant::fromValue(picture));
    shadow.setValue(QStringLiteral("inputRadius"), 20.0);
    shadow.setValue(QStringLiteral("inputDistance"), 10.0);
    shadow.setValue(QStringLiteral("inputDirection"), 90.0);
    shadow.setValue(QStringLiteral("inputColor"), QColor::fromRgbF(0, 0, 0, 0.75f));
    return shadow.outputImage();
}

// The desktop-picture export on a 5120 x 2880 screen: the picture fitted inside the screen,
// extended over it with the picture itself stretched to the screen as background.
Image extendedToScreen(const Image &picture)
{
    const QSizeF screen(5120, 2880);
    const QRectF extent = picture.extent();
    const double fit = std::min(screen.width() / extent.width(), screen.height() / extent.height());
    VXArtisticExtend extend;
    extend.setValue(QStringLiteral("inputImage"), QVariant::fromValue(picture.transformed(QTransform::fromScale(fit, fit))));
    extend.setValue(QStringLiteral("inputBackgroundImage"),
                    QVariant::fromValue(picture.transformed(
                        QTransform::fromScale(screen.width() / extent.width(), screen.height() / extent.height()))));
    return extend.outputImage();
}

}  // namespace

int main(int argc, char **argv)
{
    const int repeats = RepeatedExport::takeCount(argc, argv);
    QCoreApplication application(argc, argv);
    const QByteArray workload = argc == 4 ? QByteArray(argv[1]) : QByteArray();
    if (repeats < 0 || (workload != "shadow" && workload != "extend")) {
        std::fprintf(stderr, "usage: %s [--repeat N] shadow|extend <picture> <output>\n", argv[0]);
        return 2;
    }
    return RepeatedExport::run(repeats, [&] {
        const Image picture = Image::fromBitmap(ImageFile::decode(QString::fromLocal8Bit(argv[2])));
        if (picture.isNull())
            return false;
        const Image result = workload == "shadow" ? shadowed(picture) : extendedToScreen(picture);
        return !result.isNull() && Context().write(result, result.extent(), QString::fromLocal8Bit(argv[3]));
    });
}
