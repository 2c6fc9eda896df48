#pragma once

#include "Tessarine/controls/VXPaletteControl.h"

#include "platform/appkit/Image.h"
#include "platform/controls/Stepper.h"

namespace Tessarine {

// The platform's stepper drawn in palette colours from the "ColorStepper…" images at the lower
// left. While pressed it shows the half of the direction the value last moved in, learnt while
// drawing (so a wrap from the maximum to the minimum shows as going down).
class VXColorStepper : public VXPaletteControl<platform::controls::Stepper> {
    Q_OBJECT
public:
    explicit VXColorStepper(QWidget *parent = nullptr);

    // The four images, loaded once for all steppers.
    static const platform::appkit::Image &backgroundImage();
    static const platform::appkit::Image &faceImage();
    static const platform::appkit::Image &increaseDownImage();
    static const platform::appkit::Image &decreaseDownImage();

    bool isIncrementing() const { return m_incrementing; }
    // The face shown now: plain, or the pressed half of the last direction.
    const platform::appkit::Image &topImage() const;
    // Small and mini control sizes are 5 and 10 points lower than the background image, their
    // widths in proportion.
    QSizeF drawnSize() const;

    QSizeF intrinsicContentSize() const override { return drawnSize(); }
    void awakeFromNib() override;
    // The background image where it is drawn: the shape the keyboard focus ring goes around.
    void drawFocusRingMask(QPainter &painter) const;


protected:
    // At the lower left in the drawn size.
    QRectF imageRect() const;
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    double m_lastValue = 0;
    bool m_incrementing = false;
};

}  // namespace Tessarine
