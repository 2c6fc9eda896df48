#pragma once

#include <QColor>
#include <QImage>
#include <QMetaType>
#include <QRectF>
#include <QTransform>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace platform::imaging {

class ImageNode;
class ProcessorScene;
class RegionPainter;

// An immutable recipe for an image: a bitmap, a colour or a kernel's output, with operations
// applied on top. Nothing is computed until a Context renders it, and a recipe may be shared
// and rendered from any thread. The extent and region rules are written down in Extent.h, the
// colour convention in WorkingColour.h. A default-made Image is null: "no image".
class Image {
public:
    Image() = default;

    // The bitmap as it is now (later changes to the QImage are not seen). 8-bit bitmaps are sRGB;
    // float ones hold working-space values. Extent (0, 0, width, height).
    static Image fromBitmap(const QImage &bitmap);
    // An endless image of one colour.
    static Image fromColour(const QColor &colour);
    // An image of the extent whose pixels the painter draws with OpenGL, region by region, as
    // renders ask for them (see RegionPainter). Endless or empty extents give a null image.
    static Image fromRegionPainter(const QRectF &extent, std::shared_ptr<RegionPainter> painter);

    bool isNull() const { return !m_node; }
    QRectF extent() const;

    Image transformed(const QTransform &transform) const;
    Image cropped(const QRectF &rect) const;
    // Endless: every point outside the extent takes the colour of the nearest edge pixel.
    Image clampedToExtent() const;
    // Endless: the extent repeated in both directions.
    Image tiled() const;
    // This image over the background (source over, premultiplied); extent is the union.
    Image composited(const Image &background) const;

    // The same image, which a render may draw on the processor as the scene describes it where
    // the processor path is in use (see ProcessorPath).
    Image withProcessorScene(std::shared_ptr<const ProcessorScene> scene) const;
    // The same image, drawn as the processor scene of `drawn` that `change` makes of it, where the
    // processor path is in use, `drawn` is a scene and `change` takes it; as it is otherwise.
    Image withProcessorSceneOf(const Image &drawn, const std::function<bool(ProcessorScene &)> &change) const;

    // Metadata carried along with the recipe (for example the bitmap's EXIF dictionary).
    QVariantMap properties() const { return m_properties; }
    Image withProperties(const QVariantMap &properties) const;

    // For the engine: the recipe's root and an image around one.
    const std::shared_ptr<const ImageNode> &node() const { return m_node; }
    explicit Image(std::shared_ptr<const ImageNode> node) : m_node(std::move(node)) {}

private:
    std::shared_ptr<const ImageNode> m_node;
    QVariantMap m_properties;
};

}  // namespace platform::imaging

Q_DECLARE_METATYPE(platform::imaging::Image)
