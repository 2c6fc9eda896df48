#pragma once

#include "library/filters/VXFilter.h"

#include <QImage>

class VXAdjustableBlendFilter;

// Stamps a watermark picture onto inputBackgroundImage with a blend mode (blendName) at an
// opacity. The stamp's size and margins are interpolated between minRect (images of linear size
// minSize or less) and maxRect (maxSize or more) and anchored by the gravity bits: 8 left, 16
// right, 4 bottom, 2 top, none centred. The placed stamp is cached until the background or the
// watermark changes. A watermark without width or height counts as none.
class VXWatermarkFilter : public VXFilter {
public:
    static inline const QString className = QStringLiteral("VXWatermarkFilter");
    static void registerClassOnce();

    static inline const QString watermarkKey = QStringLiteral("watermark");
    static inline const QString opacityKey = QStringLiteral("opacity");
    static inline const QString blendNameKey = QStringLiteral("blendName");
    static inline const QString minSizeKey = QStringLiteral("minSize");
    static inline const QString maxSizeKey = QStringLiteral("maxSize");
    static inline const QString minRectKey = QStringLiteral("minRect");
    static inline const QString maxRectKey = QStringLiteral("maxRect");
    static inline const QString gravityKey = QStringLiteral("gravity");

    VXWatermarkFilter();
    ~VXWatermarkFilter() override;

    // 0 at or below minSize, 1 at or above minSize + range (range: maxSize - minSize, else 1).
    static double interpolation(double linearSize, double minSize, double maxSize);
    // The rectangle with a missing width or height taken from the watermark's aspect.
    static QRectF completed(const QRectF &rect, const QSizeF &watermark);
    // The stamp's rectangle on a background of the size given, from (0, 0).
    static QRectF stampRect(const QSizeF &background, const QSizeF &watermark, double t, const QRectF &minRect,
                            const QRectF &maxRect, int gravity);

    void setAdjustment(const QRectF &maxRect, const QSizeF &maxSize, const QRectF &minRect, const QSizeF &minSize);

    QVariant value(const QString &key) const override;
    void setValue(const QString &key, const QVariant &value) override;

    // The placed stamp; null without a watermark or background.
    platform::imaging::Image cachedImage() const;
    platform::imaging::Image outputImage() const override;

private:
    std::unique_ptr<VXAdjustableBlendFilter> m_blend;
    mutable platform::imaging::Image m_cached;
};
