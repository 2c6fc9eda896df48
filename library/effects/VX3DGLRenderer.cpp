#include "library/effects/VX3DGLRenderer.h"

#include "library/compositing/ProjectionFunctions.h"
#include "library/filters/VXSRGBConversionFilter.h"
#include "platform/animation/Transform3D.h"
#include "platform/foundation/Log.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/OpenGL.h"
#include "platform/imaging/Extent.h"
#include "platform/imaging/ImageNode.h"
#include "platform/imaging/RegionPainter.h"
#include "platform/imaging/Renderer.h"

#include <QTransform>

#include <array>
#include <cmath>
#include <mutex>
#include <vector>

using platform::animation::Transform3D;
using platform::foundation::Log;
using platform::imaging::Image;
using platform::imaging::Renderer;
using platform::imaging::Source;

namespace {

constexpr double pi = 3.141592653589793;
// Fragments at least this opaque count as opaque: they are drawn in the depth-tested pass.
constexpr float opaqueAlpha = 0.9999f;

double radians(double degrees)
{
    return degrees / 180 * pi;
}

// Takes one pending GL error; logs it with the step's label when there is one.
bool stepSucceeded(const char *label)
{
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return true;
    Log::error(QString::fromLatin1(label) + QStringLiteral(" (GL error 0x%1)").arg(error, 0, 16));
    return false;
}

void dropPendingErrors()
{
    for (int n = 0; n < 16 && glGetError() != GL_NO_ERROR; ++n) {
    }
}

// One texture of a render: a rectangle texture whose texel rows run up the image (row 0 is
// the image's bottom row), as the engine makes them.
struct SpriteTexture {
    GLuint name = 0;
    double height = 0;
};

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
    };

    ScenePainter(std::vector<Sprite> sprites, const Image &background, double depthFactor, double sizeFactor,
        int width, int height)
        : m_sprites(std::move(sprites)), m_background(background), m_depthFactor(depthFactor),
          m_sizeFactor(sizeFactor), m_width(width), m_height(height)
    {
    }

    ~ScenePainter() override
    {
        std::vector<GLuint> names;
        for (const SpriteTexture& texture : m_textures)
            if (texture.name)
                names.push_back(texture.name);
        platform::gpu::Device* device = platform::gpu::Device::shared();
        if (!names.empty() && device && device->makeCurrent())
            glDeleteTextures(GLsizei(names.size()), names.data());
    }

    bool paint(Renderer& renderer, const QRect& region, GLuint target) override
    {
        if (!texturesMade() || !placeBackground(renderer, region, target))
            return false;
        dropPendingErrors();
        glUseProgram(0);
        glBindVertexArray(0);
        // Client-side arrays: no buffer may stand in for them.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindSampler(0, 0);
        glActiveTexture(GL_TEXTURE0);
        GLuint depthStencil = 0, framebuffer = 0;
        const bool drawn = drawRegion(region, target, depthStencil, framebuffer);
        restoreState();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &depthStencil);
        return drawn;
    }

private:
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
            if (!bindTexture(m_sprites[index].image, m_textures[index]))
                return false;
        }
        m_texturesMade = true;
        return true;
    }

    // A rectangle texture holding the image's extent, rendered by the engine into half floats.
    // Each sprite is rendered by an engine render of its own: when it ends, the textures of the
    // sprite's recipe go back to the pool, where the next sprite finds them instead of making
    // (and the driver clearing) its own.
    static bool bindTexture(const Image& image, SpriteTexture& texture)
    {
        dropPendingErrors();
        const QRectF extent = image.isNull() ? QRectF() : image.extent();
        const bool usable = !platform::imaging::extent::isInfinite(extent) && extent.width() >= 1
            && extent.height() >= 1;
        const int width = usable ? int(extent.width()) : 1;
        const int height = usable ? int(extent.height()) : 1;
        glGenTextures(1, &texture.name);
        glBindTexture(GL_TEXTURE_RECTANGLE, texture.name);
        glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_RECTANGLE, 0, GL_RGBA16F, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
        texture.height = height;
        if (!usable) {
            // Nothing to show: the texture stays at one transparent texel.
            Log::error(QStringLiteral("CGContext was given back as NULL!"));
            const float transparent[4] = {0, 0, 0, 0};
            glTexSubImage2D(GL_TEXTURE_RECTANGLE, 0, 0, 0, 1, 1, GL_RGBA, GL_FLOAT, transparent);
            return stepSucceeded("creating texture");
        }
        if (!stepSucceeded("creating texture"))
            return false;
        const QRect pixels(int(std::floor(extent.x())), int(std::floor(extent.y())), width, height);
        Renderer renderer;
        const Source rendered = renderer.writable(renderer.render(image.node(), pixels), pixels);
        if (!rendered.texture) {
            Log::error(QStringLiteral("the picture of a sprite could not be rendered"));
            return false;
        }
        glCopyImageSubData(rendered.texture->id, GL_TEXTURE_2D, 0, 0, 0, 0, texture.name, GL_TEXTURE_RECTANGLE, 0, 0,
            0, 0, width, height, 1);
        return stepSucceeded("filling texture");
    }

    bool drawRegion(const QRect& region, GLuint target, GLuint& depthStencil, GLuint& framebuffer)
    {
        glGenRenderbuffers(1, &depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, region.width(), region.height());
        if (!stepSucceeded("creating depth render buffer"))
            return false;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        if (!stepSucceeded("binding framebuffer"))
            return false;
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
        if (!stepSucceeded("specifying color render buffer"))
            return false;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::warning(QStringLiteral("Problem with OpenGL framebuffer after specifying color render buffer."));
            return false;
        }
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
        if (!stepSucceeded("specifying depth render buffer"))
            return false;
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
        if (!stepSucceeded("specifying stencil render buffer"))
            return false;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::warning(QStringLiteral("Problem with OpenGL framebuffer after specifying depth render buffer."));
            return false;
        }

        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glEnable(GL_TEXTURE_RECTANGLE);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_COLOR_MATERIAL);
        glDisable(GL_LIGHTING);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glColor4f(1, 1, 1, 1);
        glDepthFunc(GL_LEQUAL);
        glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
        if (!stepSucceeded("enabling depth testing"))
            return false;
        glClearColor(1, 1, 1, 1);
        if (!stepSucceeded("specifying clear color"))
            return false;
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
        glClearDepth(1.0);
        if (!stepSucceeded("setting up view/model matrices"))
            return false;

        // The colour buffer already holds the background over white; it leaves no depth
        // behind, so sprites below the canvas stay visible.
        glClear(GL_DEPTH_BUFFER_BIT);
        if (!stepSucceeded("clearing color and depth buffer"))
            return false;

        // Opaque pass: only fragments at least nearly opaque are drawn, and they write depth.
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GEQUAL, opaqueAlpha);
        glDepthFunc(GL_LEQUAL);
        for (size_t index = 0; index < m_sprites.size(); ++index)
            placeSprite(index);

        // Translucent passes: the stencil marks where sprite i is the nearest surface among its
        // own fragments and the opaque ones of the others; its translucent fragments are then
        // blended there, sprite after sprite in list order. Each pass is confined to where
        // sprite i lands in the region, and only the sprites reaching there take part.
        std::vector<QRect> bounds(m_sprites.size());
        for (size_t index = 0; index < m_sprites.size(); ++index)
            bounds[index] = windowBounds(index, region);
        glEnable(GL_SCISSOR_TEST);
        for (size_t i = 0; i < m_sprites.size(); ++i) {
            if (bounds[i].isEmpty())
                continue;
            glScissor(bounds[i].x(), bounds[i].y(), bounds[i].width(), bounds[i].height());
            glClearStencil(0);
            glClearDepth(1.0);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            glDepthFunc(GL_LEQUAL);
            glEnable(GL_STENCIL_TEST);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            for (size_t j = 0; j < m_sprites.size(); ++j) {
                if (!bounds[j].intersects(bounds[i]))
                    continue;
                if (j == i) {
                    glAlphaFunc(GL_ALWAYS, 1.0f);
                    glStencilFunc(GL_ALWAYS, 1, 1);
                } else {
                    glAlphaFunc(GL_GEQUAL, opaqueAlpha);
                    glStencilFunc(GL_ALWAYS, 0, 1);
                }
                placeSprite(j);
            }
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glAlphaFunc(GL_LEQUAL, opaqueAlpha);
            glStencilFunc(GL_EQUAL, 1, 1);
            placeSprite(i);
        }
        glDisable(GL_SCISSOR_TEST);
        if (!stepSucceeded("rendering scene"))
            return false;
        // Make sure the region is drawn before the engine reads the texture in another context.
        glFlush();
        return true;
    }

    // Back to what the engine's passes expect.
    static void restoreState()
    {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_RECTANGLE);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glBindTexture(GL_TEXTURE_RECTANGLE, 0);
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

    // A sprite's quad: turned about its anchor (about z, then y, then x, fixed axes), moved
    // back by the eye's distance. Texture coordinates are output pixels from the picture's top
    // left corner, so a picture as large as the quad shows whole.
    std::array<Vertex, 4> spriteQuad(size_t index) const
    {
        const SpriteTexture& texture = m_textures[index];
        const QVariantMap& sprite = m_sprites[index].description;
        const double f = m_sizeFactor;
        const double width = number(sprite, QStringLiteral("size.width")) * f;
        const double height = number(sprite, QStringLiteral("size.height")) * f;
        const double a = number(sprite, QStringLiteral("anchorPoint.x"));
        const double b = number(sprite, QStringLiteral("anchorPoint.y"));
        const Transform3D rotation
            = Transform3D::rotation(radians(number(sprite, QStringLiteral("rotation.x"))), 1, 0, 0)
                  .rotated(radians(number(sprite, QStringLiteral("rotation.y"))), 0, 1, 0)
                  .rotated(radians(number(sprite, QStringLiteral("rotation.z"))), 0, 0, 1);
        const VXPoint3D pivot{number(sprite, QStringLiteral("location.x")) * f + width * a / 2,
            number(sprite, QStringLiteral("location.y")) * f + height * b / 2,
            number(sprite, QStringLiteral("location.z")) * f};
        const double left = width * (-1 - a) / 2, right = width * (1 - a) / 2;
        const double lower = height * (-1 - b) / 2, upper = height * (1 - b) / 2;
        const double eye = m_depthFactor * f;
        auto corner = [&](double u, double v, double s, double t) {
            const VXPoint3D turned = VXTransformPlaneVector(rotation, u, v);
            return Vertex{{float(pivot.x + turned.x), float(pivot.y + turned.y), float(pivot.z + turned.z - eye)},
                {float(s), float(texture.height - t)}};
        };
        return {corner(left, lower, 0, height), corner(left, upper, 0, 0), corner(right, upper, width, 0),
            corner(right, lower, width, height)};
    }

    void placeSprite(size_t index) const
    {
        if (!m_textures[index].name)
            return;
        const std::array<Vertex, 4> quad = spriteQuad(index);
        glBindTexture(GL_TEXTURE_RECTANGLE, m_textures[index].name);
        glVertexPointer(3, GL_FLOAT, sizeof(Vertex), quad[0].position);
        glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), quad[0].texel);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    }

    // Where a sprite's quad lands in the region's viewport, in window pixels from its bottom
    // left, with a pixel to spare on every side; empty for a sprite without a texture or
    // outside the region, the whole viewport for one reaching the eye's plane.
    QRect windowBounds(size_t index, const QRect& region) const
    {
        const QRect viewport(0, 0, region.width(), region.height());
        if (!m_textures[index].name)
            return {};
        // The near plane spans an eighth of a unit per output pixel (see drawRegion).
        const double eighth = 0.125;
        const double near = m_width * 0.5 * m_depthFactor * eighth;
        double left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
        for (const Vertex& vertex : spriteQuad(index)) {
            const double depth = -vertex.position[2];
            if (!(depth >= near))
                return viewport;
            const double x = vertex.position[0] * near / depth / eighth + m_width * 0.5 - region.left();
            const double y = vertex.position[1] * near / depth / eighth + m_height * 0.5 - region.top();
            left = std::min(left, x);
            right = std::max(right, x);
            bottom = std::min(bottom, y);
            top = std::max(top, y);
        }
        if (!(right - left < 4.0 * viewport.width() + 4.0 * m_width && top - bottom < 4.0 * viewport.height() + 4.0 * m_height))
            return viewport;
        const QRect reached(QPoint(int(std::floor(left)) - 1, int(std::floor(bottom)) - 1),
            QPoint(int(std::ceil(right)) + 1, int(std::ceil(top)) + 1));
        return reached.intersected(viewport);
    }

    const std::vector<Sprite> m_sprites;
    const Image m_background;
    const double m_depthFactor;
    const double m_sizeFactor;
    const int m_width;
    const int m_height;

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
    platform::gpu::Device* device = platform::gpu::Device::shared();
    if (!device || !device->makeCurrent()) {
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
        sprites.push_back({description, converted(spriteImage(description), true)});
    // The background's quad lies where one unit is one output pixel: scaled to the output width
    // and centred, over the white the framebuffer is cleared to.
    Image placedBackground = Image::fromColour(Qt::white).cropped(QRectF(0, 0, width, height));
    const Image convertedBackground = converted(background, true);
    const QRectF extent = convertedBackground.extent();
    if (!convertedBackground.isNull() && extent.width() > 0 && !platform::imaging::extent::isInfinite(extent)) {
        const double scale = width / extent.width();
        const QTransform placement = QTransform::fromTranslate(-extent.center().x(), -extent.center().y())
            * QTransform::fromScale(scale, scale) * QTransform::fromTranslate(width / 2.0, height / 2.0);
        placedBackground = convertedBackground.transformed(placement).composited(placedBackground);
    }
    auto painter = std::make_shared<ScenePainter>(
        std::move(sprites), placedBackground, depthFactor(), size.width() * 0.5, width, height);
    return converted(Image::fromRegionPainter(QRectF(0, 0, width, height), std::move(painter)), false);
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
