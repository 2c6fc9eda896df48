#pragma once

#include "platform/imaging/Image.h"

#include <QList>
#include <QSizeF>
#include <QVariantMap>

// Collects sprite descriptions (textured rectangles placed in 3D: "location.x/y/z",
// "size.width/height", "rotation.x/y/z" in degrees, "anchorPoint.x/y", "image") and the
// perspective depth factor for one render. The base draws nothing: its image is the background
// itself, so a subclass that draws nothing is still a valid renderer.
class VX3DRenderer {
public:
    VX3DRenderer() = default;
    virtual ~VX3DRenderer() = default;
    VX3DRenderer(const VX3DRenderer &) = delete;
    VX3DRenderer &operator=(const VX3DRenderer &) = delete;

    // Appends one sprite; sprites are never removed, a renderer serves one render.
    void addSprite(const QVariantMap &sprite) { m_spriteDescriptions.append(sprite); }
    const QList<QVariantMap> &spriteDescriptions() const { return m_spriteDescriptions; }

    // Cotangent of half the horizontal field of view; 0 until set.
    double depthFactor() const { return m_depthFactor; }
    void setDepthFactor(double depthFactor) { m_depthFactor = depthFactor; }

    // The sprites over the background at the size in pixels; the base answers the background.
    virtual platform::imaging::Image imageWithSize(const QSizeF &size, const platform::imaging::Image &background,
        bool isPreview);

    // A number of a sprite description; a missing one reads as 0.
    static double number(const QVariantMap &sprite, const QString &key) { return sprite.value(key).toDouble(); }
    // The sprite's image; null when it has none.
    static platform::imaging::Image spriteImage(const QVariantMap &sprite);

private:
    QList<QVariantMap> m_spriteDescriptions;
    double m_depthFactor = 0;
};
