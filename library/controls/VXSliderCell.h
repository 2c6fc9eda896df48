#pragma once

#include "platform/foundation/Color.h"

#include <QMarginsF>
#include <QObject>
#include <QPainterPath>
#include <QRectF>
#include <optional>

class QPainter;
class VXSlider;

// The drawing of a library slider: the platform's slider, optionally on a rounded background
// and inside a framed box, with the slider's lower and upper limits shown either as small
// markers under the bar with thin strips over it (any visuals value but 0, 2 and 4), or as
// shaded excluded ranges inside a rectangular box (2) or a rounded box (4). Coordinates are the
// slider's own, y down.
class VXSliderCell : public QObject {
    Q_OBJECT
public:
    enum LimitVisuals { Plain = 0, Markers = 1, RectangularBox = 2, RoundedBox = 4 };

    explicit VXSliderCell(QObject *parent = nullptr);
    // The look of cells read from an interface file: corner radius 4.
    void setupCell() { m_cornerRadius = 4; }

    std::optional<double> minLimit() const { return m_minLimit; }
    void setMinLimit(std::optional<double> limit) { m_minLimit = limit; }
    std::optional<double> maxLimit() const { return m_maxLimit; }
    void setMaxLimit(std::optional<double> limit) { m_maxLimit = limit; }
    int limitVisuals() const { return m_limitVisuals; }
    void setLimitVisuals(int visuals) { m_limitVisuals = visuals; }

    const platform::foundation::Color &outlineColor() const { return m_outlineColor; }
    void setOutlineColor(const platform::foundation::Color &color) { m_outlineColor = color; }
    void setOutlineColorName(const QString &description);
    const platform::foundation::Color &backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const platform::foundation::Color &color) { m_backgroundColor = color; }
    void setBackgroundColorName(const QString &description);
    double outlineIntensity() const { return m_outlineIntensity; }
    void setOutlineIntensity(double intensity) { m_outlineIntensity = intensity; }
    double backgroundIntensity() const { return m_backgroundIntensity; }
    void setBackgroundIntensity(double intensity) { m_backgroundIntensity = intensity; }
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius) { m_cornerRadius = radius; }

    // Outward margins of the rounded box (left, top, right, bottom as QMarginsF keeps them).
    QMarginsF insets() const { return m_insets; }
    void setInsets(const QMarginsF &insets) { m_insets = insets; }
    QMarginsF boxInsets() const { return m_boxInsets; }
    void setBoxInsets(const QMarginsF &insets) { m_boxInsets = insets; }
    // Up to four numbers split at single blanks, in the order bottom, left, top, right; missing
    // or unreadable ones are 0.
    static QMarginsF insetsFromString(const QString &text);
    void setInsetsByString(const QString &text) { m_insets = insetsFromString(text); }
    void setBoxInsetsByString(const QString &text) { m_boxInsets = insetsFromString(text); }

    QRectF drawRect() const { return m_drawRect; }

    // Draws the whole slider in the frame.
    void drawWithFrame(QPainter &painter, const QRectF &frame, VXSlider &slider);
    // The bar, then the limits over it.
    void drawBarInside(QPainter &painter, const QRectF &bar, VXSlider &slider);
    // The x of a value on the bar, and the two limits' x (0 when the slider has no range).
    struct LimitPositions {
        double lowX = 0;
        double highX = 0;
        double markerY = 0;
    };
    LimitPositions limitPositions(const QRectF &bar, double minimum, double maximum) const;

    static QPainterPath markerAt(const QPointF &point);
    void drawBoxInner(QPainter &painter, const QPainterPath &inner, const QPainterPath &outline, const QWidget &view) const;
    static void shadowOf(QPainter &painter, const QPainterPath &shade, const QPainterPath &clip);

private:
    QColor intensityColor(double intensity, const QWidget &view) const;

    std::optional<double> m_minLimit;
    std::optional<double> m_maxLimit;
    int m_limitVisuals = Plain;
    platform::foundation::Color m_outlineColor;
    platform::foundation::Color m_backgroundColor;
    double m_outlineIntensity = 0;
    double m_backgroundIntensity = 0;
    double m_cornerRadius = 0;
    QMarginsF m_insets;
    QMarginsF m_boxInsets;
    QRectF m_drawRect;
};
