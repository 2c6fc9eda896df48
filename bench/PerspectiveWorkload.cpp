// The export renderer's workload as a whole program: read a photo and a background, draw the
// photo as one sprite turned 25 degrees about y (depth factor 2) over the background, write the
// output file. bench/compare_imagemagick.sh times it against ImageMagick's perspective distort
// with the same corners, process against process, and as the running program exports (see
// RepeatedExport).
//   usage: PerspectiveWorkload [--repeat N] perspective <photo> <background> <output>
//          PerspectiveWorkload corners <width> <height>   (ImageMagick's distort argument)
#include "RepeatedExport.h"
#include "StandIn.h"

#include "library/compositing/ProjectionFunctions.h"
#include "library/effects/VX3DGLRenderer.h"
#include "platform/animation/Transform3D.h"
#include "platform/imaging/Context.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/ImageFile.h"
#include "platform/imaging/Renderer.h"

#include <QCoreApplication>

#include <cstdio>

using namespace platform::imaging;

namespace {

constexpr double depthFactor = 2;
constexpr double turn = 25;

// The photo over the whole output width, centred, turned about y.
QVariantMap sprite(double width, double height)
{
    return {{"size.width", 2.0}, {"size.height", 2 * height / width}, {"rotation.y", turn}};
}

// Where the photo's corners land in the output, top left first, clockwise, in pixels from the
// top left: "x y" pairs as ImageMagick's perspective distort takes them.
void printCorners(double width, double height)
{
    const auto rotation = platform::animation::Transform3D::rotation(turn / 180 * 3.141592653589793, 0, 1, 0);
    const double ratio = width / height, halfHeight = height / width;
    const struct {
        double sourceX, sourceY, u, v;
    } corners[] = {{0, 0, -1, halfHeight}, {width, 0, 1, halfHeight}, {width, height, 1, -halfHeight},
                   {0, height, -1, -halfHeight}};
    for (const auto &corner : corners) {
        const VXPoint3D turned = VXTransformPlaneVector(rotation, corner.u, corner.v);
        const QPointF unit = VXProjectPoint(turned, depthFactor, ratio);
        std::printf("%g,%g %.4f,%.4f  ", corner.sourceX, corner.sourceY, unit.x() * width, (1 - unit.y()) * height);
    }
    std::printf("\n");
}

// The photo as the sprite over the background, at the background's size; null where either is.
Image drawn(const Image &photo, const Image &background)
{
    if (photo.isNull() || background.isNull())
        return {};
    const QSizeF size = background.extent().size();
    VX3DGLRenderer renderer;
    renderer.setDepthFactor(depthFactor);
    QVariantMap description = sprite(size.width(), size.height());
    description.insert("image", QVariant::fromValue(photo));
    renderer.addSprite(description);
    return renderer.imageWithSize(size, background, false);
}

}  // namespace

int main(int argc, char **argv)
{
    const int repeats = RepeatedExport::takeCount(argc, argv);
    QCoreApplication application(argc, argv);
    const QByteArray work = argc > 1 ? argv[1] : "";
    if (work == "corners" && argc == 4 && repeats == 0) {
        printCorners(std::atof(argv[2]), std::atof(argv[3]));
        return 0;
    }
    if (repeats < 0 || work != "perspective" || argc != 5) {
        std::fprintf(stderr,
                     "usage: %s [--repeat N] perspective <photo> <background> <output>\n"
                     "       %s corners <width> <height>\n",
                     argv[0], argv[0]);
        return 2;
    }
    // The TIFF is written in 8 bits.
    const auto needsDevice = [&] {
        const Image probe = drawn(standIn(argv[2]), standIn(argv[3]));
        return probe.isNull() || !Renderer::drawsWithoutDevice(*probe.node(), QImage::Format_ARGB32_Premultiplied);
    };
    return RepeatedExport::run(
        repeats,
        [&] {
            const Image photo = Image::fromBitmap(ImageFile::decode(QString::fromLocal8Bit(argv[2])));
            const Image background = Image::fromBitmap(ImageFile::decode(QString::fromLocal8Bit(argv[3])));
            const Image result = drawn(photo, background);
            const QRectF rect(QPointF(), background.extent().size());
            return !result.isNull() && Context().write(result, rect, QString::fromLocal8Bit(argv[4]));
        },
        needsDevice);
}
