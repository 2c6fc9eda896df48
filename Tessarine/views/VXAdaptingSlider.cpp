#include "Tessarine/views/VXAdaptingSlider.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

#include <cmath>

namespace Tessarine {

using platform::foundation::NotificationCenter;
using platform::foundation::NotificationObject;

void VXAdaptingSlider::setSymettrical(bool symettrical)
{
    m_symettrical = symettrical;
    rebuildScales();
}

void VXAdaptingSlider::setMinScale(double minScale)
{
    if (!(minScale > 0) || !std::isfinite(minScale)) {
        platform::foundation::Log::warning(QStringLiteral("minScale %1 of a VXAdaptingSlider is not above 0; kept %2")
                                               .arg(minScale)
                                               .arg(m_minScale));
        return;
    }
    m_minScale = minScale;
    rebuildScales();
}

void VXAdaptingSlider::setMaxScale(double maxScale)
{
    m_maxScale = maxScale;
    rebuildScales();
}

void VXAdaptingSlider::setDoubleValue(double value)
{
    resetScaleIndex(value);
    Slider::setDoubleValue(value);
}

void VXAdaptingSlider::rebuildScales()
{
    // The power of ten carries the rounding of exp(), and so does every multiple of it.
    const double exponent = std::floor(std::log10(m_minScale));
    const double power = std::exp(exponent * 2.302585092994046);
    static constexpr double factors[] = {2, 2.5, 2};
    std::vector<double> scales{power};
    double running = power;
    int step = 0;
    while (running < m_maxScale) {
        running *= factors[step % 3];
        scales.push_back(std::round(running / power) * power);
        ++step;
    }
    m_scales = std::move(scales);
    m_scaleIndex = step;
    applyScale();
    resetScaleIndex(doubleValue());
}

void VXAdaptingSlider::resetScaleIndex(double value)
{
    // A symmetrical range holds a negative value as well as its opposite.
    const double magnitude = m_symettrical ? std::abs(value) : value;
    if (m_scales.size() < 2) {
        m_scaleIndex = 0;
    } else {
        m_scaleIndex = int(m_scales.size()) - 1;
        for (std::size_t index = 0; index < m_scales.size(); ++index) {
            if (m_scales[index] * 0.9 >= magnitude) {
                m_scaleIndex = int(index);
                break;
            }
        }
    }
    applyScale();
}

void VXAdaptingSlider::applyScale()
{
    if (m_scaleIndex >= 0 && m_scaleIndex < int(m_scales.size())) {
        const double scale = m_scales[std::size_t(m_scaleIndex)];
        setMaxValue(scale);
        if (m_symettrical)
            setMinValue(-scale);
    }
    updateLabels();
    NotificationCenter::defaultCenter().post(didChangeScaleNotification(),
                                             NotificationObject(static_cast<const QObject *>(this)));
}

void VXAdaptingSlider::updateLabels()
{
    if (m_minLabel)
        m_minLabel->setObjectValue(minValue());
    if (m_midLabel)
        m_midLabel->setObjectValue((minValue() + maxValue()) * 0.5);
    if (m_maxLabel)
        m_maxLabel->setObjectValue(maxValue());
}

void VXAdaptingSlider::adaptScaleAfterTracking()
{
    const double value = doubleValue(), low = minValue(), high = maxValue();
    const int count = int(m_scales.size());
    const bool smallerExists = m_scaleIndex - 1 >= 0 && m_scaleIndex - 1 < count;
    if (!m_symettrical) {
        if (value == low) {
            m_scaleIndex = 0;
        } else if (m_scaleIndex < count - 1 && value - low >= (high - low) * 0.95) {
            ++m_scaleIndex;
        } else if (smallerExists && value - low <= (m_scales[std::size_t(m_scaleIndex - 1)] - low) * 0.9) {
            --m_scaleIndex;
        } else {
            return;
        }
    } else {
        if (m_scaleIndex < count - 1 && std::abs(value) >= high * 0.95)
            ++m_scaleIndex;
        else if (smallerExists && std::abs(value) <= std::abs(m_scales[std::size_t(m_scaleIndex - 1)]) * 0.9)
            --m_scaleIndex;
        else
            return;
    }
    applyScale();
}

void VXAdaptingSlider::awakeFromNib()
{
    Slider::awakeFromNib();
    resetScaleIndex(doubleValue());
}

void VXAdaptingSlider::mouseDown(const platform::appkit::Event &event)
{
    // Shift held at the press turns snapping to ticks the other way for this drag.
    m_snappingBeforeDrag = allowsTickMarkValuesOnly();
    if (event.modifierFlags & Qt::ShiftModifier)
        setAllowsTickMarkValuesOnly(!m_snappingBeforeDrag);
    Slider::mouseDown(event);
}

void VXAdaptingSlider::mouseUp(const platform::appkit::Event &event)
{
    Slider::mouseUp(event);
    adaptScaleAfterTracking();
    setAllowsTickMarkValuesOnly(m_snappingBeforeDrag);
}

}  // namespace Tessarine
