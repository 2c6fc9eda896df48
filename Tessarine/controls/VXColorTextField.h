#pragma once

#include "Tessarine/controls/VXPaletteControl.h"

#include "platform/appkit/Image.h"
#include "platform/controls/TextField.h"

namespace Tessarine {

// An editable text field in palette colours: a stretchable background and frame from two template
// images, the text drawn by the cell in the palette's control text colour (also while disabled).
// Placeholder, string value and tool tip are translated on every load.
class VXColorTextField : public VXPaletteControl<platform::controls::TextField> {
    Q_OBJECT
public:
    explicit VXColorTextField(QWidget *parent = nullptr);

    static const platform::appkit::Image &backgroundImage();
    static const platform::appkit::Image &frameImage();

    // Sets the cell's text colour from the palette and marks the field for drawing.
    void paletteDidChange();
    void awakeFromNib() override;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
};

}  // namespace Tessarine
