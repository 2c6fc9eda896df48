#pragma once

#include "library/effects/VX3DRenderer.h"

#include <memory>

class VXSRGBConversionFilter;

// The export renderer: every sprite is drawn as a textured quad in perspective with OpenGL's
// fixed-function pipeline over the background, each whole over the ones below it, stacked as
// the canvas stacks the holders' layers: by depth, then in the order added. So the export shows
// what the canvas shows, also where a turned sprite passes through another.
//
// The image it answers is lazy: each region a render asks for is drawn on its own, into a
// framebuffer of that region with the same eye and the frustum cut to it, so an export is
// written strip by strip and never held whole. The textures are made once per image, on the
// first region, and shared by all regions. The pictures go through the sRGB conversion filter
// to their encoded values before they are drawn and the drawn picture back to linear light, so
// sprites blend as the canvas blends its layers: a soft edge, such as a blur's, fades in the
// export as it does on the canvas. Textures and the colour buffer hold half floats. A region that cannot be drawn whole (a GL error, an
// incomplete framebuffer, a texture that cannot be made) fails the render that asked for it:
// no image, never one that silently lacks a sprite.
//
// Where the processor path is in use (see ProcessorPath) the processor draws the same scene
// instead, each sprite's picture made on the processor and read through its quad's perspective,
// and the device is not asked for unless a picture's recipe has a step only it can take.
class VX3DGLRenderer : public VX3DRenderer {
public:
    VX3DGLRenderer();
    ~VX3DGLRenderer() override;

    // The sprites over the background, w x h pixels (the size truncated), opaque; null when the
    // scene needs an OpenGL device and none can be had. isPreview chooses nothing here.
    platform::imaging::Image imageWithSize(const QSizeF &size, const platform::imaging::Image &background,
        bool isPreview) override;

private:
    class ScenePainter;
    // Linear to sRGB-encoded for the textures (toRGB false), and the drawn picture back; reused
    // for every conversion.
    platform::imaging::Image converted(const platform::imaging::Image &image, bool toRGB) const;

    std::shared_ptr<VXSRGBConversionFilter> m_sRGBFilter;
};
