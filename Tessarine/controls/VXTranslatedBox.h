#pragma once

#include "platform/controls/Box.h"

namespace Tessarine {

// The platform's box whose title and tool tip are taken from the program's default string table
// once, when its interface file has loaded it.
class VXTranslatedBox : public platform::controls::Box {
    Q_OBJECT
    Q_PROPERTY(bool isLocalized READ isLocalized WRITE setLocalized)
public:
    explicit VXTranslatedBox(QWidget *parent = nullptr) : Box(parent) {}

    // Set once translated; set before loading, the texts stay as given.
    bool isLocalized() const { return m_localized; }
    void setLocalized(bool localized) { m_localized = localized; }
    void awakeFromNib() override;

private:
    bool m_localized = false;
};

}  // namespace Tessarine
