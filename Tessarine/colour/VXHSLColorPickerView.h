#pragma once

#include "Tessarine/colour/PickerSurfaceView.h"
#include "Tessarine/colour/VXHSLColorList.h"

namespace Tessarine {

class VXColorSlider;

// The rectangle picker: across it the hue, up it the luminocity (white along the top, black along
// the bottom), and its saturation slider the HSL saturation, which greys the hue band.
class VXHSLColorPickerView : public PickerSurfaceView, public VXHSLColorList {
    Q_OBJECT
public:
    explicit VXHSLColorPickerView(QWidget *parent = nullptr);

    VXColorSlider *saturationSlider() const { return slider(); }
    // The slider's action comes here ("updateLuminocity:"); the slider is tinted and set at once.
    void setSaturationSlider(VXColorSlider *slider);

    QList<platform::foundation::Color> colors() const override { return tableColors(); }
    QList<VXColorValue> colorValues() const override { return tableValues(); }

    double hue() const override { return m_hue; }
    double saturation() const override { return m_saturation; }
    double luminocity() const override { return m_luminocity; }
    void setHue(double hue);
    void setSaturation(double saturation);
    // Also brings the slider to the saturation, unless the slider is what changed it.
    void setLuminocity(double luminocity);

    // The picker rectangle alone.
    void drawPicker(QPainter &painter, const QRectF &rect);

    // The slider moved: the saturation from its value, then the action.
    void updateLuminocity(QObject *) { sliderMoved(); }

    // The grey the hue band fades to as the saturation falls.
    static const platform::foundation::Color &neutralGrey();

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void sliderChanged(double fraction) override { setSaturation(fraction); }
    void pick(const QPointF &point) override;

private:
    double m_saturation = 1.0;
    double m_hue = 1.0;
    double m_luminocity = 0.5;
};

}  // namespace Tessarine
