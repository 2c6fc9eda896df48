#pragma once

#include "Tessarine/controls/VXColorMarkButton.h"

namespace Tessarine {

// The framework's radio button, drawn from the "ColorRadio…" images. It toggles like a check box
// and has no grouping of its own.
class VXColorRadioButton : public VXColorMarkButton {
    Q_OBJECT
public:
    explicit VXColorRadioButton(QWidget *parent = nullptr) : VXColorMarkButton(parent) {}

    // Loaded once for all radio buttons.
    static const Images &classImages();
    const Images &images() const override { return classImages(); }

protected:
    QString translated(const QString &text) const override;
};

}  // namespace Tessarine
