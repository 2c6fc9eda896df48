#pragma once

#include "platform/imaging/ImageNode.h"

#include <QSize>
#include <QString>

namespace platform::imaging {

// The step of a recipe made from a JPEG file's stored pixels: the first render that reads it
// streams the whole file into one texture the renderer keeps for its life, decoding and
// uploading band by band, so no whole bitmap is ever held. A file that fails to decode yields
// no texture, which fails the render that asked for it.
class JpegFileNode final : public ImageNode {
public:
    JpegFileNode(const QString &path, const QSize &size);

    Source render(Renderer &renderer, const QRect &region) const override;

private:
    QString m_path;
    QSize m_size;
};

}  // namespace platform::imaging
