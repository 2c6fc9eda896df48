#include "library/effects/VX3DRenderer.h"

using platform::imaging::Image;

Image VX3DRenderer::imageWithSize(const QSizeF &, const Image &background, bool)
{
    return background;
}

Image VX3DRenderer::spriteImage(const QVariantMap &sprite)
{
    return sprite.value(QStringLiteral("image")).value<Image>();
}
