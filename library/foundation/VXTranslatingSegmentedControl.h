#pragma once

#include <QString>

// A segmented control whose English segment labels are replaced by their "Controls"
// translations once its interface file is loaded. The control itself comes from the interface
// layer: a concrete control derives from it and answers the three segment operations.
class VXTranslatingSegmentedControl {
public:
    virtual ~VXTranslatingSegmentedControl() = default;

    virtual int segmentCount() const = 0;
    virtual QString labelForSegment(int segment) const = 0;
    virtual void setLabel(const QString &label, int segment) = 0;

    // Every segment, first to last.
    void awakeFromNib();
};
