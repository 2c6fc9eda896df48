#include "application/holders/LMCanvasModel.h"

#include <QtMath>

double LMCanvasModel::depthFactor() const
{
    return std::sin(qDegreesToRadians(90 - m_fov / 2)) / std::sin(qDegreesToRadians(m_fov / 2));
}

QVariantMap LMCanvasModel::describe(QVariantMap *resources, bool suppressImages) const
{
    QVariantMap description = LMImageholderModel::describe(resources, suppressImages);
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
