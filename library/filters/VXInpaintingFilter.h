#pragma once

#include "library/filters/VXFilter.h"

#include <QList>

// Fills the hole that inputMaskImage marks (bright) in inputImage with content grown in from its
// surroundings. The hole is filled on an image pyramid: first at a coarse scale, then each finer
// level takes the enlarged coarse result into its hole and smooths it with passes that replace
// every hole pixel by the mean of its neighbours. inputRadius is twice the coarsest scale; each
// level runs as many passes as its scale. previewQuality jumps straight to the coarsest scale and
// runs one pass there. An optional inputFillImage (tiled when smaller) is multiplied in before and
// divided out after, so that the smoothing works relative to it.
class VXInpaintingFilter : public VXFilter {
public:
    static inline const QString className = QStringLiteral("VXInpaintingFilter");
    static inline const QString maskKey = QStringLiteral("inputMaskImage");
    static inline const QString fillKey = QStringLiteral("inputFillImage");
    static inline const QString previewQualityKey = QStringLiteral("previewQuality");
    static constexpr double defaultRadius = 20;
    // The coarsest level runs as many passes as its scale: a stored radius is held to this.
    static constexpr double largestRadius = 200;

    struct Level {
        double scale;
        int passes;
        bool operator==(const Level &) const = default;
    };

    static void registerClassOnce();

    VXInpaintingFilter();

    void setValue(const QString &key, const QVariant &value) override;
    platform::imaging::Image outputImage() const override;

    // The levels the pyramid visits for the largest scale, coarsest first, with their passes.
    static QList<Level> schedule(double maxScale, bool preview);
    platform::imaging::Image inpaintImage(const platform::imaging::Image &image, const platform::imaging::Image &mask,
                                          double scale, double maxScale) const;

private:
    // The factor to the next coarser level; 0 when this level is the coarsest.
    static double coarserFactor(double scale, double maxScale, bool preview);
    static int passesAt(double scale, bool preview);
    bool preview() const { return value(previewQualityKey).toBool(); }
    platform::imaging::Image applyOver(const QString &kernelName, const platform::imaging::Image &image,
                                       const QList<platform::imaging::Kernel::Argument> &arguments) const;
};
