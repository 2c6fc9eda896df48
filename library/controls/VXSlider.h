#pragma once

#include "platform/controls/Slider.h"

#include <optional>

class VXSliderCell;

// The slider of the settings panels: the platform slider keeps a linear position between its
// minimum and maximum, and the value read and written here follows one of five response curves
// over it (1 square, 2 cube, 3 exponential with factor expFactor, 4 cosine ease, 5 square root,
// else linear). Optional lower and upper limits, given on the linear range, are shown by the
// cell and, with forceLimits, hold the value: reading it pulls the knob back inside.
class VXSlider : public platform::controls::Slider {
    Q_OBJECT
    Q_PROPERTY(double doubleValue READ doubleValue WRITE setDoubleValue)
    Q_PROPERTY(double valueControl READ valueControl WRITE setValueControl)
    Q_PROPERTY(int sliderCurve READ sliderCurve WRITE setSliderCurve)
    Q_PROPERTY(double expFactor READ expFactor WRITE setExpFactor)
    Q_PROPERTY(bool forceLimits READ forceLimits WRITE setForceLimits)
    Q_PROPERTY(QVariant minLimit READ minLimitValue WRITE setMinLimitValue)
    Q_PROPERTY(QVariant maxLimit READ maxLimitValue WRITE setMaxLimitValue)
    Q_PROPERTY(int limitVisuals READ limitVisuals WRITE setLimitVisuals)
    Q_PROPERTY(QString insets READ insetsString WRITE setInsetsByString)
    Q_PROPERTY(QString boxInsets READ boxInsetsString WRITE setBoxInsetsByString)
public:
    explicit VXSlider(QWidget *parent = nullptr);

    // The fraction of the range the value takes at linear position t (0 … 1), and back. An
    // exponential factor of 0 is the linear curve, its limit; fractions outside 0 … 1 are held
    // at the nearer end so that no root or logarithm of a negative number is taken.
    static double curvedFraction(int curve, double t, double expFactor);
    static double linearFraction(int curve, double fraction, double expFactor);

    // The curved value; with no range (maximum equal to minimum) the minimum.
    double doubleValue();
    // Values outside the range put the knob at the nearer end. Limits are not applied here.
    void setDoubleValue(double value);
    // The platform slider's own position on the linear range.
    double linearValue() const { return Slider::doubleValue(); }

    int sliderCurve() const { return m_sliderCurve; }
    void setSliderCurve(int curve) { m_sliderCurve = curve; }
    double expFactor() const { return m_expFactor; }
    // Keeps the value: the knob moves.
    void setExpFactor(double factor);
    std::optional<double> minLimit() const { return m_minLimit; }
    void setMinLimit(std::optional<double> limit);
    std::optional<double> maxLimit() const { return m_maxLimit; }
    void setMaxLimit(std::optional<double> limit);
    bool forceLimits() const { return m_forceLimits; }
    void setForceLimits(bool force) { m_forceLimits = force; }
    // Follows the value, for bindings.
    double valueControl() const { return m_valueControl; }
    void setValueControl(double value) { m_valueControl = value; }

    VXSliderCell *cell() const { return m_cell; }
    // The slider takes the cell over; the limits follow the slider's again.
    void setCell(VXSliderCell *cell);

    // The groove of the platform's drawing, where the limits are drawn.
    QRectF barRect() const;
    // The platform's drawing of the slider, which the cell places inside its own.
    void drawPlatformSlider(QPainter &painter);

    void awakeFromNib() override;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    QVariant minLimitValue() const { return m_minLimit ? QVariant(*m_minLimit) : QVariant(); }
    void setMinLimitValue(const QVariant &value);
    QVariant maxLimitValue() const { return m_maxLimit ? QVariant(*m_maxLimit) : QVariant(); }
    void setMaxLimitValue(const QVariant &value);
    int limitVisuals() const;
    void setLimitVisuals(int visuals);
    // The insets as the interface file gave them, in the form the cell reads.
    QString insetsString() const { return m_insetsString; }
    void setInsetsByString(const QString &text);
    QString boxInsetsString() const { return m_boxInsetsString; }
    void setBoxInsetsByString(const QString &text);
    void bindLimits();

    VXSliderCell *m_cell = nullptr;
    QString m_insetsString;
    QString m_boxInsetsString;
    int m_sliderCurve = 0;
    double m_expFactor = 3.0;
    std::optional<double> m_minLimit;
    std::optional<double> m_maxLimit;
    bool m_forceLimits = false;
    double m_valueControl = 0;
};
