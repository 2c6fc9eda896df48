#pragma once

#include "Tessarine/colour/VXColorList.h"
#include "platform/appkit/Control.h"
#include "platform/foundation/Color.h"

#include <QPointer>

namespace Tessarine {

class VXColorSlider;

// What the HSV wheel and the HSL rectangle share: the colour table they show, the slider that
// sets one more component (its action comes back under the given command), and the mouse: a
// press or drag picks at the point, sending the action at once when continuous, else on release.
class PickerSurfaceView : public platform::appkit::Control {
    Q_OBJECT
public:
    PickerSurfaceView(const QString &sliderCommand, QWidget *parent);

    void setColorTable(const QList<platform::foundation::Color> &colors, const QList<VXColorValue> &values);

protected:
    const QList<platform::foundation::Color> &tableColors() const { return m_colors; }
    const QList<VXColorValue> &tableValues() const { return m_colorValues; }
    VXColorSlider *slider() const { return m_slider; }
    // Makes this view the slider's target.
    void attachSlider(VXColorSlider *slider);
    // Brings the slider to the fraction, unless the slider is what changed it.
    void showSliderFraction(double fraction);
    // The slider moved: its fraction goes to sliderChanged, then the action.
    void sliderMoved();

    virtual void sliderChanged(double fraction) = 0;
    // A pick at a point in flipped (y upwards) coordinates.
    virtual void pick(const QPointF &point) = 0;
    // A new table: whatever was drawn from the old one goes.
    virtual void colorTableChanged() {}

    void mouseDown(const platform::appkit::Event &event) override;
    void mouseDragged(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;

private:
    QString m_sliderCommand;
    QPointer<VXColorSlider> m_slider;
    QList<platform::foundation::Color> m_colors;
    QList<VXColorValue> m_colorValues;
    bool m_updatingFromSlider = false;
};

}  // namespace Tessarine
