#pragma once

#include "platform/controls/Button.h"

namespace Tessarine {

// The platform's button whose title, alternate title and tool tip are taken from the program's
// default string table once, when its interface file has loaded it.
class VXTranslatedButton : public platform::controls::Button {
    Q_OBJECT
    Q_PROPERTY(bool isLocalized READ isLocalized WRITE setLocalized)
public:
    explicit VXTranslatedButton(QWidget *parent = nullptr) : Button(parent) {}

    // Set once translated; set before loading, the texts stay as given.
    bool isLocalized() const { return m_localized; }
    void setLocalized(bool localized) { m_localized = localized; }
    void awakeFromNib() override;

private:
    bool m_localized = false;
};

}  // namespace Tessarine
