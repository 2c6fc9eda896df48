#include "Tessarine/controls/VXColorStepper.h"

#include "Tessarine/foundation/ImageDrawing.h"

#include <cmath>

namespace Tessarine {

using platform::appkit::Image;

VXColorStepper::VXColorStepper(QWidget *parent) : VXPaletteControl(parent)
{
    m_frame.drawFocusRingAround([this](QPainter &painter) { drawFocusRingMask(painter); });
}

const Image &VXColorStepper::backgroundImage()
{
    static const Image image = imageOrEmpty(QStringLiteral("ColorStepperBackground"));
    return image;
}

const Image &VXColorStepper::faceImage()
{
    static const Image image = imageOrEmpty(QStringLiteral("ColorStepper"));
    return image;
}

const Image &VXColorStepper::increaseDownImage()
{
    static const Image image = imageOrEmpty(QStringLiteral("ColorStepperIncreaseDown"));
    return image;
}

const Image &VXColorStepper::decreaseDownImage()
{
    static const Image image = imageOrEmpty(QStringLiteral("ColorStepperDecreaseDown"));
    return image;
}

const Image &VXColorStepper::topImage() const
{
    if (!isHighlighted())
        return faceImage();
    return m_incrementing ? increaseDownImage() : decreaseDownImage();
}

QSizeF VXColorStepper::drawnSize() const
{
    const QSizeF background = backgroundImage().size();
    if (background.isEmpty())
        return {};
    double reduction = 0;
    if (controlSize() == ControlSize::Small)
        reduction = 5;
    else if (controlSize() == ControlSize::Mini)
        reduction = 10;
    const double height = background.height() - reduction;
    return QSizeF(std::round(background.width() / background.height() * height), height);
}

void VXColorStepper::awakeFromNib()
{
    Stepper::awakeFromNib();
    m_frame.observe();
    if (!toolTip().isEmpty())
        setToolTip(VXControlFrame::translated<VXColorStepper>(toolTip()));
}

QRectF VXColorStepper::imageRect() const
{
    const QSizeF size = drawnSize();
    return QRectF(0, height() - size.height(), size.width(), size.height());
}

void VXColorStepper::drawFocusRingMask(QPainter &painter) const
{
    drawTemplate(painter, backgroundImage(), imageRect(), Qt::black);
}

void VXColorStepper::drawRect(QPainter &painter, const QRectF &)
{
    if (m_lastValue != doubleValue()) {
        m_incrementing = m_lastValue < doubleValue();
        m_lastValue = doubleValue();
    }
    const QRectF place = imageRect();
    drawTemplate(painter, backgroundImage(), place, m_frame.color(QStringLiteral("controlBackground")));
    drawTemplate(painter, topImage(), place,
                 m_frame.color(isEnabled() ? QStringLiteral("controlAccent") : QStringLiteral("disabledControlUI")));
}

}  // namespace Tessarine
