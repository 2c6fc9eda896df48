#include "library/effects/VX3DGLRenderer.h"

#include "library/effects/VXSpriteQuad.h"

#include "library/filters/VXSRGBConversionFilter.h"
#include "platform/foundation/Log.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/FramebufferPool.h"
#include "platform/gpu/OpenGL.h"
#include "platform/gpu/TexturePool.h"
#include "platform/imaging/Context.h"
#include "platform/imaging/Extent.h"
#include "platform/imaging/ImageNode.h"
#include "platform/imaging/PixelChanges.h"
#include "platform/imaging/ProcessorPixelNode.h"
#include "platform/imaging/ProcessorPath.h"
#include "platform/imaging/ProcessorScene.h"
#include "platform/imaging/RegionPainter.h"
#include "platform/imaging/Renderer.h"

#include <QPolygonF>
#include <QTransform>
#include <QVector3D>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

using platform::foundation::Log;
using platform::imaging::Image;
using platform::imaging::ProcessorScene;
using platform::imaging::Renderer;
using platform::imaging::Source;

namespace {

// Takes one pending GL error; logs it with the step's label when there is one.
bool stepSucceeded(const char *label)
{
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return true;
    Log::error(QString::fromLatin1(label) + QStringLiteral(" (GL error 0x%1)").arg(error, 0, 16));
    return false;
}

// Whether the calling thread's device context can be had; it is made current if so.
bool deviceReady()
{
    platform::gpu::Device* device = platform::gpu::Device::shared();
    return device && device->makeCurrent();
}

void dropPendingErrors()
{
    for (int n = 0; n < 16 && glGetError() != GL_NO_ERROR; ++n) {
    }
}

// How far an extent's edge may lie off a whole pixel and still count as on it.
constexpr double wholeTolerance = 1e-3;

// The whole pixels of a picture at its own size, from its lower left corner on. An edge a hair
// off a whole pixel (159.999995 rows for 160, as a scaled photo's extent comes out) counts as
// whole, so that no row is cut off; a truly fractional size keeps its whole pixels only.
QRect wholePixels(const QRectF& extent)
{
    const auto nearlyWhole = [](double value) { return std::abs(value - std::round(value)) < wholeTolerance; };
    const auto start = [&](double value) { return nearlyWhole(value) ? std::round(value) : std::floor(value); };
    const auto length = [&](double value) { return nearlyWhole(value) ? std::round(value) : std::trunc(value); };
    return QRect(int(start(extent.x())), int(start(extent.y())), int(length(extent.width())), int(length(extent.height())));
}

// A picture whose extent lies a hair off its whole pixels, stretched onto them: as it is, its
// edge rows come out a hair transparent and let the white below show along the quad's edge.
Image onWholePixels(const Image& picture, const QRect& pixels)
{
    const QRectF extent = picture.extent();
    if (QRectF(pixels) == extent || std::abs(pixels.width() - extent.width()) >= wholeTolerance
        || std::abs(pixels.height() - extent.height()) >= wholeTolerance)
        return picture;
    return picture.transformed(QTransform::fromTranslate(-extent.x(), -extent.y())
        * QTransform::fromScale(pixels.width() / extent.width(), pixels.height() / extent.height())
        * QTransform::fromTranslate(pixels.x(), pixels.y()));
}

// A sprite's picture as the engine rendered it, at the size it is drawn: texel rows run up the
// picture (row 0 is its bottom row). The quad's point s to the right of the picture's left edge
// and t down from its top reads texel (left + scale s, top - scale t).
struct SpriteTexture {
    std::shared_ptr<platform::gpu::Texture> texture;
    double scale = 1;
    double left = 0;
    double top = 0;
};

// A side of a line in the plane: the points (s, t) where [0] s + [1] t + [2] is not negative.
using Side = std::array<double, 3>;

struct Vertex {
    float position[3];
    float texel[2];
};

}  // namespace

// Draws the scene of one render into each region asked of it. Everything it needs is copied
// from the renderer when the image is made, so the image outlives the renderer.
class VX3DGLRenderer::ScenePainter final : public platform::imaging::RegionPainter {
public:
    struct Sprite {
        QVariantMap description;
        Image image;
        // The picture as given, before it is encoded and scaled.
        Image picture;
        // The picture's top left corner, where the quad's begins, in its own pixels; and the
        // scale at which the image holds the picture.
        QPointF corner;
        double scale = 1;
    };

    // The sprites' pictures are scaled down to the size they are drawn at (never up), then
    // encoded by the function given, so that only pixels that are drawn are converted.
    ScenePainter(std::vector<Sprite> sprites, const std::function<Image(const Image&)>& toEncoded,
        const Image& background, double depthFactor, double sizeFactor, int width, int height)
        : m_sprites(std::move(sprites)), m_background(background), m_depthFactor(depthFactor),
          m_width(width), m_height(height), m_quad(depthFactor, sizeFactor, width, height)
    {
        for (size_t index = 0; index < m_sprites.size(); ++index) {
            Sprite& sprite = m_sprites[index];
            if (sprite.image.isNull())
                continue;
            // Encoded pixel for pixel, so its extent is the given picture's.
            const QRectF extent = sprite.image.extent();
            if (platform::imaging::extent::isInfinite(extent)) {
                sprite.picture = sprite.image;
                sprite.image = toEncoded(sprite.picture);
                continue;
            }
            const QRect pixels = wholePixels(extent);
            sprite.corner = QPointF(pixels.x(), pixels.y() + pixels.height());
            sprite.picture = onWholePixels(sprite.image, pixels);
            sprite.scale = std::min(drawnScale(index), largestScale(pixels));
            // Scaled with its edges held, so that its outermost pixels stay whole as the quad's
            // edges cut them, as they do at full size.
            if (sprite.scale < 1) {
                const QTransform scaling = QTransform::fromScale(sprite.scale, sprite.scale);
                sprite.image = toEncoded(sprite.picture.clampedToExtent().transformed(scaling).cropped(
                    platform::imaging::extent::integral(scaling.mapRect(QRectF(pixels)))));
            } else {
                sprite.image = toEncoded(sprite.picture);
            }
        }
    }

    bool paint(Renderer& renderer, const QRect& region, GLuint target) override
    {
        if (!texturesMade() || !placeBackground(renderer, region, target))
            return false;
        dropPendingErrors();
        platform::gpu::FramebufferPool& framebuffers = platform::gpu::Device::shared()->framebufferPool();
        // The pool has warned of a target it cannot draw into.
        const GLuint framebuffer = framebuffers.bindTarget(target);
        if (!framebuffer)
            return false;
        glUseProgram(0);
        glBindVertexArray(0);
        // Client-side arrays: no buffer may stand in for them.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindSampler(0, 0);
        glActiveTexture(GL_TEXTURE0);
        const bool drawn = drawRegion(region);
        restoreState();
        framebuffers.release(framebuffer);
        return drawn;
    }

    // The scene as the processor draws it, for a background (or none) over white and sprites,
    // each cut where it reaches the near plane: the same values blended the same way. A
    // background of one picture or one colour is read from it, any other as its recipe makes it
    // encoded and placed; a sprite that is a bitmap at its own size from the bitmap's own pixels,
    // any other from the picture its texture would hold. Those pictures are made on the
    // processor, as the scene is first drawn; only a recipe with a step the processor cannot
    // take is drawn by the device and read back. None where the scene is anything else.
    std::shared_ptr<const ProcessorScene> processorScene(const Image& background, const Image& encodedBackground) const
    {
        // The device refuses a frustum whose near plane lies at the eye, and so the render.
        if (!(m_depthFactor > 0))
            return nullptr;
        auto scene = std::make_shared<ProcessorScene>(ProcessorScene::Blending::Encoded);
        ProcessorScene::Layer white;
        white.colour = QVector4D(1, 1, 1, 1);
        white.crop = QRectF(0, 0, m_width, m_height);
        white.bounds = *white.crop;
        scene->add(white);
        if (!background.isNull()) {
            const std::optional<ProcessorScene> picture = ProcessorScene::of(*background.node());
            if (picture && picture->layers().size() == 1 && !picture->layers().front().made) {
                // A picture, or a plain colour: drawn from its own pixels or its one value,
                // never held whole, however large the output.
                scene->add(picture->layers().front());
            } else {
                const std::optional<ProcessorScene::Layer> drawn = drawnLayer(encodedBackground);
                if (!drawn)
                    return nullptr;
                scene->add(*drawn);
            }
        }
        for (size_t index = 0; index < m_sprites.size(); ++index) {
            const std::optional<ProcessorScene::Layer> quad = spriteLayer(index);
            if (!quad)
                return nullptr;
            if (!quad->picture.isNull() || quad->made)
                scene->add(*quad);
        }
        // Nothing lies beyond the output, as nothing does beyond the painted region.
        scene->crop(QRectF(0, 0, m_width, m_height));
        return scene;
    }

    // The scene paintOnProcessor() draws; none: the painter draws on the device only.
    void setProcessorScene(std::shared_ptr<const ProcessorScene> scene) { m_processorScene = std::move(scene); }

    bool paintsOnProcessor() const override { return m_processorScene != nullptr; }

    // The scene's own values, as the device's framebuffer holds them.
    bool paintOnProcessor(const QRect& region, float* out) const override
    {
        return m_processorScene->renderValues(region, out);
    }

private:
    // The encoded background within the output as a layer of the scene's own values: made by
    // the processor, or drawn by the device and read back where its recipe needs the device;
    // none where it cannot be drawn or read.
    std::optional<ProcessorScene::Layer> drawnLayer(const Image& encoded) const
    {
        const QRect pixels = platform::imaging::extent::integral(
            platform::imaging::extent::intersected(encoded.extent(), QRectF(0, 0, m_width, m_height)));
        ProcessorScene::Layer layer;
        if (pixels.isEmpty())
            return layer;
        const std::optional<ProcessorScene::Layer> evaluated = ProcessorScene::evaluated(encoded, pixels);
        // Held whole, a background as large as a poster would take gigabytes: beyond the bound
        // the device draws the scene region by region instead. The device's is read back into
        // half floats; the processor's is made in floats and kept in half floats.
        const int pixelBytes = evaluated ? 16 + 8 : 8;
        if (!platform::imaging::Context::withinBitmapBound(pixels.size(), pixelBytes)) {
            Log::warning(QStringLiteral("refused to read back a %1 x %2 background, more than memory may hold; the device draws the scene")
                    .arg(pixels.width())
                    .arg(pixels.height()));
            return std::nullopt;
        }
        if (evaluated)
            return evaluated;
        if (!deviceReady())
            return std::nullopt;
        layer.picture = drawnPicture(encoded, pixels, Renderer::tileSide);
        if (layer.picture.isNull())
            return std::nullopt;
        layer.inSceneValues = true;
        // Its rows run up, as the texture's do.
        layer.toPicture = QTransform::fromTranslate(-pixels.x(), -pixels.y());
        layer.crop = QRectF(pixels);
        layer.bounds = QRectF(pixels);
        return layer;
    }

    // The image as the engine draws it over the pixels, in tiles of the side given, as the half
    // floats its textures hold, rows from the bottom; null where it cannot be drawn or read. The
    // changes of colour it ends with (its encoding) are made here as the rows cross, instead of
    // in passes of their own.
    static QImage drawnPicture(const Image& image, const QRect& pixels, int side)
    {
        Image unchanged;
        const platform::imaging::PixelChanges changes = platform::imaging::ProcessorPixelNode::changesOf(image, &unchanged);
        QImage picture(pixels.size(), QImage::Format_RGBA16FPx4_Premultiplied);
        if (picture.isNull())
            return {};
        dropPendingErrors();
        Renderer renderer;
        for (int y = pixels.top(); y < pixels.top() + pixels.height(); y += side) {
            for (int x = pixels.left(); x < pixels.left() + pixels.width(); x += side) {
                const QRect tile(x, y, std::min(side, pixels.left() + pixels.width() - x),
                    std::min(side, pixels.top() + pixels.height() - y));
                const Source drawn = renderedPixels(renderer, unchanged, tile);
                if (!drawn.texture) {
                    Log::error(QStringLiteral("a picture of the scene could not be rendered"));
                    return {};
                }
                if (!readInto(*drawn.texture, tile.size(), picture, tile.topLeft() - pixels.topLeft()))
                    return {};
            }
        }
        if (!changes.isEmpty())
            changes.applyToHalves(reinterpret_cast<quint16*>(picture.bits()), pixels);
        return picture;
    }

    // A sprite's picture as a layer read through its quad's perspective; a layer without a
    // picture for a sprite that draws nothing (as the device's transparent texture of a picture
    // without end or of less than a pixel), and none for one the processor cannot draw.
    std::optional<ProcessorScene::Layer> spriteLayer(size_t index) const
    {
        const Sprite& sprite = m_sprites[index];
        if (sprite.image.isNull())
            return ProcessorScene::Layer{};
        const QRectF extent = sprite.image.extent();
        if (platform::imaging::extent::isInfinite(extent) || extent.width() < 1 || extent.height() < 1)
            return ProcessorScene::Layer{};
        const QSizeF size = m_quad.size(sprite.description);
        if (!(size.width() > 0 && size.height() > 0))
            return ProcessorScene::Layer{};
        const QTransform toOutput = m_quad.pictureToOutput(sprite.description);
        if (!toOutput.isInvertible())
            return std::nullopt;
        // As the device clips the quad where it reaches the near plane: the part beyond it.
        const Side nearSide{toOutput.m13(), toOutput.m23(), toOutput.m33() - m_quad.nearDepth()};
        const QRectF whole(QPointF(0, 0), size);
        const QPolygonF front = inFront(whole, nearSide);
        if (front.size() < 4)
            return ProcessorScene::Layer{};
        const QPolygonF shown = toOutput.map(front);
        ProcessorScene::Layer layer;
        layer.picture = plainBitmap(sprite, size);
        // The quad's point s to the right of the picture's left edge and t down from its top
        // reads the pixels the texture holds at the working-space point (corner + s, corner - t)
        // scaled.
        const QTransform toPixels(sprite.scale, 0, 0, -sprite.scale, sprite.corner.x() * sprite.scale,
            sprite.corner.y() * sprite.scale);
        const QRect pixels = texturePixels(sprite);
        // A plain bitmap is the quad's picture as it is.
        QTransform toPicture;
        if (layer.picture.isNull()) {
            const std::optional<ProcessorScene::Layer> evaluated = ProcessorScene::evaluated(sprite.image, pixels);
            if (evaluated) {
                // The pixels made by the processor: the values the device's quad reads, already
                // the scene's.
                layer = *evaluated;
                toPicture = toPixels * evaluated->toPicture;
            } else {
                // The device's texture read back, its rows from the bottom up.
                if (!deviceReady())
                    return std::nullopt;
                layer.picture = drawnPicture(sprite.image, pixels, std::max(pixels.width(), pixels.height()));
                if (layer.picture.isNull())
                    return std::nullopt;
                layer.inSceneValues = true;
                toPicture = toPixels * QTransform::fromTranslate(-pixels.x(), -pixels.y());
            }
        }
        layer.toPicture = toOutput.inverted() * toPicture;
        // The quad's edges are the device's, whole pixels or not.
        if (!toPicture.isIdentity())
            layer.quadPart = toPicture.mapRect(QRectF(QPointF(0, 0), size));
        if (front != QPolygonF(whole))
            layer.quadSide = sideInPixels(nearSide, toPicture);
        layer.quad = true;
        layer.crop.reset();
        layer.bounds = shown.boundingRect().adjusted(-1, -1, 1, 1);
        return layer;
    }

    // The part of the rectangle where x s + y t + z is not negative, its corners in order and the
    // first repeated last.
    static QPolygonF inFront(const QRectF& rect, const Side& side)
    {
        // Its corners as QPolygonF(rect) holds them, so that a rectangle kept whole equals it.
        const QPolygonF corners(rect);
        const auto height = [&side](const QPointF& p) { return side[0] * p.x() + side[1] * p.y() + side[2]; };
        QPolygonF kept;
        for (int index = 0; index + 1 < corners.size(); ++index) {
            const QPointF &from = corners[index], &to = corners[index + 1];
            const double above = height(from), next = height(to);
            if (above >= 0)
                kept << from;
            if ((above >= 0) != (next >= 0))
                kept << from + (to - from) * (above / (above - next));
        }
        if (!kept.isEmpty())
            kept << kept.front();
        return kept;
    }

    // The side of the quad's points (x s + y t + z not negative) in the picture's pixels that the
    // map takes them to: x and y of length one, so that z is a distance in pixels.
    static QVector3D sideInPixels(const Side& side, const QTransform& toPixels)
    {
        const QTransform back = toPixels.inverted();
        const auto height = [&](const QPointF& pixel) {
            const QPointF p = back.map(pixel);
            return side[0] * p.x() + side[1] * p.y() + side[2];
        };
        const double origin = height(QPointF(0, 0));
        const double x = height(QPointF(1, 0)) - origin, y = height(QPointF(0, 1)) - origin;
        const double length = std::hypot(x, y);
        return length > 0 ? QVector3D(float(x / length), float(y / length), float(origin / length)) : QVector3D(0, 0, 1);
    }

    // The bitmap a sprite's picture is straight from, where it is drawn at its own size and as
    // large as the quad; none otherwise.
    static QImage plainBitmap(const Sprite& sprite, const QSizeF& size)
    {
        const std::optional<ProcessorScene> picture = ProcessorScene::of(*sprite.picture.node());
        if (!picture || picture->layers().size() != 1 || sprite.scale != 1)
            return {};
        const ProcessorScene::Layer& layer = picture->layers().front();
        if (layer.picture.isNull() || layer.crop || layer.toPicture != QTransform(1, 0, 0, -1, 0, layer.picture.height())
            || std::abs(size.width() - layer.picture.width()) >= 1 || std::abs(size.height() - layer.picture.height()) >= 1)
            return {};
        return layer.picture;
    }

    // The pixels of a sprite's texture: a picture at its own size keeps its whole pixels from the
    // corner on, as a texture of exactly its size would; a scaled one the pixels it touches.
    static QRect texturePixels(const Sprite& sprite)
    {
        const QRectF extent = sprite.image.extent();
        return sprite.scale < 1 ? platform::imaging::extent::integral(extent) : wholePixels(extent);
    }

    // The image over the pixels as a texture of exactly them.
    static Source renderedPixels(Renderer& renderer, const Image& image, const QRect& pixels)
    {
        Source rendered = renderer.render(image.node(), pixels);
        // The render keeps what it made of a shared image; let go, so that a plain pass output
        // is taken as it is instead of copied.
        renderer.forgetRegions();
        return renderer.writable(std::move(rendered), pixels);
    }

    // Where the quad reads a sprite's texture of the pixels.
    static void place(const Sprite& sprite, const QRect& pixels, SpriteTexture& texture)
    {
        texture.scale = sprite.scale;
        texture.left = sprite.corner.x() * sprite.scale - pixels.x();
        texture.top = sprite.corner.y() * sprite.scale - pixels.y();
    }

    // The textures of every sprite with an image, made on the first region and kept for the
    // others.
    bool texturesMade()
    {
        std::lock_guard lock(m_mutex);
        if (m_texturesTried)
            return m_texturesMade;
        m_texturesTried = true;
        m_textures.resize(m_sprites.size());
        for (size_t index = 0; index < m_sprites.size(); ++index) {
            if (m_sprites[index].image.isNull())
                continue;
            if (!bindTexture(m_sprites[index], m_textures[index]))
                return false;
        }
        m_texturesMade = true;
        return true;
    }

    // The picture rendered by the engine into half floats, and that texture kept as it is: the
    // quad reads it straight from the engine's pool. A picture with nothing to show is one
    // transparent texel.
    static bool bindTexture(const Sprite& sprite, SpriteTexture& texture)
    {
        const QRectF extent = sprite.image.extent();
        if (!platform::imaging::extent::isInfinite(extent) && extent.width() >= 1 && extent.height() >= 1)
            return renderTexture(sprite, texture);
        dropPendingErrors();
        Log::error(QStringLiteral("CGContext was given back as NULL!"));
        texture.texture = platform::gpu::Device::shared()->texturePool().acquire(1, 1, GL_RGBA16F);
        glBindTexture(GL_TEXTURE_2D, texture.texture->id);
        const float transparent[4] = {0, 0, 0, 0};
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_FLOAT, transparent);
        return stepSucceeded("creating texture");
    }

    // The picture of a sprite with something to show, rendered by the engine into half floats.
    // Each sprite is rendered by an engine render of its own, whose textures go back to the pool
    // for the next sprite. One column right of the picture and one row above it repeat its edges,
    // so that filtering at the edges reads the picture's own texels (a texture from the pool is
    // larger than asked and keeps what its last user drew there).
    static bool renderTexture(const Sprite& sprite, SpriteTexture& texture)
    {
        dropPendingErrors();
        const QRect pixels = texturePixels(sprite);
        Renderer renderer;
        const Source rendered = renderedPixels(renderer, sprite.image, pixels);
        if (!rendered.texture) {
            Log::error(QStringLiteral("the picture of a sprite could not be rendered"));
            return false;
        }
        texture.texture = rendered.texture;
        place(sprite, pixels, texture);
        repeatEdges(*texture.texture, pixels.size());
        return stepSucceeded("filling texture");
    }

    // The texture's texels of the size from the corner on into the half floats of the picture
    // (rows counted as the texture's) from the place given; false where they cannot be read.
    static bool readInto(const platform::gpu::Texture& texture, const QSize& size, QImage& picture, const QPoint& at)
    {
        platform::gpu::FramebufferPool& framebuffers = platform::gpu::Device::shared()->framebufferPool();
        const GLuint framebuffer = framebuffers.bindTarget(texture.id);
        if (!framebuffer)
            return false;
        constexpr int pixelBytes = 8;
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glPixelStorei(GL_PACK_ROW_LENGTH, GLint(picture.bytesPerLine() / pixelBytes));
        glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_HALF_FLOAT,
            picture.scanLine(at.y()) + qsizetype(at.x()) * pixelBytes);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        framebuffers.release(framebuffer);
        return stepSucceeded("reading a picture back");
    }

    // Copies the picture's last column and row (and its corner) into the texels beyond them.
    static void repeatEdges(const platform::gpu::Texture& texture, const QSize& size)
    {
        const GLuint name = texture.id;
        const int width = size.width(), height = size.height();
        if (height < texture.height)
            glCopyImageSubData(name, GL_TEXTURE_2D, 0, 0, height - 1, 0, name, GL_TEXTURE_2D, 0, 0, height, 0, width, 1, 1);
        if (width < texture.width)
            glCopyImageSubData(name, GL_TEXTURE_2D, 0, width - 1, 0, 0, name, GL_TEXTURE_2D, 0, width, 0, 0, 1,
                std::min(height + 1, texture.height), 1);
    }

    // The scale that keeps a sprite's picture of the pixels within the pixels of the output, or
    // of one bitmap as large as memory may hold when that is more: a holder far larger than the
    // canvas is drawn from a picture no larger than one filling the canvas instead of outgrowing
    // memory.
    double largestScale(const QRect& pixels) const
    {
        const double most = std::max(double(m_width) * m_height, double(platform::imaging::Context::largestBitmapBytes) / 8);
        const double area = double(pixels.width()) * pixels.height();
        return area > most ? std::sqrt(most / area) : 1.0;
    }

    // The scale at which a sprite's picture is drawn at most: the longest its quad's edges come
    // out in the output against their own lengths, never above 1. 1 for a quad reaching the
    // eye's plane.
    double drawnScale(size_t index) const
    {
        const std::array<Vertex, 4> quad = spriteQuad(index);
        std::array<QPointF, 4> shown;
        for (size_t corner = 0; corner < quad.size(); ++corner) {
            const std::optional<QPointF> point = projected(quad[corner]);
            if (!point)
                return 1;
            shown[corner] = *point;
        }
        const auto length = [](const QPointF& from, const QPointF& to) { return std::hypot(to.x() - from.x(), to.y() - from.y()); };
        const QSizeF size = m_quad.size(m_sprites[index].description);
        if (!(size.width() > 0 && size.height() > 0))
            return 1;
        // Corners: lower left, upper left, upper right, lower right.
        const double across = std::max(length(shown[1], shown[2]), length(shown[0], shown[3])) / size.width();
        const double upwards = std::max(length(shown[0], shown[1]), length(shown[3], shown[2])) / size.height();
        const double scale = std::max(across, upwards);
        return std::isfinite(scale) ? std::min(1.0, scale) : 1.0;
    }

    // Draws the sprites into the bound framebuffer, which holds the region's background.
    bool drawRegion(const QRect& region)
    {
        // Nothing but blending decides what a sprite leaves: no depth, stencil or alpha test.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_COLOR_MATERIAL);
        glDisable(GL_LIGHTING);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glColor4f(1, 1, 1, 1);
        glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
        glViewport(0, 0, region.width(), region.height());
        if (!stepSucceeded("specifying viewport"))
            return false;

        // The whole output's frustum spans w/8 by h/8 at the near plane, one eighth of a pixel
        // per output pixel; the region's frustum is its part of that.
        const double eighth = 0.125;
        const double left = -m_width * 0.5 * eighth, bottom = -m_height * 0.5 * eighth;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(left + region.left() * eighth, left + (region.left() + region.width()) * eighth,
            bottom + region.top() * eighth, bottom + (region.top() + region.height()) * eighth,
            m_width * 0.5 * m_depthFactor * eighth, 100.0 * m_width);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        if (!stepSucceeded("setting up view/model matrices"))
            return false;

        // The colour buffer already holds the background over white. Each sprite is laid whole
        // over the ones before it, as the canvas draws its holders' layers one over the other:
        // no depth is compared, so a turned sprite never cuts through another.
        for (size_t index = 0; index < m_sprites.size(); ++index)
            placeSprite(index);
        if (!stepSucceeded("rendering scene"))
            return false;
        // Make sure the region is drawn before the engine reads the texture in another context.
        glFlush();
        return true;
    }

    // Back to what the engine's passes expect.
    static void restoreState()
    {
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glBindTexture(GL_TEXTURE_2D, 0);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    // The background over white, straight from the engine into the region's colour buffer:
    // drawn flat in the plane where one unit is one output pixel, its quad is only scaled and
    // centred, so no texture of the whole background is needed.
    bool placeBackground(Renderer& renderer, const QRect& region, GLuint target) const
    {
        const Source drawn = renderer.writable(renderer.render(m_background.node(), region), region);
        if (!drawn.texture) {
            Log::error(QStringLiteral("the background could not be rendered"));
            return false;
        }
        dropPendingErrors();
        glCopyImageSubData(drawn.texture->id, GL_TEXTURE_2D, 0, 0, 0, 0, target, GL_TEXTURE_2D, 0, 0, 0, 0,
            region.width(), region.height(), 1);
        return stepSucceeded("drawing the background");
    }

    // A sprite's quad (see VXSpriteQuad). Texture coordinates are output pixels from the
    // picture's top left corner, so a picture as large as the quad shows whole; the texture maps
    // them to its texels (none before the texture is made).
    std::array<Vertex, 4> spriteQuad(size_t index) const
    {
        const QVariantMap& sprite = m_sprites[index].description;
        const QSizeF size = m_quad.size(sprite);
        const std::array<VXPoint3D, 4> corners = m_quad.corners(sprite);
        const SpriteTexture* texture = index < m_textures.size() && m_textures[index].texture ? &m_textures[index] : nullptr;
        // Picture coordinates of the corners: lower left, upper left, upper right, lower right.
        const double s[4] = {0, 0, size.width(), size.width()};
        const double t[4] = {size.height(), 0, 0, size.height()};
        std::array<Vertex, 4> quad;
        for (size_t corner = 0; corner < quad.size(); ++corner) {
            float texel[2] = {0, 0};
            if (texture) {
                const platform::gpu::Texture& texels = *texture->texture;
                texel[0] = float((texture->left + texture->scale * s[corner]) / texels.width);
                texel[1] = float((texture->top - texture->scale * t[corner]) / texels.height);
            }
            quad[corner] = Vertex{{float(corners[corner].x), float(corners[corner].y), float(corners[corner].z)},
                {texel[0], texel[1]}};
        }
        return quad;
    }

    void placeSprite(size_t index) const
    {
        if (!m_textures[index].texture)
            return;
        const std::array<Vertex, 4> quad = spriteQuad(index);
        glBindTexture(GL_TEXTURE_2D, m_textures[index].texture->id);
        glVertexPointer(3, GL_FLOAT, sizeof(Vertex), quad[0].position);
        glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), quad[0].texel);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    }

    // Where a vertex lands in the output, in pixels from its bottom left; none for one at or
    // behind the near plane.
    std::optional<QPointF> projected(const Vertex& vertex) const
    {
        return m_quad.projected({vertex.position[0], vertex.position[1], vertex.position[2]});
    }

    std::vector<Sprite> m_sprites;
    const Image m_background;
    const double m_depthFactor;
    const int m_width;
    const int m_height;
    const VXSpriteQuad m_quad;

    std::shared_ptr<const ProcessorScene> m_processorScene;

    std::mutex m_mutex;
    bool m_texturesTried = false;
    bool m_texturesMade = false;
    std::vector<SpriteTexture> m_textures;
};

VX3DGLRenderer::VX3DGLRenderer()
    : m_sRGBFilter(std::make_shared<VXSRGBConversionFilter>())
{
}

VX3DGLRenderer::~VX3DGLRenderer() = default;

Image VX3DGLRenderer::imageWithSize(const QSizeF& size, const Image& background, bool)
{
    // The processor may draw the whole scene: the device is made current only where it draws.
    const bool onProcessor = platform::imaging::ProcessorPath::inUse();
    if (!onProcessor && !deviceReady()) {
        Log::error(QStringLiteral("Could not Create OpenGL Context"));
        return {};
    }
    const int width = int(size.width()), height = int(size.height());
    if (width <= 0 || height <= 0) {
        Log::warning(QStringLiteral("Problem with OpenGL framebuffer after specifying color render buffer."));
        return {};
    }
    std::vector<ScenePainter::Sprite> sprites;
    for (const QVariantMap& description : spriteDescriptions())
        sprites.push_back({description, spriteImage(description), Image(), QPointF(), 1});
    // Stacked as the canvas stacks its holders' layers: by depth, the nearest on top, and where
    // the depths are equal in the order added (the holder list's, back to front).
    std::stable_sort(sprites.begin(), sprites.end(), [](const ScenePainter::Sprite& a, const ScenePainter::Sprite& b) {
        return number(a.description, QStringLiteral("location.z")) < number(b.description, QStringLiteral("location.z"));
    });
    // The background's quad lies where one unit is one output pixel: scaled to the output width
    // and centred, over the white the framebuffer is cleared to.
    Image placedBackground = Image::fromColour(Qt::white).cropped(QRectF(0, 0, width, height));
    // The background picture alone where it is placed, as given and encoded, for the
    // processor's scene.
    Image placedPicture, placedEncoded;
    const Image convertedBackground = converted(background, false);
    const QRectF extent = convertedBackground.extent();
    if (!convertedBackground.isNull() && extent.width() > 0 && !platform::imaging::extent::isInfinite(extent)) {
        const double scale = width / extent.width();
        const QTransform placement = QTransform::fromTranslate(-extent.center().x(), -extent.center().y())
            * QTransform::fromScale(scale, scale) * QTransform::fromTranslate(width / 2.0, height / 2.0);
        placedBackground = convertedBackground.transformed(placement).composited(placedBackground);
        placedPicture = background.transformed(placement);
        // Moved by whole pixels, the picture is encoded as well after it is placed: the encoding
        // is then the last step, which the processor makes as it reads the picture back.
        const bool movedByWholePixels = placement.type() <= QTransform::TxTranslate && placement.dx() == std::round(placement.dx())
            && placement.dy() == std::round(placement.dy());
        placedEncoded = movedByWholePixels ? converted(placedPicture, false) : convertedBackground.transformed(placement);
    }
    const auto toEncoded = [this](const Image& image) { return converted(image, false); };
    auto painter = std::make_shared<ScenePainter>(
        std::move(sprites), toEncoded, placedBackground, depthFactor(), size.width() * 0.5, width, height);
    // Where the device is a software rasteriser, the scene is drawn on the processor straight
    // from the pictures' pixels into the output.
    std::shared_ptr<const ProcessorScene> scene;
    if (onProcessor)
        scene = painter->processorScene(placedPicture, placedEncoded);
    // A recipe built on the image that is no scene itself draws the painter's regions from it.
    painter->setProcessorScene(scene);
    if (onProcessor && !scene && !deviceReady()) {
        Log::error(QStringLiteral("Could not Create OpenGL Context"));
        return {};
    }
    const Image drawn = converted(Image::fromRegionPainter(QRectF(0, 0, width, height), std::move(painter)), true);
    return drawn.withProcessorScene(std::move(scene));
}

Image VX3DGLRenderer::converted(const Image& image, bool toRGB) const
{
    if (image.isNull())
        return image;
    m_sRGBFilter->setToRGB(toRGB);
    m_sRGBFilter->setValue(QStringLiteral("inputImage"), QVariant::fromValue(image));
    const Image result = m_sRGBFilter->outputImage();
    m_sRGBFilter->setValue(QStringLiteral("inputImage"), QVariant());
    return result;
}
