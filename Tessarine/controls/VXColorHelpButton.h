#pragma once

#include "Tessarine/controls/VXControlFrame.h"

#include "platform/appkit/Image.h"
#include "platform/controls/Button.h"

namespace Tessarine {

// The help button in palette colours, as big as its background image and drawn at the lower left
// in that size whatever its bounds. Only its tool tip is translated, on every load.
class VXColorHelpButton : public platform::controls::Button, public PaletteUser {
    Q_OBJECT
public:
    explicit VXColorHelpButton(QWidget *parent = nullptr);

    QVXPalette *palette() const override { return m_frame.palette(); }
    void setPalette(QVXPalette *palette) { m_frame.setPalette(palette); }

    // The three images, loaded once for all help buttons.
    static const platform::appkit::Image &backgroundImage();
    static const platform::appkit::Image &faceImage();
    static const platform::appkit::Image &downImage();

    QSizeF intrinsicContentSize() const override { return backgroundImage().size(); }
    void awakeFromNib() override;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    VXControlFrame m_frame;
};

}  // namespace Tessarine
