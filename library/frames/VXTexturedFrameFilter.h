#pragma once

#include "library/filters/VXFilter.h"
#include "library/frames/VXFrameDescription.h"
#include "library/frames/VXTexturizeFilter.h"

#include <QVector2D>

#include <memory>

namespace platform::foundation {
class Timer;
}

// Draws a picture frame of a material around, or into, inputImage. From the material it builds
// and keeps three images: the frame mask (from the material's mask pictures, else a plain
// rectangular border), the frame (the mask filled with the texture, the material's shades blended
// over it) and an optional inner shadow. The output is the picture, darkened by the shadow, with
// the frame laid over it through the mask.
//
// Widths are relative to canvasProportion: inputWidth (0.0001 to 0.2) gives the border, and
// inputShadowWidth (0 to 1) the shadow's blur relative to the picture's shorter side. The
// material's inset says how much of the border lies inside the picture (forceInside: all of it).
// Material changes drop what they outdate and, updateDelay seconds later (-1: at once), one
// "vxfilterupdate" and one "vxfilterSettings" ask the effect to render again.
class VXTexturedFrameFilter : public VXFilter {
public:
    static inline const QString className = QStringLiteral("VXTexturedFrameFilter");
    static inline const QString frameNameKey = QStringLiteral("inputFrameName");
    static inline const QString widthKey = QStringLiteral("inputWidth");
    static inline const QString textureScaleKey = QStringLiteral("inputTextureScale");
    static inline const QString shadowWidthKey = QStringLiteral("inputShadowWidth");
    static inline const QString canvasProportionKey = QStringLiteral("canvasProportion");
    static inline const QString forceInsideKey = QStringLiteral("forceInside");
    static constexpr double smallestWidth = 0.0001;
    static constexpr double largestWidth = 0.2;
    static constexpr double largestShadowWidth = 1.0;
    static constexpr double defaultUpdateDelay = 2.0;

    static void registerClassOnce();

    VXTexturedFrameFilter();
    ~VXTexturedFrameFilter() override;

    void setValue(const QString &key, const QVariant &value) override;
    // inputTextureName and inputColor are the texturize filter's.
    QVariant value(const QString &key) const override;
    QVariantMap attributes() const override;
    platform::imaging::Image outputImage() const override;
    QVariant valueForKeyPath(const QString &keyPath) const override;
    void setValueForKeyPath(const QString &keyPath, const QVariant &value) override;

    const std::shared_ptr<VXFrameDescription> &frameDescription() const { return m_frame; }
    // Takes the material's texture and colour and listens to its changes.
    void setFrameDescription(std::shared_ptr<VXFrameDescription> frame);
    double updateDelay() const { return m_updateDelay; }
    void setUpdateDelay(double seconds) { m_updateDelay = seconds; }
    // Drops the mask and everything made from it.
    void forceUpdate() { setCachedMask({}); }

    platform::imaging::Image cachedMask() const;
    platform::imaging::Image cachedShadow() const;
    platform::imaging::Image cachedFrame() const;
    const VXTexturizeFilter &texturizeFilter() const { return m_texturize; }

    // How many middle pieces of the part to lay along each side of a rectangle of the size, so
    // that a whole number of the part's pattern periods fits (1: stretch one piece).
    static QVector2D repeatsVectorForFrame(VXFrameImageDescription &part, const QSizeF &size, double borderScale);
    // The rectangle trimmed to its whole-pixel interior.
    static QRectF wholePixelInterior(const QRectF &rect);

    // The material's notifications.
    void frameMaskDidChange();
    void frameShadeDidChange();
    void frameTextureDidChange();
    // The catalogue's "VXFrameNameChanged": a new name of this filter's material is stored.
    void frameDidRename(const QVariantMap &userInfo);

private:
    void setInputImage(const platform::imaging::Image &image);
    void setCachedMask(const platform::imaging::Image &mask) const;
    void setInputFrameName(const QVariant &name);
    void scheduleUpdate();
    void updateTimed();
    // The picture part laid into the rectangle at the scale ("drawFrame").
    platform::imaging::Image drawPart(VXFrameImageDescription &part, const platform::imaging::Image &picture,
                                      const QRectF &rect, double scale) const;
    double relativeWidth() const;

    std::shared_ptr<VXFrameDescription> m_frame;
    // The identifier of the material, for renames.
    QString m_frameID;
    VXTexturizeFilter m_texturize;
    mutable platform::imaging::Image m_cachedMask;
    mutable platform::imaging::Image m_cachedShadow;
    mutable platform::imaging::Image m_cachedFrame;
    mutable QRectF m_lastExtent;
    std::shared_ptr<platform::foundation::Timer> m_updateTimer;
    double m_updateDelay = defaultUpdateDelay;
};
