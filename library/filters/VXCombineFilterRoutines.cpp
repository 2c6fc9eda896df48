#include "library/filters/BlendAndColourRoutines.h"
#include "platform/imaging/ProcessorShading.h"

// Two shades of one blend mode, each at its strength, joined into the one shade that gives the
// same over an opaque base.
namespace processorroutine {

using namespace platform::imaging::shading;

namespace {

using platform::imaging::ProcessorKernelCall;

QVector4D sourceOverShades(const QVector4D &first, float firstStrength, const QVector4D &second, float secondStrength)
{
    const QVector4D a = first * firstStrength;
    const QVector4D b = second * secondStrength;
    return b + (1.0f - b.w()) * a;
}

// What the base is multiplied by: 1 - strength (S.a - S.rgb).
QVector3D factor(const QVector4D &shade, float strength)
{
    return splat(1.0f) - strength * (splat(shade.w()) - shade.toVector3D());
}

QVector4D multiplyShades(const QVector4D &first, float firstStrength, const QVector4D &second, float secondStrength)
{
    return QVector4D(factor(first, firstStrength) * factor(second, secondStrength), 1.0f);
}

// What one minus the base is multiplied by: 1 - strength S.rgb.
QVector3D remainder(const QVector4D &shade, float strength)
{
    return splat(1.0f) - strength * shade.toVector3D();
}

QVector4D negativeMultiplyShades(const QVector4D &first, float firstStrength, const QVector4D &second, float secondStrength)
{
    return QVector4D(splat(1.0f) - remainder(first, firstStrength) * remainder(second, secondStrength), 1.0f);
}

template <QVector4D (*Combined)(const QVector4D &first, float firstStrength, const QVector4D &second, float secondStrength)>
void combineShades(const ProcessorKernelCall &call)
{
    const auto &first = call.samplers[0];
    const auto &second = call.samplers[1];
    const float firstStrength = call.values[0].x();
    const float secondStrength = call.values[1].x();
    forEachPixel(call, [&](const QVector2D &p) {
        return Combined(sample(first, p), firstStrength, sample(second, p), secondStrength);
    });
}

}  // namespace
}  // namespace processorroutine

void addCombineFilterRoutines()
{
    using namespace processorroutine;
    using platform::imaging::ProcessorKernels;
    const QString text = QStringLiteral("VXCombineFilter");
    ProcessorKernels::add(text, QStringLiteral("sourceOver"), combineShades<sourceOverShades>);
    ProcessorKernels::add(text, QStringLiteral("multiply"), combineShades<multiplyShades>);
    ProcessorKernels::add(text, QStringLiteral("negativeMultiply"), combineShades<negativeMultiplyShades>);
}
