/*
 * Converts between the canvas's vertical field of view and the depth factor stored in a
 * description, and adds the canvas's own keys to those of the image holder. The angle is bounded
 * wherever it is set, so depthFactor never divides by zero.
 */
#include "application/holders/LMCanvasModel.h"

#include "application/package/LMDescriptionValues.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <numbers>

double LMCanvasModel::boundedFov(double degrees)
{
    return degrees > narrowestFov ? std::min(degrees, widestFov) : narrowestFov;
}

double LMCanvasModel::depthFactor() const
{
    // This is the cotangent of half the angle: 60 degrees gives sin 60 / sin 30, about 1.732.
    return std::sin(qDegreesToRadians(90 - m_fov / 2)) / std::sin(qDegreesToRadians(m_fov / 2));
}

std::optional<QString> LMCanvasModel::read(const QVariantMap &description, LMHolderOwner *owner)
{
    std::optional<QString> file = LMImageholderModel::read(description, owner);
    if (const std::optional<double> ratio = LMDescriptionValues::number(description, keyCanvasAspectRatio); ratio && *ratio != aspectRatio())
        setAspectRatio(LMHolderGeometry::clampedAspectRatio(*ratio));
    if (const std::optional<double> stored = LMDescriptionValues::number(description, keyDepthFactor)) {
        const float d = float(*stored);
        // Zero, negative and NaN factors fail the first test, and one whose square overflows a
        // float fails the second; the angle then stays as it was.
        if (d > 0 && std::isfinite(d * d + 1.0f)) {
            const float root = std::sqrt(d * d + 1.0f);
            // The arctangent of d, reached through the sine: d = 1 gives 45 degrees and so a field
            // of view of 90.
            const float angle = std::asin(d / root);
            const double fov = 2 * (90 - double(angle) * 180 / std::numbers::pi);
            if (std::isfinite(fov) && LMHolderGeometry::differs(m_fov, boundedFov(fov)))
                m_fov = boundedFov(fov);
        }
    }
    return file;
}

QVariantMap LMCanvasModel::describe(QVariantMap *resources, bool suppressImages) const
{
    QVariantMap description = LMImageholderModel::describe(resources, suppressImages);
    // A canvas that no view showed has not named a picture without a name (a view names it on
    // saving): an empty name is left out, which reads the same.
    if (imageName().isEmpty())
        description.remove(keyName);
    description.insert(keyCanvasAspectRatio, aspectRatio());
    description.insert(keyDepthFactor, depthFactor());
    return description;
}

QVariantMap LMCanvasModel::effectGlobals(QSizeF size, double scale) const
{
    QVariantMap globals = LMImageholderModel::effectGlobals(size, scale);
    globals.insert(QStringLiteral("keepInside"), true);
    return globals;
}
