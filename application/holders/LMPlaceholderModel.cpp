/*
 * Bounds a placed holder's size and position, and turns its stored placement into the saved
 * description and the values for the final render. Stored sizes and positions are canvas
 * fractions; placementOnCanvas answers in units of half a canvas width, so its vertical values are
 * divided by the canvas's ratio. It takes the size from sizeOnCanvas.
 */
#include "application/holders/LMPlaceholderModel.h"

#include <algorithm>
#include <cmath>

namespace {

double bounded(double value, double least, double most, double otherwise)
{
    // std::clamp would let NaN through, since comparisons with it are false, so it is caught
    // first.
    return std::isnan(value) ? otherwise : std::clamp(value, least, most);
}

}  // namespace

QSizeF LMPlaceholderModel::boundedSize(QSizeF size, double least)
{
    return {bounded(size.width(), least, maximalSize, least), bounded(size.height(), least, maximalSize, least)};
}

QPointF LMPlaceholderModel::boundedPosition(QPointF position)
{
    // Half of 4 is 2, so coordinates run from -2 to 3: a holder 4 wide centred at -2 just touches
    // the edge at 0.
    const double outside = maximalSize / 2;
    return {bounded(position.x(), -outside, 1 + outside, 0.5), bounded(position.y(), -outside, 1 + outside, 0.5)};
}

QVariantMap LMPlaceholderModel::describe(QVariantMap *resources, bool suppressImages) const
{
    QVariantMap description = LMImageholderModel::describe(resources, suppressImages);
    description.insert(keyLocationX, m_position.x());
    description.insert(keyLocationY, m_position.y());
    description.insert(keyLocationZ, m_positionZ);
    description.insert(keySizeWidth, holderSize().width());
    description.insert(keySizeHeight, holderSize().height());
    description.insert(keyRotationX, m_rotation[0]);
    description.insert(keyRotationY, m_rotation[1]);
    description.insert(keyRotationZ, m_rotation[2]);
    description.insert(keyProportional, m_proportional);
    description.insert(keyAspectRatio, aspectRatio());
    return description;
}

QSizeF LMPlaceholderModel::sizeOnCanvas(QSizeF canvas) const
{
    const QSizeF size = holderSize();
    if (!m_proportional)
        return size;
    const double ratio = aspectRatio() > 0 ? aspectRatio() : 1.0;
    double width = size.width();
    // On 1600 × 800 pixels with ratio 1, width 0.5 gives height 1; width 3 would give 6, so it
    // becomes 2 × 4.
    double height = canvas.height() > 0 ? canvas.width() * width / ratio / canvas.height() : size.height();
    // A narrow ratio would carry the height past the largest side: the width gives way instead.
    if (height > maximalSize) {
        width *= maximalSize / height;
        height = maximalSize;
    }
    return {width, std::max(height, minimalSize)};
}

QVariantMap LMPlaceholderModel::placementOnCanvas(QSizeF canvas, QRectF pe) const
{
    const double r = canvas.height() > 0 ? canvas.width() / canvas.height() : 1.0;
    const QSizeF s = sizeOnCanvas(canvas);
    if (pe.width() <= 0 || pe.height() <= 0)
        pe = QRectF(0, 0, 1, 1);
    // An extent's origin counts outwards: a picture reaching 0.1 beyond each side has x 0.1 and
    // width 1.2, which leaves location and anchor at the holder's centre.
    const double ew = s.width() * pe.width();
    const double eh = s.height() * pe.height();
    return {
        {keySizeWidth, 2 * ew},
        {keySizeHeight, 2 * eh / r},
        {keyLocationX, 2 * m_position.x() - 1 + ew - s.width() - 2 * s.width() * pe.x()},
        {keyLocationY, (2 * m_position.y() - 1 + eh - s.height() - 2 * s.height() * pe.y()) / r},
        {keyLocationZ, m_positionZ},
        {keyRotationX, m_rotation[0]},
        {keyRotationY, m_rotation[1]},
        {keyRotationZ, m_rotation[2]},
        {QStringLiteral("anchorPoint.x"), 2 * ((pe.x() + 0.5) / pe.width() - 0.5)},
        {QStringLiteral("anchorPoint.y"), 2 * ((pe.y() + 0.5) / pe.height() - 0.5)},
    };
}
