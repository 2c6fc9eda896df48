#pragma once

#include "library/foundation/VXTranslatingSegmentedControl.h"
#include "platform/controls/SegmentedControl.h"

// The segmented control interface files place: its English segment labels become their
// "Controls" translations once the file is loaded.
class VXTranslatingSegmentedControlView : public platform::controls::SegmentedControl, public VXTranslatingSegmentedControl {
    Q_OBJECT
public:
    explicit VXTranslatingSegmentedControlView(QWidget *parent = nullptr) : SegmentedControl(parent) {}

    int segmentCount() const override { return SegmentedControl::segmentCount(); }
    QString labelForSegment(int segment) const override { return SegmentedControl::labelForSegment(segment); }
    void setLabel(const QString &label, int segment) override { SegmentedControl::setLabel(label, segment); }
    void awakeFromNib() override { VXTranslatingSegmentedControl::awakeFromNib(); }
};
