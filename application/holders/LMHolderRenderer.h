#pragma once

#include "application/editing/LMHolderGeometry.h"

#include "library/effects/VXEffectSuccessor.h"
#include "platform/imaging/Image.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>

class LMImageholderModel;
class LMPlaceholderModel;

// Makes a holder's pictures from its model alone, with no view: the crop of its picture for a
// drawing (moved, turned, mirrored and scaled as the holder says, a large JPEG photo decoded only
// as far as the drawing needs), and the finished picture for a canvas, the crop passed through a
// fresh copy of the holder's effect chain and the overlay composed over it. A holder's view crops
// for the screen through it; the final render, the merge and the export render the theme's
// models through it, and a preview draws the picture a model keeps of its view's through it. Main thread only; the pictures it answers are recipes any thread may render.
class LMHolderRenderer : public VXEffectSuccessor {
public:
    explicit LMHolderRenderer(LMImageholderModel &model);

    // A crop and the extent, in pixels, of the picture it was cut from.
    struct Crop {
        platform::imaging::Image image;
        QRectF sourceExtent;
    };
    // The holder's picture laid into `area` pixels drawn at `scale` pixels per point; a high
    // quality crop shrinks by the slower resampling that keeps detail. None without a picture.
    Crop crop(QSizeF area, double scale, bool highQuality) const;
    // The finished picture for a canvas of `canvas` pixels, drawn at `pixelsPerPoint` of the
    // canvas as shown (the effects' lengths in pixels grow by it); none without a picture.
    platform::imaging::Image pictureForCanvas(QSizeF canvas, bool highQuality, double pixelsPerPoint = 1.0);
    // Where the last finished picture lies relative to its crop, in crop widths and heights (it
    // may reach past the crop, as a shadow does).
    QRectF pictureExtent() const { return m_pictureExtent; }
    // The canvas's finished picture for the final render; plain white while it only marks an
    // empty background.
    static platform::imaging::Image finalBackground(LMImageholderModel &canvasModel, QSizeF canvas, bool highQuality,
                                                    double pixelsPerPoint = 1.0);
    // A placed holder's sprite for the final render of a canvas: its placement and its finished
    // picture under "image", none for a holder that only marks an empty place.
    static QVariantMap spriteForCanvas(LMPlaceholderModel &model, QSizeF canvas, bool highQuality,
                                       double pixelsPerPoint = 1.0);
    // A placed holder's sprite for a preview of a canvas: drawn from the picture its view last
    // showed, which the model keeps (LMImageholderModel::shownPictureForCanvas()), when that
    // serves, under "picture" with its recipe under "image", so that no effect runs again; else
    // made from the model as spriteForCanvas() makes it.
    static QVariantMap previewSpriteForCanvas(LMPlaceholderModel &model, QSizeF canvas, double pixelsPerPoint = 1.0);
    // A bitmap as a picture recipe drawn at `size` pixels.
    static platform::imaging::Image pictureOfSize(const QImage &bitmap, QSizeF size);
    // Where an output lies relative to the crop it was made from, in crop widths and heights.
    static QRectF relativeExtent(const QRectF &output, const QRectF &crop);
    // The stand-in for a crop that has nothing to show, so that a chain always has an input.
    static platform::imaging::Image emptyCrop();

    // The end of the effect chain: the chain's output arrives here.
    void setInputImage(const platform::imaging::Image &image) override { m_chainOutput = image; }
    void setGlobalSettings(const QVariantMap &) override {}
    void removeImageInput() override {}
    void addResourcesToArray(QStringList &) override {}

private:
    // For a crop that shrinks the holder's JPEG photo: the photo decoded at the smallest scale
    // that covers its drawn size (its extent that of the whole photo), with the plan in its
    // pixels; none when there is nothing to gain.
    Crop reducedPhoto(QSizeF area, double scale, bool highQuality, LMHolderGeometry::CropPlan &plan) const;

    LMImageholderModel &m_model;
    platform::imaging::Image m_chainOutput;
    QRectF m_pictureExtent;
};
