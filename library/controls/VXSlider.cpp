/*
 * Translates between the platform slider's linear position and a curved value, and leaves the
 * drawing to a cell. Reads bend the position with curvedFraction(), writes undo that with
 * linearFraction(), so the two must stay exact inverses. Limits are compared with the linear
 * position, not the curved value. The cell holds copies of them and calls back into the slider for
 * the platform's own drawing.
 */
#include "library/controls/VXSlider.h"

#include "library/controls/VXSliderCell.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>
#include <numbers>

VXSlider::VXSlider(QWidget *parent)
    : Slider(parent), m_cell(new VXSliderCell(this))
{
    setExpFactor(3.0);
    // Read through doubleValue(), so the curved value is stored, and forced limits are applied at
    // the same time.
    connect(this, &Control::objectValueChanged, this, [this] { m_valueControl = doubleValue(); });
    bindLimits();
}

double VXSlider::curvedFraction(int curve, double t, double k)
{
    t = std::clamp(t, 0.0, 1.0);
    switch (curve) {
    case 1: return t * t;
    case 2: return t * t * t;
    // With k = 3, t = 0.5 gives 3.48 / 19.09, about 0.18. The separate case for k = 0 avoids 0 /
    // 0.
    case 3: return k == 0 ? t : std::expm1(k * t) / std::expm1(k);
    case 4: return (1 - std::cos(std::numbers::pi * t)) / 2;
    case 5: return std::sqrt(t);
    default: return t;
    }
}

double VXSlider::linearFraction(int curve, double f, double k)
{
    f = std::clamp(f, 0.0, 1.0);
    switch (curve) {
    case 1: return std::sqrt(f);
    case 2: return std::cbrt(f);
    case 3: return k == 0 ? f : std::log1p(f * std::expm1(k)) / k;
    case 4: return std::acos(-(2 * f - 1)) / std::numbers::pi;
    case 5: return f * f;
    default: return f;
    }
}

double VXSlider::doubleValue()
{
    const double min = minValue();
    const double max = maxValue();
    double v = linearValue();
    if (m_forceLimits) {
        double held = v;
        if (m_maxLimit)
            held = std::min(*m_maxLimit, held);
        if (m_minLimit)
            held = std::max(*m_minLimit, held);
        // Not const for this reason: a read may move the knob. The base setter is called because
        // the held value is already linear; the curved setter would bend it. The lower limit is
        // applied last and wins if the two cross.
        if (held != v) {
            Slider::setDoubleValue(held);
            v = held;
        }
    }
    if (max == min)
        return min;
    // On a range of 0 to 10 with curve 1, position 5 gives t = 0.5 and the value 2.5;
    // setDoubleValue(2.5) leads back to 5.
    const double t = (v - min) / (max - min);
    return min + (max - min) * curvedFraction(m_sliderCurve, t, m_expFactor);
}

void VXSlider::setDoubleValue(double value)
{
    const double min = minValue();
    const double max = maxValue();
    if (max == min) {
        Slider::setDoubleValue(min);
        return;
    }
    const double f = (value - min) / (max - min);
    Slider::setDoubleValue(min + (max - min) * linearFraction(m_sliderCurve, f, m_expFactor));
}

void VXSlider::setExpFactor(double factor)
{
    // Must be read under the old factor. On curve 3 over 0 to 1, going from factor 3 to 0 moves
    // the knob from 0.5 to about 0.18.
    const double value = doubleValue();
    m_expFactor = factor;
    setDoubleValue(value);
}

void VXSlider::setMinLimit(std::optional<double> limit)
{
    m_minLimit = limit;
    bindLimits();
    setNeedsDisplay();
}

void VXSlider::setMaxLimit(std::optional<double> limit)
{
    m_maxLimit = limit;
    bindLimits();
    setNeedsDisplay();
}

void VXSlider::setMinLimitValue(const QVariant &value)
{
    setMinLimit(value.isValid() ? std::optional<double>(value.toDouble()) : std::nullopt);
}

void VXSlider::setMaxLimitValue(const QVariant &value)
{
    setMaxLimit(value.isValid() ? std::optional<double>(value.toDouble()) : std::nullopt);
}

void VXSlider::setCell(VXSliderCell *cell)
{
    // Installing the current cell again must stop here, or the delete below would destroy it.
    if (cell == m_cell || !cell)
        return;
    delete m_cell;
    m_cell = cell;
    m_cell->setParent(this);
    bindLimits();
    setNeedsDisplay();
}

void VXSlider::bindLimits()
{
    // The cell keeps copies, so every change of a limit or of the cell has to pass through here.
    m_cell->setMinLimit(m_minLimit);
    m_cell->setMaxLimit(m_maxLimit);
}

int VXSlider::limitVisuals() const
{
    return m_cell->limitVisuals();
}

void VXSlider::setLimitVisuals(int visuals)
{
    m_cell->setLimitVisuals(visuals);
    setNeedsDisplay();
}

void VXSlider::setInsetsByString(const QString &text)
{
    m_insetsString = text;
    m_cell->setInsetsByString(text);
    setNeedsDisplay();
}

void VXSlider::setBoxInsetsByString(const QString &text)
{
    m_boxInsetsString = text;
    m_cell->setBoxInsetsByString(text);
    setNeedsDisplay();
}

void VXSlider::awakeFromNib()
{
    // Cells read from an interface file have rounded corners.
    m_cell->setupCell();
}

QRectF VXSlider::barRect() const
{
    QStyleOptionSlider option;
    option.initFrom(this);
    option.orientation = isVertical() ? Qt::Vertical : Qt::Horizontal;
    option.subControls = QStyle::SC_SliderGroove;
    return QRectF(style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this));
}

void VXSlider::drawPlatformSlider(QPainter &painter)
{
    // The qualified call matters: the virtual drawRect() would go back to the cell and recurse
    // without end.
    Slider::drawRect(painter, QRectF(rect()));
}

void VXSlider::drawRect(QPainter &painter, const QRectF &)
{
    m_cell->drawWithFrame(painter, bounds(), *this);
}
