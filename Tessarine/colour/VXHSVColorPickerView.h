#pragma once

#include "Tessarine/colour/PickerSurfaceView.h"
#include "Tessarine/colour/VXHSVColorList.h"
#include "platform/imaging/Image.h"

#include <QImage>

#include <memory>

namespace Tessarine {

class VXColorSlider;
class VXImageFilter;

// The colour wheel: the angle around the centre picks the hue (counter-clockwise from the right,
// hue 1 down to 0), the distance from the centre the saturation, and its value slider the
// brightness, shown as a black veil over the wheel. The wheel is the table's hue gradient under
// a white veil, wrapped into a disc by the kernel "ImageWrap" once per table.
class VXHSVColorPickerView : public PickerSurfaceView, public VXHSVColorList {
    Q_OBJECT
public:
    explicit VXHSVColorPickerView(QWidget *parent = nullptr);
    ~VXHSVColorPickerView() override;

    VXColorSlider *valueSlider() const { return slider(); }
    // The slider's action comes here ("updateValue:"); the slider is tinted and set at once.
    void setValueSlider(VXColorSlider *slider);

    QList<platform::foundation::Color> colors() const override { return tableColors(); }
    QList<VXColorValue> colorValues() const override { return tableValues(); }

    double hue() const override { return m_hue; }
    double saturation() const override { return m_saturation; }
    double brightness() const override { return m_brightness; }
    void setHue(double hue) override;
    void setSaturation(double saturation) override;
    // Also moves the slider, unless the slider is what changed it.
    void setBrightness(double brightness) override;

    // The wheel alone, into a rectangle.
    void drawWheel(QPainter &painter, const QRectF &rect);
    // The wheel picture, warped; made on first use. None without the kernel.
    platform::imaging::Image ciImage();
    // The wheel rendered once into a bitmap, for drawing.
    const QImage &wheelBitmap();

    // The slider moved: brightness from its value, then the action.
    void updateValue(QObject *) { sliderMoved(); }

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void sliderChanged(double fraction) override { setBrightness(fraction); }
    void pick(const QPointF &point) override;
    // A new table drops the wheel, which is made again at the next drawing.
    void colorTableChanged() override;

private:
    void retintSlider();

    std::shared_ptr<VXImageFilter> m_filter;
    platform::imaging::Image m_wheel;
    QImage m_wheelBitmap;
    double m_saturation = 1.0;
    double m_hue = 1.0;
    double m_brightness = 1.0;
};

}  // namespace Tessarine
