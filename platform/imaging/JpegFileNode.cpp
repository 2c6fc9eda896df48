/*
 * Draws a JPEG file's stored pixels, through a source the renderer supplies or, on the processor,
 * from a decoded RGB32 picture that the node refers to only weakly, so that the images drawn from
 * it decide how long it lives.
 */
#include "platform/imaging/JpegFileNode.h"

#include "platform/imaging/Image.h"
#include "platform/imaging/ImageFile.h"
#include "platform/imaging/Renderer.h"

namespace platform::imaging {

namespace {

// A picture over the bytes another holds, which keeps them alive until its last copy goes.
QImage holding(const std::shared_ptr<const QImage> &owner)
{
    auto *held = new std::shared_ptr<const QImage>(owner);
    return QImage(owner->constBits(), owner->width(), owner->height(), owner->bytesPerLine(), owner->format(),
                  [](void *info) { delete static_cast<std::shared_ptr<const QImage> *>(info); }, held);
}

}  // namespace

JpegFileNode::JpegFileNode(const QString &path, const QSize &size)
    : ImageNode(QRectF(0, 0, size.width(), size.height())), m_path(path), m_size(size) {}

Source JpegFileNode::render(Renderer &renderer, const QRect &region) const
{
    return renderer.jpegSource(m_path, pictureRows(region, m_size));
}

QImage JpegFileNode::decoded() const
{
    // Held through the decoding, so that a second thread waits and then takes the picture the
    // first one made.
    std::lock_guard lock(m_mutex);
    if (const std::shared_ptr<const QImage> kept = m_decoded.lock())
        return holding(kept);
    QImage picture = ImageFile::decode(m_path, ImageFile::Orientation::Keep);
    // A picture of another size than the node's is refused and not kept, so the next call decodes
    // again.
    if (picture.size() != m_size)
        return {};
    // Grey files too, as the device's texture holds them.
    picture.convertTo(QImage::Format_RGB32);
    const auto kept = std::make_shared<const QImage>(std::move(picture));
    m_decoded = kept;
    return holding(kept);
}

bool JpegFileNode::addLayers(ProcessorScene &scene) const
{
    const QImage picture = decoded();
    return !picture.isNull() && Image::fromBitmap(picture).node()->addLayers(scene);
}

}  // namespace platform::imaging
