#pragma once

#include "library/frames/VXFrameImageDescription.h"

// A shade picture of a frame with the blend mode and strength it is laid over the texture with.
class VXShadeDescription : public VXFrameImageDescription {
public:
    VXShadeDescription() = default;
    // The blend mode is verified: a name that is no blend mode becomes "sourceOver".
    VXShadeDescription(const QString &shadeURL, const QString &blendMode, double intensity);

    const QString &blendMode() const { return m_blendMode; }
    void setBlendMode(const QString &blendMode) { m_blendMode = blendMode; }
    double intensity() const { return m_intensity; }
    void setIntensity(double intensity) { m_intensity = intensity; }

private:
    QString m_blendMode = QStringLiteral("sourceOver");
    double m_intensity = 1.0;
};
