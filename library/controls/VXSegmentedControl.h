#pragma once

#include "platform/controls/SegmentedControl.h"

// A segmented control whose segments grow geometrically from left to right: each is
// `growthFactor` times as wide as the one before, and together they fill the control's width
// less `extraWidth`, the room the segments of an interface file did not take (0 for a control
// made in code, which has no frame yet). A factor of 1 makes all segments equal.
class VXSegmentedControl : public platform::controls::SegmentedControl {
    Q_OBJECT
    Q_PROPERTY(double growthFactor READ growthFactor WRITE setGrowthFactor)
public:
    explicit VXSegmentedControl(QWidget *parent = nullptr);

    double growthFactor() const { return m_growthFactor; }
    void setGrowthFactor(double factor);
    double extraWidth() const { return m_extraWidth; }

    // The file's frame and segments are in place: the room they leave becomes `extraWidth`.
    void awakeFromNib() override;
    // The segment's share of the width less `extraWidth`.
    double widthForSegment(int segment) const override;

private:
    double m_growthFactor = 1;
    double m_extraWidth = 0;
    // Off while the file's own widths are measured.
    bool m_dividing = true;
};
