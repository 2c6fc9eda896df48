// The final render as a whole program: a 3:2 template of 20 photo holders in a 5 x 4 grid, each
// turned in perspective and carrying a textured frame and a drop shadow, over a background photo
// on the canvas, rendered by the theme controller at the given size (placing, perspective,
// compositing, sharpening) and written to the output file. bench/compare_imagemagick.sh times it
// against ImageMagick composing the same. A canvas without a photo would show the program's
// empty-image picture, which ImageMagick's side has no counterpart for. The document's window is
// never shown, so the effects' lengths are the render's own pixels (the shadow's radius 5 and
// distance 2), as ImageMagick's side draws them.
//   usage: FinalRenderWorkload [--repeat N] render <photo> <background> <width> <height> <output>
//          FinalRenderWorkload corners <width> <height> <left> <top> <right> <bottom>
// "corners" prints, a line per holder, ImageMagick's perspective distort argument taking the
// source rectangle (left, top, right, bottom in the source picture) onto the holder's corners.
#include "application/windows/LMDocument.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/windows/LMThemeController.h"
#include "RepeatedExport.h"

#include "library/compositing/ProjectionFunctions.h"
#include "library/effects/LibraryFilters.h"
#include "platform/animation/Transform3D.h"
#include "platform/foundation/PropertyList.h"
#include "platform/gpu/Device.h"
#include "platform/imaging/Context.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <numbers>

namespace {

constexpr int columns = 5, rows = 4;
// Holder size in canvas fractions: of the photo's and the canvas's 3:2 shape.
constexpr double holderWidth = 0.15, holderHeight = 0.15;
constexpr double depthFactor = 1.7320508075688772;  // the canvas's 60-degree default

struct Holder {
    double x, y;  // centre, canvas fractions, y up
    double rotationX, rotationY, rotationZ;
};

Holder holder(int index)
{
    const int column = index % columns, row = index / columns;
    return {(column + 0.5) / columns, 1 - (row + 0.5) / rows, 12.0 * (row - 1.5), 18.0 * (column - 2) / 2, 4.0 * ((index % 3) - 1)};
}

QVariantMap holderDescription(int index)
{
    const Holder h = holder(index);
    // A frame a hundredth of the canvas wide: about a fifteenth of the holder.
    const QVariantList effects{QVariantMap{{QStringLiteral("name"), QStringLiteral("VXTexturedFrame")},
                                           {QStringLiteral("inputWidth"), 0.01}},
                               QVariantMap{{QStringLiteral("name"), QStringLiteral("VXSimpleShadow")}}};
    return {{QStringLiteral("image.name"), QStringLiteral("Photo.jpg")},
            {QStringLiteral("displayName"), QStringLiteral("Photo %1").arg(index + 1)},
            {QStringLiteral("location.x"), h.x},
            {QStringLiteral("location.y"), h.y},
            {QStringLiteral("size.width"), holderWidth},
            {QStringLiteral("size.height"), holderHeight},
            {QStringLiteral("rotation.x"), h.rotationX},
            {QStringLiteral("rotation.y"), h.rotationY},
            {QStringLiteral("rotation.z"), h.rotationZ},
            {QStringLiteral("effects"), effects}};
}

// Top left first, clockwise, in output pixels from the top left.
void printCorners(double width, double height, double left, double top, double right, double bottom)
{
    const double ratio = width / height;
    for (int index = 0; index < columns * rows; ++index) {
        const Holder h = holder(index);
        const double radians = std::numbers::pi / 180;
        const auto rotation = platform::animation::Transform3D::rotation(h.rotationX * radians, 1, 0, 0)
                                  .rotated(h.rotationY * radians, 0, 1, 0)
                                  .rotated(h.rotationZ * radians, 0, 0, 1);
        // Location units: x from -1 to 1 across, y from -1/r to 1/r up.
        const VXPoint3D centre{2 * h.x - 1, (2 * h.y - 1) / ratio, 0};
        const double halfWidth = holderWidth, halfHeight = holderHeight / ratio;
        const struct {
            double sourceX, sourceY, u, v;
        } corners[] = {{left, top, -halfWidth, halfHeight}, {right, top, halfWidth, halfHeight},
                       {right, bottom, halfWidth, -halfHeight}, {left, bottom, -halfWidth, -halfHeight}};
        for (const auto &corner : corners) {
            const VXPoint3D turned = VXTransformPlaneVector(rotation, corner.u, corner.v);
            const QPointF unit = VXProjectPoint({centre.x + turned.x, centre.y + turned.y, centre.z + turned.z}, depthFactor, ratio);
            std::printf("%g,%g %.3f,%.3f  ", corner.sourceX, corner.sourceY, unit.x() * width, (1 - unit.y()) * height);
        }
        std::printf("\n");
    }
}

int render(int repeats, const QString &photo, const QString &background, QSizeF size, const QString &output)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "FinalRenderWorkload";
    char *argv[] = {name, nullptr};
    QApplication application(argc, argv);
    // As the application does at launch: the device opens while the template loads.
    platform::gpu::Device::openInBackground();
    registerLibraryFilters();
    LMPlaceholderView::registerWithFactory();

    QTemporaryDir folder;
    const QString package = folder.filePath(QStringLiteral("Twenty.Quorvanta"));
    QVariantList holders;
    for (int index = 0; index < columns * rows; ++index)
        holders.append(holderDescription(index));
    const QVariantMap canvas{{QStringLiteral("aspectRatio"), 1.5},
                             {QStringLiteral("depthFactor"), depthFactor},
                             {QStringLiteral("image.name"), QStringLiteral("Background.jpg")}};
    const QVariantMap description{{QStringLiteral("CanvasSetting"), canvas},
                                  {QStringLiteral("Placeholders"), holders}};
    if (!QDir().mkpath(package) || !QFile::copy(photo, package + QStringLiteral("/Photo.jpg"))
        || !QFile::copy(background, package + QStringLiteral("/Background.jpg"))
        || !platform::foundation::PropertyList::writeFile(package + QStringLiteral("/Description.plist"), description,
                                                          platform::foundation::PropertyList::Format::Xml))
        return 1;
    std::shared_ptr<LMDocument> document = LMDocument::documentWithTemplate(package, nullptr);
    if (!document)
        return 1;
    document->makeWindows();
    return RepeatedExport::run(repeats, [&] {
        const platform::imaging::Image image = document->theme()->imageWithSize(size, false)();
        return !image.isNull() && platform::imaging::Context().write(image, QRectF(QPointF(), size), output);
    });
}

}  // namespace

int main(int argc, char **argv)
{
    const int repeats = RepeatedExport::takeCount(argc, argv);
    const QByteArray work = argc > 1 ? argv[1] : "";
    if (work == "corners" && argc == 8 && repeats == 0) {
        printCorners(std::atof(argv[2]), std::atof(argv[3]), std::atof(argv[4]), std::atof(argv[5]), std::atof(argv[6]),
                     std::atof(argv[7]));
        return 0;
    }
    if (work == "render" && argc == 7 && repeats >= 0)
        return render(repeats, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                      QSizeF(std::atof(argv[4]), std::atof(argv[5])), QString::fromLocal8Bit(argv[6]));
    std::fprintf(stderr,
                 "usage: %s [--repeat N] render <photo> <background> <width> <height> <output>\n"
                 "       %s corners <width> <height> <left> <top> <right> <bottom>\n",
                 argv[0], argv[0]);
    return 2;
}
