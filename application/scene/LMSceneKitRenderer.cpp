/*
 * Returns the given background unchanged, whatever size or preview flag is passed.
 */
#include "application/scene/LMSceneKitRenderer.h"

platform::imaging::Image LMSceneKitRenderer::imageWithSize(const QSizeF &, const platform::imaging::Image &background,
                                                           bool)
{
    return background;
}
