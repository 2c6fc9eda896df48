#pragma once

#include "platform/controls/TabView.h"

namespace Tessarine {

// A tab view that translates its tab labels and its tool tip once, when its interface file has
// been loaded, unless isLocalized says they already are in the user's language.
class VXTranslatedTabView : public platform::controls::TabView {
    Q_OBJECT
    Q_PROPERTY(bool isLocalized READ isLocalized WRITE setLocalized)
public:
    explicit VXTranslatedTabView(QWidget *parent = nullptr);

    bool isLocalized() const { return m_isLocalized; }
    void setLocalized(bool localized) { m_isLocalized = localized; }

    void awakeFromNib() override;

private:
    bool m_isLocalized = false;
};

}  // namespace Tessarine
