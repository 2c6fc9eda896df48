#pragma once

#include "library/effects/VX3DRenderer.h"

#include <QImage>

// The renderer of previews: every sprite's picture is drawn by the processor through the
// projective transform of its quad (where the export renderer places it), back to front by the
// depth of its centre, list order among equals, over the background, blended in the values the
// export renderer blends in, so that translucent parts come out alike. A sprite gives its picture
// as a bitmap under "picture" (drawn over its whole quad), or as an image recipe under "image",
// rendered at the size it is drawn. Its work grows with the pixels drawn, where the export
// renderer's grows with the square of the sprites that overlap, and needs no pass of the image
// engine for a sprite given as a bitmap. Where the depth of the centres puts two crossing sprites
// in another order than their pixels' depth would, the one behind may show in front where they
// cross. The export renderer draws the whole render when a sprite reaches the eye's plane, which
// a flat picture cannot show.
class VX3DPictureRenderer : public VX3DRenderer {
public:
    // A bitmap drawn over the whole output in place of the background recipe (which the export
    // renderer still draws, should it be needed).
    void setBackgroundPicture(const QImage &picture) { m_backgroundPicture = picture; }

    platform::imaging::Image imageWithSize(const QSizeF &size, const platform::imaging::Image &background,
                                           bool isPreview) override;

private:
    QImage m_backgroundPicture;
};
