#pragma once

#include "library/filters/VXFilter.h"
#include "library/frames/VXTexturizeFilter.h"

#include <QList>

// Draws a textured border along the outline of inputImage's visible pixels (its alpha shape) and
// can darken the picture's own edge with an inner shadow. The shape is dilated in passes of
// halving radius, the shape itself is cut out of the result, and the ring left is filled with a
// texture by an inner texturize filter in mask mode. Three caches build on each other: the ring,
// and from it the textured ring and the inner shadow; each setter drops what it outdates.
//
// inputWidth (0.0001 to 0.2) times canvasProportion is the border's width in pixels;
// inputShadowWidth (0 to 1) the shadow's blur relative to the picture's shorter side.
class VXShapedBorderFilter : public VXFilter {
public:
    static inline const QString className = QStringLiteral("VXShapedBorderFilter");
    static inline const QString widthKey = QStringLiteral("inputWidth");
    static inline const QString textureScaleKey = QStringLiteral("inputTextureScale");
    static inline const QString shadowWidthKey = QStringLiteral("inputShadowWidth");
    static inline const QString canvasProportionKey = QStringLiteral("canvasProportion");
    static constexpr double smallestWidth = 0.0001;
    static constexpr double largestWidth = 0.2;
    static constexpr double largestShadowWidth = 1.0;

    struct DilationPass {
        double half;
        int step;
        QString kernelName;
        bool operator==(const DilationPass &) const = default;
    };

    static void registerClassOnce();

    VXShapedBorderFilter();

    void setValue(const QString &key, const QVariant &value) override;
    // inputTextureName and inputColor are the texturize filter's.
    QVariant value(const QString &key) const override;
    QVariantMap attributes() const override;
    platform::imaging::Image outputImage() const override;

    // The border width in whole pixels for the stored width and proportion (at least 1).
    int borderPixels() const;
    // The dilation passes that grow a shape by the ring width (border pixels less one).
    static QList<DilationPass> dilationPasses(int ringWidth);
    // Regions of interest: the destination grown by the pass's step; the destination for the
    // input image (sampler 1) and one pixel more for the dilated one.
    static QRectF outerMaskRegionOf(int sampler, const QRectF &destination, double step);
    static QRectF innerMaskRegionOf(int sampler, const QRectF &destination);

    platform::imaging::Image cachedMask() const;
    platform::imaging::Image cachedShadow() const;
    platform::imaging::Image cachedFrame() const;

private:
    void setCachedMask(const platform::imaging::Image &mask) const;
    double number(const QString &key, double fallback) const;

    VXTexturizeFilter m_texturize;
    mutable platform::imaging::Image m_cachedMask;
    mutable platform::imaging::Image m_cachedShadow;
    mutable platform::imaging::Image m_cachedFrame;
};
