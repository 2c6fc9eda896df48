#pragma once

#include "Tessarine/colour/VXHSLColorList.h"
#include "platform/appkit/Control.h"

#include <QPointer>

namespace Tessarine {

class VXColorSlider;

// The rectangle picker: across it the hue, up it the luminocity (white along the top, black along
// the bottom), and its saturation slider the HSL saturation, which greys the hue band.
class VXHSLColorPickerView : public platform::appkit::Control, public VXHSLColorList {
    Q_OBJECT
public:
    explicit VXHSLColorPickerView(QWidget *parent = nullptr);

    VXColorSlider *saturationSlider() const { return m_saturationSlider; }
    // The slider's action comes here ("updateLuminocity:"); the slider is tinted and set at once.
    void setSaturationSlider(VXColorSlider *slider);

    QList<platform::foundation::Color> colors() const override { return m_colors; }
    QList<VXColorValue> colorValues() const override { return m_colorValues; }
    void setColorTable(const QList<platform::foundation::Color> &colors, const QList<VXColorValue> &values);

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
    void updateLuminocity(QObject *sender);

    // The grey the hue band fades to as the saturation falls.
    static const platform::foundation::Color &neutralGrey();

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseDragged(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;

private:
    void updateFromMouse(const platform::appkit::Event &event);

    QPointer<VXColorSlider> m_saturationSlider;
    QList<platform::foundation::Color> m_colors;
    QList<VXColorValue> m_colorValues;
    double m_saturation = 1.0;
    double m_hue = 1.0;
    double m_luminocity = 0.5;
    bool m_updatingLuminocity = false;
};

}  // namespace Tessarine
