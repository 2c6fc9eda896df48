#pragma once

#include "platform/imaging/SymmetricTaps.h"

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QTransform>
#include <QVector3D>
#include <QVector4D>

#include <memory>
#include <optional>
#include <vector>

namespace platform::imaging {

class Image;
class ImageNode;
class ProcessorPicture;
class ProcessorWarp;

// A recipe made only of pictures read through a flat map (moved, scaled, turned or in
// perspective), with their edges repeated or as silhouettes, crops, colours and plain source-over
// compositing, drawn on the processor straight from the pictures' own pixels into the output
// bitmap: no texture is made, nothing read back. A picture may be one the processor makes itself
// (a wide blur's, see ProcessorBlurNode), once, when the scene is first drawn.
// The device path does the same work in passes over textures; both give the same pixels within a
// level of 8-bit output.
class ProcessorScene {
public:
    // How the layers' values blend: in linear light, as the engine's passes do, or as their
    // sRGB-encoded values, as the canvas and the export renderer's scene do (see VX3DGLRenderer).
    enum class Blending { LinearLight, Encoded };

    struct Layer {
        // 8-bit sRGB (RGB32 or ARGB32_Premultiplied) or working-space floats
        // (RGBA32FPx4_Premultiplied or RGBA16FPx4_Premultiplied); a null picture draws the
        // colour everywhere.
        QImage picture;
        // Floats that already hold the scene's values, read as they are whatever the blending.
        bool inSceneValues = false;
        QVector4D colour;
        // Working space (y up) to the picture's pixels (x right, y down from its top, a pixel's
        // centre at its half).
        QTransform toPicture;
        // Working space; outside it the layer draws nothing.
        std::optional<QRectF> crop;
        // Where the layer may draw, working space.
        QRectF bounds;
        // False: the picture fades out over the half pixel beyond its edges, as a filtered read of
        // a texture with a transparent border does. True: a point draws only where it falls on
        // the picture, and reads its edge pixels there, as a textured quad does.
        bool quad = false;
        // For a quad that shows less or more than its picture, the part it shows (the picture's
        // pixels' space): points beyond it draw nothing, those beyond the picture within it read
        // the picture's edge pixels, as a textured quad over part of its texture does.
        std::optional<QRectF> quadPart;
        // For a quad cut by the eye's near plane, the side of the line it shows: the points (s, t)
        // of the picture's pixels where x s + y t + z is not negative.
        std::optional<QVector3D> quadSide;
        // True: beyond its edges the picture's edge pixels repeat without end.
        bool edgesRepeated = false;
        // True: the layer draws the colour as far as the picture covers (the colour times the
        // picture's alpha): the picture's silhouette.
        bool silhouette = false;
        // Where set, the processor makes the picture as the scene is first drawn, over the part
        // the scene reads: toPicture maps into the made picture's space, `picture` is left null.
        std::shared_ptr<const ProcessorPicture> made;
    };

    explicit ProcessorScene(Blending blending = Blending::LinearLight) : m_blending(blending) {}

    // The recipe as layers, when every step of it has a processor version.
    static std::optional<ProcessorScene> of(const ImageNode &node);
    // The image's working-space pixels as a layer of half floats the processor makes, with no
    // device call, as the scene is first drawn: drawn at its place (toPicture maps working space
    // into them), nothing beyond the pixels. Its values are read as they are, so that an image
    // already in the scene's values is drawn in them. None where the image needs the device.
    static std::optional<Layer> evaluated(const Image &image, const QRect &pixels);

    Blending blending() const { return m_blending; }
    const std::vector<Layer> &layers() const { return m_layers; }
    // Over everything so far.
    void add(Layer layer);
    // Another scene's layers over these; false when they blend otherwise.
    bool add(const ProcessorScene &above);
    // Moves every layer; false where a crop would no longer be a rectangle, or the scene is
    // sharpened.
    bool transform(const QTransform &transform);
    // False where the scene is sharpened: its mask reads what lies beyond the crop.
    bool crop(const QRectF &rect);
    // Every layer drawn as its silhouette in the colour (premultiplied working space); false for
    // more than one layer, since the device takes the coverage of their composite, or for a
    // sharpened scene.
    bool silhouette(const QVector4D &colour);
    // Sharpens what the scene draws as the engine's unsharp mask does: its working-space values
    // pushed away from their Gaussian blur (the device pass's taps) by the intensity, within
    // each pixel's alpha. False where the device's mask would read the scene otherwise: a
    // scene of one 8-bit picture, whose texels it blurs as stored.
    bool sharpen(double sigma, double intensity);

    // Whether renderInto() writes bitmaps of the format.
    bool renders(QImage::Format format) const;
    // The rectangle (working space) into the bitmap of its size, top row first, as
    // Renderer::renderInto() writes it; false where a made picture could not be made.
    bool renderInto(const QRect &rect, QImage &bitmap) const;
    // The rectangle's working-space floats into `out`, its rows from the lowest as an evaluation
    // holds them, every value written; false as renderInto().
    bool renderValues(const QRect &rect, float *out) const;
    // Writes a row of premultiplied working-space floats into the bitmap's line as renderInto()
    // writes a scene blended in linear light: as they are into floats, encoded into 8-bit sRGB.
    static void writeLine(const float *row, int width, QImage &bitmap, int line);

private:
    // The layers with every made picture made, over the part they draw of it (within the
    // rectangle, for a layer that draws without end); none where one could not be made.
    std::optional<std::vector<Layer>> drawnLayers(const QRect &rect) const;
    // Where a layer may draw, working space.
    static QRectF drawnArea(const Layer &layer);

    struct Sharpening {
        SymmetricTaps taps;
        float intensity = 0;
    };

    void renderSharpened(const std::vector<ProcessorWarp> &warps, const QRect &rect, QImage &bitmap) const;

    Blending m_blending;
    std::vector<Layer> m_layers;
    std::optional<Sharpening> m_sharpening;
};

}  // namespace platform::imaging
