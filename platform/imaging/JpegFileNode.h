#pragma once

#include "platform/imaging/ImageNode.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>
#include <mutex>

namespace platform::imaging {

// The step of a recipe made from a JPEG file's stored pixels: the first render that reads it
// streams the whole file into one texture the renderer keeps for its life, decoding and
// uploading band by band, so no whole bitmap is ever held. A file that fails to decode yields
// no texture, which fails the render that asked for it.
// On the processor the file is decoded whole into an 8-bit picture read as the device reads the
// texture; the picture lives as long as anything drawing it does, so a render decodes it once.
class JpegFileNode final : public ImageNode {
public:
    JpegFileNode(const QString &path, const QSize &size);

    Source render(Renderer &renderer, const QRect &region) const override;
    bool addLayers(ProcessorScene &scene) const override;

private:
    // The stored pixels as the device's texture holds them (RGB32), decoded unless a picture
    // decoded before is still held; null where the file does not decode.
    QImage decoded() const;

    QString m_path;
    QSize m_size;
    mutable std::mutex m_mutex;
    mutable std::weak_ptr<const QImage> m_decoded;
};

}  // namespace platform::imaging
