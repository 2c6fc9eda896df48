#include "application/holders/LMPlaceholderModel.h"

#include <algorithm>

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
    const double height = canvas.height() > 0 ? canvas.width() * size.width() / ratio / canvas.height() : size.height();
    return {size.width(), std::max(height, minimalSize)};
}

QVariantMap LMPlaceholderModel::placementOnCanvas(QSizeF canvas, QRectF pe) const
{
    const double r = canvas.height() > 0 ? canvas.width() / canvas.height() : 1.0;
    const QSizeF s = sizeOnCanvas(canvas);
    if (pe.width() <= 0 || pe.height() <= 0)
        pe = QRectF(0, 0, 1, 1);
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
