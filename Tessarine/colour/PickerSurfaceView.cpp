/*
 * Passes a value between a picking surface and its slider in both directions without echoing it
 * back. Mouse events become picks, and slider moves arrive as a command that goes to the subclass.
 * In both cases the subclass takes the new value before the action is sent, so a receiver can read
 * it.
 */
#include "Tessarine/colour/PickerSurfaceView.h"

#include "Tessarine/colour/PickerColorTable.h"
#include "Tessarine/colour/VXColorSlider.h"

namespace Tessarine {

PickerSurfaceView::PickerSurfaceView(const QString &sliderCommand, QWidget *parent)
    : Control(parent)
    , m_sliderCommand(sliderCommand)
    , m_colors(PickerColorTable::defaultColors())
    , m_colorValues(PickerColorTable::defaultColorValues())
{
    setCommandHandler(sliderCommand, [this](QObject *) { sliderMoved(); });
}

void PickerSurfaceView::setColorTable(const QList<platform::foundation::Color> &colors, const QList<VXColorValue> &values)
{
    m_colors = colors;
    m_colorValues = values;
    colorTableChanged();
    setNeedsDisplay();
}

void PickerSurfaceView::attachSlider(VXColorSlider *slider)
{
    m_slider = slider;
    if (!slider)
        return;
    slider->setTarget(this);
    slider->setAction(m_sliderCommand);
}

void PickerSurfaceView::showSliderFraction(double fraction)
{
    if (!m_updatingFromSlider && m_slider)
        m_slider->setFraction(fraction);
}

void PickerSurfaceView::sliderMoved()
{
    // Raised until the action has been sent, so a showSliderFraction call made meanwhile leaves
    // the slider where it is.
    m_updatingFromSlider = true;
    if (m_slider)
        sliderChanged(m_slider->fraction());
    sendAction();
    m_updatingFromSlider = false;
}

void PickerSurfaceView::mouseDown(const platform::appkit::Event &event)
{
    pick(flipped(event.locationInView));
    if (isContinuous())
        sendAction();
}

void PickerSurfaceView::mouseDragged(const platform::appkit::Event &event)
{
    mouseDown(event);
}

void PickerSurfaceView::mouseUp(const platform::appkit::Event &)
{
    // Nothing is picked here: the action reports the last press or drag.
    if (!isContinuous())
        sendAction();
}

}  // namespace Tessarine
