#pragma once

#include "platform/gpu/TexturePool.h"
#include "platform/imaging/LargeMemory.h"

#include <QImage>
#include <QRect>
#include <QTransform>
#include <QVector2D>
#include <QVector3D>
#include <QVector4D>

#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <optional>
#include <unordered_map>
#include <variant>
#include <vector>

namespace platform::imaging {

class ImageNode;
class JpegBandStream;
class ProcessorEvaluation;
class ProcessorScene;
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
    // The bitmap's pixels for a node: a bitmap small enough is uploaded whole, once for this
    // renderer's life, however many tiles and nodes read it; a larger one region by region.
    Source bitmapSource(const QImage &bitmap, const QRect &pixels);
    // The stored pixels of a JPEG file: the first call streams the whole file into one texture
    // kept for this renderer's life (see upload(JpegBandStream &)), counted against the kept
    // budget; rows counted from the top. A null source when the file does not decode.
    Source jpegSource(const QString &path, const QRect &pixels);
    // The budget of the bitmaps kept whole; 0 uploads every region anew.
    void setKeptBitmapBudget(qint64 bytes) { m_keptBudget = bytes; }
    // Bitmap uploads made so far.
    int uploadCount() const { return m_uploads; }
    // A copy of the source over the rectangle, with a plain transparent-outside clip, in the
    // format asked (GL_RGBA16F, or GL_SRGB8_ALPHA8 for 8-bit pixels blended in linear light).
    Source materialise(const Source &source, const QRect &rect, GLenum format = GL_RGBA16F);
    // Whether the source's texels hold 8 bits a channel; and whether they come straight from
    // an 8-bit bitmap.
    static bool isEightBit(const Source &source);
    static bool isEightBitBitmap(const Source &source);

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

    // Work done on the processor: reads the input's working-space pixels over `from` (RGBA floats,
    // rows from the bottom), which it may change, and writes those of `rect` in the same layout;
    // it may size and use the scratch buffer, which the renderer keeps for the next tile.
    using ProcessorWork = std::function<void(float *from, float *rect, std::vector<float> &scratch)>;
    // The rectangle's pixels the work makes of the input's over `from`, as a texture again.
    // While a render is sized only the textures are taken.
    Source processed(const Source &input, const QRect &from, const QRect &rect, const ProcessorWork &work);
    // The input's rows first ... first + count - 1 over `from`, counted from its bottom, as RGBA
    // floats the work may change; they stay until the next read.
    using RowReader = std::function<float *(int first, int count)>;
    using BandedWork = std::function<void(const RowReader &read, float *rect, std::vector<float> &scratch)>;
    // As processed(), for work that reads the input a band of at most `bandRows` rows at a time:
    // the processor then holds a band of a large input instead of all of it.
    Source processedInBands(const Source &input, const QRect &from, const QRect &rect, int bandRows,
                            const BandedWork &work);

    // A source of the rectangle that may be drawn into: the given one when it is a plain pass
    // output of exactly that rectangle and format that nothing else holds, otherwise a copy.
    Source writable(Source source, const QRect &rect, GLenum format = GL_RGBA16F);
    // Draws the top source over the target (which covers the rectangle), source over, only
    // within the area.
    void drawOver(const Source &target, const QRect &rect, const Source &top, const QRect &area);
    struct Layer {
        Source source;
        QRect area;   // where the layer is drawn
    };
    // Draws the layers over the target in order, bottom first, as many in one pass as the
    // device has texture units for.
    void drawOver(const Source &target, const QRect &rect, const std::vector<Layer> &layers);
    // The layers over the source below, as a texture of the rectangle in the format: drawn in
    // place where the source is writable (see writable()); otherwise the first pass reads the
    // source as its bottom layer into a new texture, instead of a copy of it being made first.
    // An 8-bit format always takes the copy, so that its pixels are rounded as drawOver() rounds them.
    Source drawnOver(Source below, const QRect &rect, const std::vector<Layer> &layers, GLenum format = GL_RGBA16F);
    // The passes drawOver() takes for the layers.
    int passesOver(const QRect &rect, const std::vector<Layer> &layers) const;
    // Layers drawn in one pass at most.
    int layersPerPass() const { return limits().layersPerPass; }

    // What the callback answers for a node's sampler over the region, asked once per render
    // however often the render walks the recipe.
    QRectF regionOfInterest(const void *node, int sampler, const QRect &region, const std::function<QRectF()> &ask);

    // While a render is sized, passes only take their textures from the pool and draw nothing.
    bool planning() const { return m_planning; }
    // Passes drawn so far, and how many of them only copied a source (see materialise()).
    int passCount() const { return m_passes; }
    int copyCount() const { return m_copies; }
    // Textures the pool had to make while tiles were drawn, after the render was sized.
    int texturesMadeWhileDrawing() const { return m_texturesMadeWhileDrawing; }

    // Renders the node over the rectangle into the bitmap (ARGB32_Premultiplied or
    // RGBA8888_Premultiplied sRGB, or RGBA32FPx4_Premultiplied working space) of the rectangle's
    // size, tile by tile.
    bool renderInto(const std::shared_ptr<const ImageNode> &node, const QRect &rect, QImage &bitmap);
    // Whether renderInto() draws the node into a bitmap of the format wholly on the processor,
    // without the device: as a scene, or evaluated node by node (see ProcessorEvaluation).
    static bool drawsWithoutDevice(const ImageNode &node, QImage::Format format);

    // Renders go in tiles of at most this side, which bounds the memory a render takes whatever
    // the image's size.
    static constexpr int tileSide = 1024;

    // Largest texture side the device takes.
    int maximumTextureSize() const { return limits().maximumTextureSize; }
    void forgetRegions() { m_made.clear(); }

private:
    bool draw(const KernelProgram &program, const std::vector<PassArgument> &arguments, const gpu::Texture &texture,
              const QRect &rect, const QRect &viewport, const Target &target, bool blend);
    // The layers' parts within the rectangle, and where each pass's layers end.
    std::vector<Layer> passLayers(const QRect &rect, const std::vector<Layer> &layers, std::vector<size_t> *passEnds) const;
    // Draws the layers' passes into the target; the first pass replaces what the target holds
    // instead of blending over it where asked.
    void drawPasses(const Source &target, const QRect &rect, const std::vector<Layer> &layers, bool firstReplaces);
    Source placeholder(const QRect &rect, GLenum format, GLenum layout = GL_RGBA);
    // Whether the source reads its texture's texels as they are, the texture covering the rectangle.
    static bool isPlainOutput(const Source &source, const QRect &rect, GLenum format);
    // The pixels' part of a whole kept texture.
    static Source keptPart(Source whole, const QRect &pixels);
    bool renderTiles(const std::shared_ptr<const ImageNode> &node, const QRect &rect, QImage &bitmap);

    // The device's limits, read when the renderer first needs the device, so that a render the
    // processor draws whole makes no device call.
    struct Limits {
        int maximumTextureSize = 4096;
        int layersPerPass = 1;
    };
    const Limits &limits() const;

    mutable std::optional<Limits> m_limits;
    bool m_planning = false;
    int m_texturesMadeWhileDrawing = 0;
    int m_uploads = 0;
    int m_passes = 0;
    int m_copies = 0;
    struct Made {
        QRect region;
        Source source;
    };
    std::unordered_map<const ImageNode *, std::vector<Made>> m_made;
    // Whole bitmaps by their cache key, with the bitmap held so that its key stays its own, and
    // JPEG files by their path.
    struct Kept {
        QImage bitmap;
        Source source;
    };
    std::map<std::variant<qint64, QString>, Kept> m_kept;
    std::map<std::tuple<const void *, int, int, int, int, int>, QRectF> m_regionsOfInterest;
    qint64 m_keptBytes = 0;
    // The pixels of processed(), as they cross and as the processor works on them, in and out.
    LargeMemory m_processorHalves;
    LargeMemory m_processorInput;
    LargeMemory m_processorOutput;
    std::vector<float> m_processorScratch;
    // The recipe last drawn on the processor and its scene: a recipe rendered strip by strip is
    // made into a scene once, so that the pictures the scene makes are made once. Not held: a
    // recipe held twice is one the device path keeps whole.
    std::weak_ptr<const ImageNode> m_sceneNode;
    std::shared_ptr<const ProcessorScene> m_scene;
    // The same recipe evaluated on the processor, where it is not a scene but every node of it
    // has a processor version.
    std::unique_ptr<ProcessorEvaluation> m_evaluation;
    qint64 m_keptBudget = 256ll << 20;
};

}  // namespace platform::imaging
