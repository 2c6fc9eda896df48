/*
 * Draws frames: a nine-part picture fitted around a rectangle, a plain line along its sides, and
 * an image darkened by an inner shadow. For the nine-part picture partCoord maps each axis on its
 * own, so drawFrame works out the columns once and one row coordinate per run, then samples the
 * pairs.
 */
#include "library/filters/VXTexturedFrameFilterRoutines.h"

#include "platform/imaging/ProcessorShading.h"

#include <vector>

// Named apart, since the files of a module may be compiled as one.
namespace frameRoutines {

using namespace platform::imaging;
using namespace platform::imaging::shading;

// Where along one axis of the nine-part picture a point u of the side of the given length reads.
float partCoord(float u, float length, float partLength, float cornerLength, float scale, float pieces)
{
    // Corners keep their shape and only scale; a corner of 10 at scale 2 covers 20 of the side.
    const float outCorner = cornerLength * scale;
    const float middle = length - 2.0f * outCorner;
    float coord;
    // The side is too short for both corners, so each half reads inward from its own end and the
    // corners are cropped where they meet.
    if (middle <= 0.0f) {
        coord = u < 0.5f * length ? u / scale : partLength - (length - u) / scale;
    } else if (u < outCorner) {
        coord = u / scale;
    } else if (u > length - outCorner) {
        // Measured back from the far end: on a side of 100, with a part of 30 at scale 2, u = 95
        // reads at 27.5.
        coord = partLength - (length - u) / scale;
    } else {
        const float middlePiece = std::max(partLength - 2.0f * cornerLength, 0.0f);
        // The middle is repeated pieces times, stretched to fit. With a side of 100, outer corners
        // of 20, a part of 30 with corners of 10, and 3 pieces, u = 50 is 1.5 pieces in and reads
        // at 15.
        coord = cornerLength + fract((u - outCorner) / middle * pieces) * middlePiece;
        // Half a pixel in from the corners, so that interpolation does not blend them into the
        // middle. For a middle less than 1 wide the inset is half of it, and the two bounds meet
        // instead of crossing.
        const float inset = std::min(0.5f, 0.5f * middlePiece);
        coord = clamp(coord, cornerLength + inset, partLength - cornerLength - inset);
    }
    return clamp(coord, 0.5f, partLength - 0.5f);
}

void drawFrame(const ProcessorKernelCall &call)
{
    const QVector4D rect = call.values[0];
    const ProcessorSampler &part = call.samplers[0];
    const QVector2D corner = call.values[1].toVector2D();
    const float scale = call.values[2].x();
    const QVector2D repeats = call.values[3].toVector2D();
    const QVector4D box = part.extent();
    // Where each column reads is the same on every row: worked out once, as where a row reads.
    std::vector<float> across(size_t(call.rect.width()));
    for (int column = 0; column < call.rect.width(); ++column) {
        // From the pixel's centre, relative to the frame's left edge.
        const float u = float(call.rect.left() + column) + 0.5f - rect.x();
        across[size_t(column)] = box.x() + partCoord(u, rect.z(), box.z(), corner.x(), scale, repeats.x());
    }
    std::array<float, pixelRunLength> down;
    forEachRun(call, [&](const PixelRun &run) {
        // A run stays on one row, so all its points share this coordinate.
        down.fill(box.y() + partCoord(run.y - rect.y(), rect.w(), box.w(), corner.y(), scale, repeats.y()));
        // The run's x is the centre of its first pixel; taking off 0.5 and the left edge gives the
        // index into the columns. With left 10, x = 14.5 starts at column 4.
        part.samplePoints(across.data() + (int(run.x - 0.5f) - call.rect.left()), down.data(), run.count, run.out);
    });
}

void lineBorder(const ProcessorKernelCall &call)
{
    const QVector4D rect = call.values[0];
    const float width = call.values[1].x();
    forEachPixel(call, [&](const QVector2D &p) {
        // Distance to the nearest side, negative outside the rectangle.
        const float d = std::min(std::min(p.x() - rect.x(), rect.x() + rect.z() - p.x()),
                                 std::min(p.y() - rect.y(), rect.y() + rect.w() - p.y()));
        // The inner edge fades over one pixel: at width 3, a distance of 2.5 gives 1, 3 gives 0.5
        // and 3.5 gives 0.
        const float coverage = std::clamp(width - d + 0.5f, 0.0f, 1.0f);
        return QVector4D(coverage, coverage, coverage, coverage);
    });
}

void innerMultiply(const ProcessorKernelCall &call)
{
    const ProcessorSampler &image = call.samplers[0];
    const ProcessorSampler &shadow = call.samplers[1];
    // The order of the list decides the places in read: image 0, shadow 1.
    forEachPixelReading<2>(call, {&image, &shadow}, [](const QVector2D &, const std::array<QVector4D, 2> &read) {
        const QVector4D &c = read[0];
        const QVector4D &s = read[1];
        // A shadow of alpha 0 gives the factor 1; the image's own alpha stays, so its outline does
        // not change.
        return QVector4D(c.x() * (s.x() + 1.0f - s.w()), c.y() * (s.y() + 1.0f - s.w()), c.z() * (s.z() + 1.0f - s.w()), c.w());
    });
}

}  // namespace frameRoutines

void addTexturedFrameFilterRoutines()
{
    const QString text = QStringLiteral("VXTexturedFrameFilter");
    platform::imaging::ProcessorKernels::add(text, QStringLiteral("drawFrame"), frameRoutines::drawFrame);
    platform::imaging::ProcessorKernels::add(text, QStringLiteral("lineBorder"), frameRoutines::lineBorder);
    platform::imaging::ProcessorKernels::add(text, QStringLiteral("innerMultiply"), frameRoutines::innerMultiply);
}
