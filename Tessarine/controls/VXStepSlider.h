#pragma once

#include "Tessarine/controls/VXStepInfo.h"

#include "platform/appkit/View.h"

#include <QColor>
#include <QFont>
#include <QGradientStops>
#include <QPainterPath>

#include <memory>
#include <vector>

namespace platform::animation {
class Layer;
class ShapeLayer;
}

namespace Tessarine {

// A horizontal level indicator: named steps on a thin bar, and a threshold `value` (0…1) above
// which steps and bar take the colours of `gradient`. The view draws the inactive look; the
// active look is two gradient images cut out by two shape masks, so a threshold change only
// replaces the mask paths (animated over 0.3 s). The y axis runs up from the bottom edge.
// The operations are virtual for derived sliders that compute the threshold themselves.
class VXStepSlider : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue)
    Q_PROPERTY(QColor deactiveColor READ deactiveColor WRITE setDeactiveColor)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(QFont font READ font WRITE setFont)
public:
    struct BarGeometry {
        double width = 0;
        double left = 0;
        double right = 0;
    };

    static constexpr double barHeight = 6;
    static constexpr double radius = 8.5;

    explicit VXStepSlider(QWidget *parent = nullptr);
    ~VXStepSlider() override;

    virtual double value() const { return m_value; }
    virtual void setValue(double value);
    virtual const std::vector<VXStepInfo> &steps() const { return m_steps; }
    virtual void setSteps(const std::vector<VXStepInfo> &steps);
    virtual QGradientStops gradient() const { return m_gradient; }
    virtual void setGradient(const QGradientStops &gradient);
    virtual QColor deactiveColor() const { return m_deactiveColor; }
    virtual void setDeactiveColor(const QColor &colour);
    // Stored and redrawn on change; the labels are drawn in black, which the callers rely on.
    virtual QColor textColor() const { return m_textColor; }
    virtual void setTextColor(const QColor &colour);
    virtual QFont font() const { return m_font; }
    virtual void setFont(const QFont &font);

    platform::animation::Layer &barColorLayer() const { return *m_barColorLayer; }
    platform::animation::Layer &circleColorLayer() const { return *m_circleColorLayer; }
    platform::animation::ShapeLayer &barMaskLayer() const { return *m_barMaskLayer; }
    platform::animation::ShapeLayer &circleMaskLayer() const { return *m_circleMaskLayer; }

    // The scale: threshold or step v lies at x = left + width × v.
    virtual BarGeometry barGeometry() const;

    virtual void updateColorLayer();
    virtual void updateMask(bool animated);
    virtual void updateCircleMask(bool animated);
    virtual void updateBarMask(bool animated);
    virtual void drawBar(QPainter &painter, const QGradientStops &gradient) const;
    virtual void drawCircle(QPainter &painter, const QGradientStops &gradient) const;
    virtual void updateLayer();

    // How many times the gradient images were rendered.
    int colorImageRenders() const { return m_colorImageRenders; }

protected:
    virtual void setupView();
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    double positionOf(double value, const BarGeometry &geometry) const;
    QRectF circleRect(double value, const BarGeometry &geometry) const;
    QPainterPath barMaskPath() const;
    QPainterPath circleMaskPath() const;
    void setMaskPath(platform::animation::ShapeLayer &mask, const QPainterPath &path, bool animated);
    QImage renderedImage(void (VXStepSlider::*draw)(QPainter &, const QGradientStops &) const) const;

    std::shared_ptr<platform::animation::Layer> m_barColorLayer;
    std::shared_ptr<platform::animation::Layer> m_circleColorLayer;
    std::shared_ptr<platform::animation::ShapeLayer> m_barMaskLayer;
    std::shared_ptr<platform::animation::ShapeLayer> m_circleMaskLayer;
    double m_value = 0.5;
    std::vector<VXStepInfo> m_steps;
    QGradientStops m_gradient;
    QColor m_deactiveColor;
    QColor m_textColor = Qt::white;
    QFont m_font;
    int m_colorImageRenders = 0;
};

}  // namespace Tessarine
