#pragma once

#include "platform/controls/TextField.h"

namespace Tessarine {

// The platform's text field whose text, placeholder and tool tip are taken from the program's
// default string table once, when its interface file has loaded it.
class VXTranslatedLabel : public platform::controls::TextField {
    Q_OBJECT
    Q_PROPERTY(bool isLocalized READ isLocalized WRITE setLocalized)
public:
    explicit VXTranslatedLabel(QWidget *parent = nullptr) : TextField(parent) {}

    // Set once translated; set before loading, the texts stay as given.
    bool isLocalized() const { return m_localized; }
    void setLocalized(bool localized) { m_localized = localized; }
    void awakeFromNib() override;

private:
    bool m_localized = false;
};

}  // namespace Tessarine
