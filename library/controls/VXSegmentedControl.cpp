#include "library/controls/VXSegmentedControl.h"

#include <algorithm>
#include <cmath>

VXSegmentedControl::VXSegmentedControl(QWidget *parent)
    : SegmentedControl(parent)
{
}

void VXSegmentedControl::setGrowthFactor(double factor)
{
    m_growthFactor = factor;
    update();
}

void VXSegmentedControl::awakeFromNib()
{
    SegmentedControl::awakeFromNib();
    // As laid out by the file: segments sized to their content count with the room they fill.
    m_dividing = false;
    double segments = 0;
    for (int index = 0; index < segmentCount(); ++index)
        segments += rectForSegment(index).width();
    m_extraWidth = width() - segments;
    m_dividing = true;
    update();
}

// Follows the width at every layout, so no resize needs to reach the control first.
double VXSegmentedControl::widthForSegment(int segment) const
{
    if (!m_dividing || segment < 0 || segment >= segmentCount())
        return SegmentedControl::widthForSegment(segment);
    double sum = 0;
    for (int index = 0; index < segmentCount(); ++index)
        sum += std::pow(m_growthFactor, index);
    if (sum <= 0)
        return SegmentedControl::widthForSegment(segment);
    const double first = std::max(0.0, (width() - m_extraWidth) / sum);
    return first * std::pow(m_growthFactor, segment);
}
