#pragma once

#include "Tessarine/controls/VXPaletteControl.h"

#include "platform/appkit/Image.h"
#include "platform/controls/Button.h"

namespace Tessarine {

// The help button in palette colours, as big as its background image and drawn at the lower left
// in that size whatever its bounds. Only its tool tip is translated, on every load.
class VXColorHelpButton : public VXPaletteControl<platform::controls::Button> {
    Q_OBJECT
public:
    explicit VXColorHelpButton(QWidget *parent = nullptr);

    // The three images, loaded once for all help buttons.
    static const platform::appkit::Image &backgroundImage();
    static const platform::appkit::Image &faceImage();
    static const platform::appkit::Image &downImage();

    QSizeF intrinsicContentSize() const override { return backgroundImage().size(); }
    void awakeFromNib() override;
    // The background image in its own size at the lower left: the shape the keyboard focus ring goes around.
    void drawFocusRingMask(QPainter &painter) const;


protected:
    // At the lower left in the image's own size.
    QRectF imageRect() const;
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
};

}  // namespace Tessarine
