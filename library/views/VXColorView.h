#pragma once

#include "platform/appkit/View.h"
#include "platform/foundation/Color.h"
#include "platform/foundation/GradientStop.h"

#include <QImage>
#include <QPainterPath>
#include <optional>

// A plain view filled with a colour, a pattern or a gradient (linear at an angle, or radial about
// a relative centre), under or over the fill, with a border and rounded corners. Colours and
// gradients can be named in a style kit; an asset-catalogue colour name takes precedence over a
// style-kit colour name, and since this system has no asset catalogue it leaves the colour as it
// is. It can swallow the mouse, or let a press move its window.
class VXColorView : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(QString colorName READ colorName WRITE setColorName)
    Q_PROPERTY(QString colorAssetName READ colorAssetName WRITE setColorAssetName)
    Q_PROPERTY(QString gradientName READ gradientName WRITE setGradientName)
    Q_PROPERTY(QString borderColorName READ borderColorName WRITE setBorderColorName)
    Q_PROPERTY(QString styleKitName READ styleKitName WRITE setStyleKitName)
    Q_PROPERTY(QString patternName READ patternName WRITE setPatternName)
    Q_PROPERTY(bool gradientBelow READ gradientBelow WRITE setGradientBelow)
    Q_PROPERTY(bool radialGradient READ radialGradient WRITE setRadialGradient)
    Q_PROPERTY(double angle READ angle WRITE setAngle)
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius)
    Q_PROPERTY(bool blockInput READ blockInput WRITE setBlockInput)
    Q_PROPERTY(bool dragsWindow READ dragsWindow WRITE setDragsWindow)
public:
    explicit VXColorView(QWidget *parent = nullptr);

    const platform::foundation::Color &color() const { return m_color; }
    void setColor(const platform::foundation::Color &color) { m_color = color; }
    QString colorName() const { return m_colorName; }
    void setColorName(const QString &name);
    QString colorAssetName() const { return m_colorAssetName; }
    void setColorAssetName(const QString &name);
    const QImage &pattern() const { return m_pattern; }
    void setPattern(const QImage &image);
    QString patternName() const { return m_patternName; }
    void setPatternName(const QString &name);
    QPointF patternFixPoint() const { return m_patternFixPoint; }
    void setPatternFixPoint(const QPointF &point) { m_patternFixPoint = point; }
    const std::optional<platform::foundation::GradientStops> &gradient() const { return m_gradient; }
    void setGradient(const std::optional<platform::foundation::GradientStops> &gradient) { m_gradient = gradient; }
    QString gradientName() const { return m_gradientName; }
    void setGradientName(const QString &name);
    bool gradientBelow() const { return m_gradientBelow; }
    void setGradientBelow(bool below) { m_gradientBelow = below; }
    bool radialGradient() const { return m_radialGradient; }
    void setRadialGradient(bool radial) { m_radialGradient = radial; }
    double angle() const { return m_angle; }
    void setAngle(double degrees) { m_angle = degrees; }
    QPointF center() const { return m_center; }
    void setCenter(const QPointF &center) { m_center = center; }
    const platform::foundation::Color &borderColor() const { return m_borderColor; }
    void setBorderColor(const platform::foundation::Color &color) { m_borderColor = color; }
    QString borderColorName() const { return m_borderColorName; }
    void setBorderColorName(const QString &name);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width) { m_borderWidth = width; }
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius) { m_cornerRadius = radius; }
    QString styleKitName() const { return m_styleKitName; }
    // Looks the named gradient, colour and border colour up again in the new kit.
    void setStyleKitName(const QString &name);
    bool blockInput() const { return m_blockInput; }
    void setBlockInput(bool block) { m_blockInput = block; }
    bool dragsWindow() const { return m_dragsWindow; }
    void setDragsWindow(bool drags) { m_dragsWindow = drags; }
    bool mouseDownCanMoveWindow() const { return m_dragsWindow; }

    // The path filled, shaded and stroked: the bounds shrunk by half the border width.
    QPainterPath fillPath() const;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::optional<QString> kit() const;
    void drawGradient(QPainter &painter, const QPainterPath &path) const;

    platform::foundation::Color m_color;
    QString m_colorName;
    QString m_colorAssetName;
    QImage m_pattern;
    QString m_patternName;
    QPointF m_patternFixPoint;
    std::optional<platform::foundation::GradientStops> m_gradient;
    QString m_gradientName;
    bool m_gradientBelow = false;
    bool m_radialGradient = false;
    double m_angle = 270;
    QPointF m_center;
    platform::foundation::Color m_borderColor;
    QString m_borderColorName;
    double m_borderWidth = 0;
    double m_cornerRadius = 0;
    QString m_styleKitName;
    bool m_blockInput = false;
    bool m_dragsWindow = false;
    std::optional<QPoint> m_windowDragOffset;
};
