#include "library/filters/BlendAndColourRoutines.h"
#include "platform/imaging/ProcessorShading.h"

namespace processorroutine {

using namespace platform::imaging::shading;

namespace {

using platform::imaging::ProcessorKernelCall;

QVector2D centreOf(const QVector4D &box)
{
    return QVector2D(box.x(), box.y()) + 0.5f * QVector2D(box.z(), box.w());
}

// How much of the pixel at p the rectangle (x, y, width, height) covers where its corners are
// rounded to ellipses of the radii, fading over the softness (pixels) across the rounded edge.
float cornerCoverage(const QVector2D &p, const QVector4D &rect, const QVector2D &radius, const QVector2D &softness)
{
    if (radius.x() <= 0.0f || radius.y() <= 0.0f)
        return 1.0f;
    const QVector2D inner = 0.5f * QVector2D(rect.z(), rect.w()) - radius;
    const QVector2D offset = p - centreOf(rect);
    const QVector2D d = QVector2D(std::abs(offset.x()), std::abs(offset.y())) - inner;
    if (d.x() <= 0.0f || d.y() <= 0.0f)
        return 1.0f;
    const float beyond = ((d / radius).length() - 1.0f) * std::min(radius.x(), radius.y());
    return std::clamp(0.5f - beyond / std::max(std::min(softness.x(), softness.y()), 1e-3f), 0.0f, 1.0f);
}

// The external mask times the internal one, scaled about the external mask's centre, whose
// scaled rectangle has rounded corners.
void combineMasks(const ProcessorKernelCall &call)
{
    const auto &outerMask = call.samplers[0];
    const auto &innerMask = call.samplers[1];
    const QVector2D corner = call.values[0].toVector2D();
    const float scale = call.values[1].x();
    const QVector2D softness = call.values[2].toVector2D();
    const QVector4D innerBox = innerMask.extent();
    const QVector2D outerCentre = centreOf(outerMask.extent());
    const QVector2D innerCentre = centreOf(innerBox);
    const QVector2D placedSize = QVector2D(innerBox.z(), innerBox.w()) * scale;
    const QVector4D placed(outerCentre - 0.5f * placedSize, placedSize.x(), placedSize.y());
    forEachPixel(call, [&](const QVector2D &p) {
        const QVector2D q = innerCentre + (p - outerCentre) / scale;
        return sample(outerMask, p) * sample(innerMask, q) * cornerCoverage(p, placed, corner, softness);
    });
}

}  // namespace
}  // namespace processorroutine

void addCombineMaskFilterRoutines()
{
    platform::imaging::ProcessorKernels::add(QStringLiteral("VXCombineMaskFilter"), QStringLiteral("combineMasks"),
                                             processorroutine::combineMasks);
}
