#pragma once

#include "platform/animation/Layer.h"

#include <QImage>
#include <QString>

// A layer that draws one bitmap scaled uniformly to its width, measures how long each drawing
// takes and announces every drawing ("VXCILDD", the layer as object), so that its owner can
// adapt the preview resolution to the drawing speed. It stretches its contents to its bounds,
// does not redraw when only its bounds change, and animates only its opacity.
class VXCIImageLayer : public platform::animation::Layer {
public:
    static inline const QString didDrawNotification = QStringLiteral("VXCILDD");

    VXCIImageLayer();
    VXCIImageLayer(const VXCIImageLayer &other) = default;

    QImage image() const { return m_image; }
    // A null image means none. Marks the whole layer for drawing.
    void setImage(const QImage &image);
    bool hasImage() const { return !m_image.isNull(); }

    // Seconds added to every measured drawing time.
    double baseDuration() const { return m_baseDuration; }
    void setBaseDuration(double seconds) { m_baseDuration = seconds; }
    double lastRenderDuration() const { return m_lastRenderDuration; }

    // Without an image, or with one 0 pixels wide, nothing is drawn; the drawing is still timed
    // and announced.
    void drawInContext(QPainter &painter) override;
    std::shared_ptr<platform::animation::Animation> actionForKey(const QString &key) override;

protected:
    std::shared_ptr<platform::animation::Layer> makePresentationCopy() const override;

private:
    QImage m_image;
    QSize m_imageSize;
    double m_baseDuration = 0;
    double m_lastRenderDuration = 0;
};
