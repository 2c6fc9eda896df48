#include "Tessarine/colour/VXHSLColorPickerView.h"

#include "Tessarine/colour/GradientDrawing.h"
#include "Tessarine/colour/LabelColors.h"
#include "Tessarine/colour/NSColor+Additions.h"
#include "Tessarine/colour/PickerColorTable.h"
#include "Tessarine/colour/PickerMarker.h"
#include "Tessarine/colour/VXColorSlider.h"
#include "platform/imaging/QColorBridge.h"

#include <QPainter>

#include <algorithm>

using platform::foundation::Color;

namespace Tessarine {

VXHSLColorPickerView::VXHSLColorPickerView(QWidget *parent)
    : Control(parent)
    , m_colors(PickerColorTable::defaultColors())
    , m_colorValues(PickerColorTable::defaultColorValues())
{
    setCommandHandler(QStringLiteral("updateLuminocity:"), [this](QObject *sender) { updateLuminocity(sender); });
}

const Color &VXHSLColorPickerView::neutralGrey()
{
    static const Color grey = Color::calibratedRGB(0.5, 0.5, 0.5, 1);
    return grey;
}

void VXHSLColorPickerView::setSaturationSlider(VXColorSlider *slider)
{
    m_saturationSlider = slider;
    if (!slider)
        return;
    slider->setTarget(this);
    slider->setAction(QStringLiteral("updateLuminocity:"));
    setHue(m_hue);
    setLuminocity(m_luminocity);
}

void VXHSLColorPickerView::setColorTable(const QList<Color> &colors, const QList<VXColorValue> &values)
{
    m_colors = colors;
    m_colorValues = values;
    setNeedsDisplay();
}

void VXHSLColorPickerView::setHue(double hue)
{
    m_hue = hue;
    setNeedsDisplay();
    if (m_saturationSlider)
        m_saturationSlider->setEndColor(PickerColorTable::hueColor(*this));
}

void VXHSLColorPickerView::setSaturation(double saturation)
{
    m_saturation = saturation;
    setNeedsDisplay();
}

void VXHSLColorPickerView::setLuminocity(double luminocity)
{
    m_luminocity = luminocity;
    setNeedsDisplay();
    // The slider shows the saturation; setting the luminocity from outside brings it up to date.
    if (!m_updatingLuminocity && m_saturationSlider)
        m_saturationSlider->setFraction(m_saturation);
}

void VXHSLColorPickerView::drawPicker(QPainter &painter, const QRectF &rect)
{
    const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    QList<Color> hueColors;
    for (const Color &color : m_colors) {
        const Color greyed = NSColorExtension::blended(color, 1 - m_saturation, neutralGrey());
        hueColors.append(greyed.isValid() ? greyed : color);
    }
    if (hueColors.size() >= 2)
        GradientDrawing::fill(painter, inner, GradientDrawing::evenlySpaced(hueColors), 0);
    GradientDrawing::fill(painter, inner,
                          GradientDrawing::evenlySpaced({Color::calibratedWhite(1, 1), Color::calibratedWhite(0, 0),
                                                         Color::calibratedWhite(0, 1)}),
                          -90);
    painter.save();
    painter.setPen(QPen(platform::imaging::toQColor(LabelColors::tertiary(*this)), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(inner);
    painter.restore();
}

void VXHSLColorPickerView::drawRect(QPainter &painter, const QRectF &)
{
    drawPicker(painter, bounds());
    const QPointF point = flipped(QPointF(m_hue * width(), m_luminocity * height()));
    PickerMarker::draw(painter, point, 5, PickerColorTable::currentColor(*this));
}

void VXHSLColorPickerView::updateFromMouse(const platform::appkit::Event &event)
{
    const QPointF q = flipped(event.locationInView);
    setHue(std::max(0.0, std::min(1.0, q.x() / width())));
    setLuminocity(std::max(0.0, std::min(1.0, q.y() / height())));
    if (isContinuous())
        sendAction();
}

void VXHSLColorPickerView::mouseDown(const platform::appkit::Event &event)
{
    updateFromMouse(event);
}

void VXHSLColorPickerView::mouseDragged(const platform::appkit::Event &event)
{
    mouseDown(event);
}

void VXHSLColorPickerView::mouseUp(const platform::appkit::Event &)
{
    if (!isContinuous())
        sendAction();
}

void VXHSLColorPickerView::updateLuminocity(QObject *)
{
    m_updatingLuminocity = true;
    if (m_saturationSlider)
        setSaturation(m_saturationSlider->fraction());
    sendAction();
    m_updatingLuminocity = false;
}

}  // namespace Tessarine
