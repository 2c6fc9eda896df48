#pragma once

#include "platform/gpu/OpenGL.h"

#include <QRect>
#include <QRectF>

#include <memory>

namespace platform::imaging {

class Image;
class Renderer;

// A client that draws an image's pixels itself with OpenGL, one requested region at a time, so
// that an image far larger than any framebuffer (an export written strip by strip) is drawn
// piece by piece and never held whole. Wrapped in an image with Image::fromRegionPainter().
class RegionPainter {
public:
    virtual ~RegionPainter() = default;

    // Draws the region (working-space pixels, y up) into the texture's corner of the region's
    // size: texel (0, 0) is the region's lower left pixel; the texture is GL_RGBA16F and may be
    // larger than the region. The values written are working-space values (linear,
    // premultiplied). The calling thread's context is current; the painter binds its own
    // framebuffer and leaves GL state as the engine's passes expect it (no program, blending,
    // depth, stencil or alpha test, default framebuffer bound). False when the region could not
    // be drawn whole: the render that asked for it then fails rather than show a partial
    // picture.
    virtual bool paint(Renderer &renderer, const QRect &region, GLuint texture) = 0;

    // Whether paintOnProcessor() draws the painter's regions: then a processor evaluation of a
    // recipe with the painter's image asks nothing of the device for it.
    virtual bool paintsOnProcessor() const { return false; }
    // The region drawn on the processor with the values paint() writes: premultiplied RGBA
    // floats, rows from the lowest, into `out`, which holds the region's pixels. False where it
    // could not be drawn whole.
    virtual bool paintOnProcessor(const QRect &, float *) const { return false; }
};

}  // namespace platform::imaging
