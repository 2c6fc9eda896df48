#pragma once

#include "platform/imaging/Image.h"

#include <QList>
#include <QSizeF>
#include <QVariantMap>

// Composites sprite pictures flat over a background: each picture at its own pixel size,
// centred on its location (both axes in half output widths from the centre), turned in the
// plane about its anchor point, laid over the sprites before it. Size, depth and the x and y
// rotations of a sprite description are ignored.
class VX2DRenderer {
public:
    void addSprite(const QVariantMap &sprite) { m_spriteDescriptions.append(sprite); }
    const QList<QVariantMap> &spriteDescriptions() const { return m_spriteDescriptions; }

    // The sprites over the background, cut to (0, 0, width, height).
    platform::imaging::Image imageOfSize(const QSizeF &size, const platform::imaging::Image &background) const;

private:
    QList<QVariantMap> m_spriteDescriptions;
};
