/*
 * Draws a field with hue running across and luminocity running up, and turns a point in it into
 * those two values. The saturation belongs to the attached slider and greys the hues of the whole
 * field. Each setter stores its value and asks for a repaint; the hue and luminocity setters also
 * bring the slider up to date, if there is one.
 */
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
    : PickerSurfaceView(QStringLiteral("updateLuminocity:"), parent)
{
}

const Color &VXHSLColorPickerView::neutralGrey()
{
    static const Color grey = Color::calibratedRGB(0.5, 0.5, 0.5, 1);
    return grey;
}

void VXHSLColorPickerView::setSaturationSlider(VXColorSlider *slider)
{
    attachSlider(slider);
    if (!slider)
        return;
    // Setting the current values again gives the newly attached slider its end colour and its
    // position.
    setHue(m_hue);
    setLuminocity(m_luminocity);
}

void VXHSLColorPickerView::setHue(double hue)
{
    m_hue = hue;
    setNeedsDisplay();
    if (slider())
        slider()->setEndColor(PickerColorTable::hueColor(*this));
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
    showSliderFraction(m_saturation);
}

void VXHSLColorPickerView::drawPicker(QPainter &painter, const QRectF &rect)
{
    // Half a unit in, so that the border's 1-wide pen stays inside the rectangle.
    const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    QList<Color> hueColors;
    for (const Color &color : tableColors()) {
        // The blend moves towards grey by 1 - saturation: at saturation 1 the table colour is
        // unchanged, at 0 it is all grey. If the blend fails, the table colour is used as it is.
        const Color greyed = NSColorExtension::blended(color, 1 - m_saturation, neutralGrey());
        hueColors.append(greyed.isValid() ? greyed : color);
    }
    if (hueColors.size() >= 2)
        GradientDrawing::fill(painter, inner, GradientDrawing::evenlySpaced(hueColors), 0);
    // A veil from white through clear to black over the hues, leaving them pure halfway up.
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

// Points outside the view are clamped to its edge: x = 250 in a view 200 wide gives hue 1.
void VXHSLColorPickerView::pick(const QPointF &point)
{
    setHue(std::max(0.0, std::min(1.0, point.x() / width())));
    setLuminocity(std::max(0.0, std::min(1.0, point.y() / height())));
}

}  // namespace Tessarine
