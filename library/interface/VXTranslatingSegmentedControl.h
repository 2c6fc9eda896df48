#pragma once

#include "platform/controls/SegmentedControl.h"

// The segmented control interface files place: its English segment labels are replaced by their
// "Controls" translations, first to last, once the file is loaded.
class VXTranslatingSegmentedControl : public platform::controls::SegmentedControl {
    Q_OBJECT
public:
    explicit VXTranslatingSegmentedControl(QWidget *parent = nullptr) : SegmentedControl(parent) {}

    void awakeFromNib() override;
};
