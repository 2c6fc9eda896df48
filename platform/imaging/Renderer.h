#pragma once

#include "platform/gpu/TexturePool.h"

#include <QImage>
#include <QRect>
#include <QTransform>
#include <QVector2D>
#include <QVector3D>
#include <QVector4D>

#include <memory>
#include <optional>
#include <unordered_map>
#include <variant>
#include <vector>

namespace platform::imaging {

class ImageNode;
class JpegBandStream;
struct KernelProgram;

// Part of an image made readable by a shader: a texture and the map from working-space
// coordinates to its texels. Outside the clip (texel coordinates) it reads transparent, the
// clip's nearest edge, or the clip repeated.
struct Source {
    enum class Wrap { Transparent, Clamp, Repeat };
    std::shared_ptr<gpu::Texture> texture;
    QTransform toTexel;
    QRectF clip;
    Wrap wrap = Wrap::Transparent;
    // Working-space rectangle outside which the source reads transparent, whatever the wrap.
    std::optional<QRectF> crop;
    // Texels hold 8-bit premultiplied sRGB, decoded as they are read.
    bool encoded = false;

    // Whether crops and clamps can be folded into the clip instead of rendering a copy.
    bool isAxisAligned() const;
};

// Evaluates image recipes on the calling thread's GL context, one region at a time. A region's
// intermediate textures come from the context's pool and go back when the region is done.
class Renderer {
public:
    Renderer();
    ~Renderer();

    // The node over the region. What is made for a node that other nodes share is kept for
    // the rest of the region's render; the rest goes back to the pool as soon as it is used.
    Source render(const std::shared_ptr<const ImageNode> &node, const QRect &region);

    // Building blocks for nodes.
    Source transparent();
    Source constant(const QVector4D &premultiplied);
    // Pixels of the bitmap; rows counted from the bitmap's top as in QImage.
    Source upload(const QImage &bitmap, const QRect &pixels);
    // The whole image of the stream, each band written into the texture as it arrives; a null
    // source when decoding fails.
    Source upload(JpegBandStream &bands);
    // A copy of the source over the rectangle, with a plain transparent-outside clip.
    Source materialise(const Source &source, const QRect &rect);

    struct SamplerArgument {
        Source source;
        bool nearest = false;
        QVector4D extent;   // what samplerExtent() answers
    };
    using PassArgument = std::variant<SamplerArgument, float, QVector2D, QVector3D, QVector4D>;
    struct Target {
        GLenum format = GL_RGBA16F;
        bool rowsFromTop = false;   // for reading back straight into a QImage
        QVector4D domain;           // min x, min y, max x, max y; outside it transparent
    };
    // Runs a kernel program over the rectangle; a null source when the program cannot be built.
    Source runPass(const KernelProgram &program, const std::vector<PassArgument> &arguments, const QRect &rect,
                   const Target &target);
    Source runPass(const KernelProgram &program, const std::vector<PassArgument> &arguments, const QRect &rect);

    // A source of the rectangle that may be drawn into: the given one when it is a plain pass
    // output of exactly that rectangle that nothing else holds, otherwise a copy.
    Source writable(Source source, const QRect &rect);
    // Draws the top source over the target (which covers the rectangle), source over, only
    // within the area.
    void drawOver(const Source &target, const QRect &rect, const Source &top, const QRect &area);

    // Renders the node over the rectangle into the bitmap (ARGB32_Premultiplied or
    // RGBA8888_Premultiplied sRGB, or RGBA32FPx4_Premultiplied working space) of the rectangle's
    // size, tile by tile.
    bool renderInto(const std::shared_ptr<const ImageNode> &node, const QRect &rect, QImage &bitmap);

    // Renders go in tiles of at most this side, which bounds the memory a render takes whatever
    // the image's size.
    static constexpr int tileSide = 1024;

    // Largest texture side the device takes.
    int maximumTextureSize() const { return m_maximumTextureSize; }
    void forgetRegions() { m_made.clear(); }

private:
    int m_maximumTextureSize = 4096;
    struct Made {
        QRect region;
        Source source;
    };
    std::unordered_map<const ImageNode *, std::vector<Made>> m_made;
};

}  // namespace platform::imaging
