#pragma once

#include "Tessarine/controls/VXColorMarkButton.h"

namespace Tessarine {

// The framework's check box, drawn from the "ColorCheckbox…" images.
class VXColorCheckbox : public VXColorMarkButton {
    Q_OBJECT
public:
    explicit VXColorCheckbox(QWidget *parent = nullptr) : VXColorMarkButton(parent) {}

    // Loaded once for all check boxes.
    static const Images &classImages();
    const Images &images() const override { return classImages(); }

protected:
    QString translated(const QString &text) const override;
};

}  // namespace Tessarine
