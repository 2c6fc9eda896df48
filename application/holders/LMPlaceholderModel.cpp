#include "application/holders/LMPlaceholderModel.h"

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
