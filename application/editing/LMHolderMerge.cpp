#include "application/editing/LMHolderMerge.h"

#include "library/resources/LocalizedText.h"

#include "platform/imaging/Filter.h"

#include <QTransform>

#include <cmath>
#include <numbers>

namespace LMHolderMerge {

platform::imaging::Image placed(const platform::imaging::Image &image, const Placement &placement, QSizeF canvas)
{
    // Applied first to last: the image's centre to the origin, the turn, the centre to its place.
    const QTransform transform =
        QTransform::fromTranslate(-canvas.width() * placement.size.width() / 2, -canvas.height() * placement.size.height() / 2)
        * QTransform().rotateRadians(placement.rotationZ / 180 * std::numbers::pi)
        * QTransform::fromTranslate(canvas.width() * placement.position.x(), canvas.height() * placement.position.y());
    return image.transformed(transform);
}

Result merged(const platform::imaging::Image &top, const Placement &topPlacement,
              const platform::imaging::Image &bottom, const Placement &bottomPlacement, QSizeF canvas)
{
    Result result;
    const std::shared_ptr<platform::imaging::Filter> over = platform::imaging::Filter::make(QStringLiteral("CISourceOverCompositing"));
    if (!over || canvas.isEmpty())
        return result;
    result.placedTop = placed(top, topPlacement, canvas);
    result.placedBottom = placed(bottom, bottomPlacement, canvas);
    over->setValue(QStringLiteral("inputImage"), QVariant::fromValue(result.placedTop));
    over->setValue(QStringLiteral("inputBackgroundImage"), QVariant::fromValue(result.placedBottom));
    result.image = over->outputImage();
    if (result.image.isNull())
        return result;
    const QRectF extent = result.image.extent();
    result.location = {extent.center().x() / canvas.width(), extent.center().y() / canvas.height()};
    result.size = {extent.width() / canvas.width(), extent.height() / canvas.height()};
    return result;
}

QString ignoredAttributes(double depthS, double depthB, double turnsS, double turnsB)
{
    QString ignored;
    // std::round takes halves away from zero.
    if (std::round(100 * (std::abs(depthS) + std::abs(depthB))) != 0)
        ignored += QLatin1Char('\n') + QVXExtension::localized(QStringLiteral("Depth Position"));
    if (std::round(10 * (turnsS + turnsB)) != 0)
        ignored += QLatin1Char('\n') + QVXExtension::localized(QStringLiteral("3D Rotations"));
    return ignored;
}

}  // namespace LMHolderMerge
