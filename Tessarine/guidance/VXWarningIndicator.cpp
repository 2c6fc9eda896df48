/*
 * Draws a warning's colour as a rounded bar and turns a click on its close image into the
 * control's action. The indicator shares ownership of the warning and observes its change
 * notification, each of which requests a redraw that reads the colour afresh. Drawing and hit
 * testing use the same rectangle for the close image, so they agree.
 */
#include "Tessarine/guidance/VXWarningIndicator.h"

#include "Tessarine/foundation/ImageDrawing.h"
#include "Tessarine/guidance/VXWarning.h"

#include "platform/appkit/Image.h"

#include <QPainter>
#include <QPainterPath>

namespace Tessarine {

using platform::foundation::NotificationCenter;

namespace {

const platform::appkit::Image &closeImage()
{
    static const platform::appkit::Image image = imageOrEmpty(QStringLiteral("VXWarningIndicatorClose"));
    return image;
}

}  // namespace

VXWarningIndicator::VXWarningIndicator(QWidget *parent)
    : Control(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

VXWarningIndicator::~VXWarningIndicator()
{
    // The callback captures this, so it must not outlive the indicator.
    NotificationCenter::defaultCenter().removeObserver(m_observer);
}

void VXWarningIndicator::setWarning(std::shared_ptr<VXWarning> warning)
{
    // The old observation ends before the new one starts; otherwise changes of the former warning
    // would still cause redraws.
    NotificationCenter::defaultCenter().removeObserver(m_observer);
    m_observer = {};
    m_warning = std::move(warning);
    if (m_warning) {
        m_observer = NotificationCenter::defaultCenter().addObserver(
            VXWarning::levelDidChangeNotification(), m_warning.get(),
            [this](const platform::foundation::Notification &) { setNeedsDisplay(); }, this);
    }
}

QColor VXWarningIndicator::color() const
{
    return m_warning ? m_warning->color() : QColor(Qt::blue);
}

QRectF VXWarningIndicator::closeImageRect() const
{
    const QRectF b = bounds();
    // The rectangle is built from the bottom up: with bounds 15 by 100 it spans y 86 to 99, one
    // unit short of the top edge, and flipped() converts it.
    return flipped(QRectF(1, b.y() + b.height() - b.width() + 1, 13, 13));
}

void VXWarningIndicator::drawRect(QPainter &painter, const QRectF &dirtyRect)
{
    Control::drawRect(painter, dirtyRect);
    const QRectF b = bounds();
    const double width = m_active ? activeWidth : deactiveWidth;
    // Inactive, the 5 wide bar starts at 5 and so sits in the middle of the 15 wide view.
    const QRectF bar(m_active ? b.x() : 5, b.y(), width, b.height());
    QPainterPath shape;
    // A radius of half the width makes the ends semicircles, 7.5 when active and 2.5 when not.
    shape.addRoundedRect(bar, width / 2, width / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, color());
    painter.restore();
    if (m_active)
        draw(painter, closeImage(), closeImageRect(), std::nullopt);
}

void VXWarningIndicator::mouseDown(const platform::appkit::Event &event)
{
    if (!m_active)
        return;
    // A press beside the image clears the flag and is not passed on to Control.
    m_mouseDown = closeImageRect().contains(event.locationInView);
    if (m_mouseDown)
        Control::mouseDown(event);
}

void VXWarningIndicator::mouseUp(const platform::appkit::Event &event)
{
    if (m_mouseDown && event.clickCount >= 1 && !action().isEmpty())
        sendAction();
    // Cleared after each release, so that another release without a new press sends nothing.
    m_mouseDown = false;
}

}  // namespace Tessarine
