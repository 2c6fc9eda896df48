#pragma once

#include "platform/controls/PopUpButton.h"

namespace Tessarine {

// The platform's pop-up button whose item titles and tool tip are taken from the program's
// default string table once, when its interface file has loaded it. Items added later stay as
// they are added.
class VXTranslatedPopUpButton : public platform::controls::PopUpButton {
    Q_OBJECT
    Q_PROPERTY(bool isLocalized READ isLocalized WRITE setLocalized)
public:
    explicit VXTranslatedPopUpButton(QWidget *parent = nullptr) : PopUpButton(parent) {}
    VXTranslatedPopUpButton(bool pullsDown, QWidget *parent = nullptr) : PopUpButton(pullsDown, parent) {}

    bool isLocalized() const { return m_localized; }
    void setLocalized(bool localized) { m_localized = localized; }
    void awakeFromNib() override;

private:
    bool m_localized = false;
};

}  // namespace Tessarine
