#pragma once

#include "platform/controls/SegmentedControl.h"

#include <functional>

namespace Tessarine {

// The platform's segmented control whose segment labels and tool tip are taken from the
// program's default string table once, when its interface file has loaded it.
class VXTranslatedSegmentedControl : public platform::controls::SegmentedControl {
    Q_OBJECT
    Q_PROPERTY(bool isLocalized READ isLocalized WRITE setLocalized)
public:
    explicit VXTranslatedSegmentedControl(QWidget *parent = nullptr) : SegmentedControl(parent) {}

    bool isLocalized() const { return m_localized; }
    void setLocalized(bool localized) { m_localized = localized; }
    void awakeFromNib() override;

    // Every segment label that is present, first to last, replaced by its translation; shared
    // with the segmented controls that translate from other tables.
    static void translateLabels(SegmentedControl &control, const std::function<QString(const QString &)> &translation);

private:
    bool m_localized = false;
};

}  // namespace Tessarine
