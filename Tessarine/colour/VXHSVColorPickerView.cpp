#include "Tessarine/colour/VXHSVColorPickerView.h"

#include "Tessarine/colour/GradientDrawing.h"
#include "Tessarine/colour/LabelColors.h"
#include "Tessarine/colour/PickerColorTable.h"
#include "Tessarine/colour/PickerMarker.h"
#include "Tessarine/colour/VXColorSlider.h"
#include "Tessarine/colour/VXImageFilter.h"
#include "platform/foundation/Log.h"
#include "platform/imaging/Context.h"
#include "platform/imaging/QColorBridge.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

using platform::foundation::Color;

namespace Tessarine {

namespace {

constexpr int wheelSide = 1000;

}  // namespace

VXHSVColorPickerView::VXHSVColorPickerView(QWidget *parent)
    : PickerSurfaceView(QStringLiteral("updateValue:"), parent)
    , m_filter(VXImageFilter::make(QStringLiteral("ImageWrap")))
{
}

VXHSVColorPickerView::~VXHSVColorPickerView() = default;

void VXHSVColorPickerView::setValueSlider(VXColorSlider *slider)
{
    attachSlider(slider);
    if (!slider)
        return;
    retintSlider();
    setBrightness(m_brightness);
}

void VXHSVColorPickerView::colorTableChanged()
{
    m_wheel = {};
    m_wheelBitmap = {};
}

void VXHSVColorPickerView::retintSlider()
{
    if (!slider())
        return;
    slider()->setEndColor(PickerColorTable::hueColor(*this));
}

void VXHSVColorPickerView::setHue(double hue)
{
    m_hue = hue;
    setNeedsDisplay();
    retintSlider();
}

void VXHSVColorPickerView::setSaturation(double saturation)
{
    m_saturation = saturation;
    setNeedsDisplay();
    retintSlider();
}

void VXHSVColorPickerView::setBrightness(double brightness)
{
    m_brightness = brightness;
    setNeedsDisplay();
    showSliderFraction(brightness);
}

platform::imaging::Image VXHSVColorPickerView::ciImage()
{
    if (!m_wheel.isNull() || !m_filter)
        return m_wheel;
    QImage picture(wheelSide, wheelSide, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        const QRectF square(0, 0, wheelSide, wheelSide);
        GradientDrawing::fill(painter, square, GradientDrawing::evenlySpaced(tableColors()), 0);
        GradientDrawing::fill(painter, square,
                              {{0, Color::calibratedWhite(1, 1)}, {1, Color::calibratedWhite(1, 0)}}, -90);
    }
    if (picture.isNull())
        platform::foundation::Log::warning(QStringLiteral("Cannot create CGImage for HSV selection"));
    else
        m_filter->setValue(QStringLiteral("inputImage"), QVariant::fromValue(platform::imaging::Image::fromBitmap(picture)));
    m_wheel = m_filter->outputImage();
    return m_wheel;
}

const QImage &VXHSVColorPickerView::wheelBitmap()
{
    if (m_wheelBitmap.isNull()) {
        const platform::imaging::Image wheel = ciImage();
        if (!wheel.isNull())
            m_wheelBitmap = platform::imaging::Context().render(wheel, wheel.extent());
    }
    return m_wheelBitmap;
}

void VXHSVColorPickerView::drawWheel(QPainter &painter, const QRectF &rect)
{
    const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath disc;
    disc.addEllipse(inner);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipPath(disc);
    if (const QImage &bitmap = wheelBitmap(); !bitmap.isNull())
        painter.drawImage(inner, bitmap);
    painter.fillPath(disc, QColor::fromRgbF(0, 0, 0, float(std::clamp(1 - m_brightness, 0.0, 1.0))));
    painter.restore();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(disc, QPen(platform::imaging::toQColor(LabelColors::tertiary(*this)), 1.0));
    painter.restore();
}

void VXHSVColorPickerView::drawRect(QPainter &painter, const QRectF &)
{
    const QRectF box = bounds();
    const double side = std::min(box.width(), box.height());
    drawWheel(painter, QRectF(box.x() + (box.width() - side) / 2, box.y() + (box.height() - side) / 2, side, side));
    const double radius = m_saturation * side / 2;
    const double angle = (1 - m_hue) * 2 * std::numbers::pi;
    // The angle runs counter-clockwise with y up; y grows downwards here.
    const QPointF point(box.center().x() + radius * std::cos(angle), box.center().y() - radius * std::sin(angle));
    PickerMarker::draw(painter, point, 5, PickerColorTable::currentColor(*this));
}

void VXHSVColorPickerView::pick(const QPointF &q)
{
    const QRectF box = bounds();
    const double radius = std::min(box.width(), box.height()) / 2;
    const double dx = (q.x() - box.center().x()) / radius;
    const double dy = (q.y() - box.center().y()) / radius;
    double angle = std::atan(dy / dx);
    if (dx < 0)
        angle += std::numbers::pi;
    else if (dy < 0)
        angle += 2 * std::numbers::pi;
    const double hue = 1 - angle / (2 * std::numbers::pi);
    // At the centre the angle is undefined: hue 1.
    setHue(std::max(0.0, std::isnan(hue) ? 1.0 : std::min(1.0, hue)));
    setSaturation(std::clamp(std::sqrt(dx * dx + dy * dy), 0.0, 1.0));
}

}  // namespace Tessarine
