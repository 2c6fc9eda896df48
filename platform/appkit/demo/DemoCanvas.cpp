#include "DemoCanvas.h"

#include "platform/animation/Layer.h"
#include "platform/foundation/DefaultsController.h"

#include <QPainter>

using namespace platform;

DemoCanvas::DemoCanvas(QWidget *parent)
    : View(parent)
    , m_square(std::make_shared<animation::Layer>())
{
    layer().setBackgroundColor(QColor(245, 245, 240));
    layer().setBorderColor(QColor(120, 120, 120));
    layer().setBorderWidth(1);
    layer().setCornerRadius(10);
    layer().setMasksToBounds(true);

    m_square->setBounds(QRectF(0, 0, 60, 60));
    m_square->setPosition(QPointF(80, 80));
    m_square->setCornerRadius(6);
    m_square->setShadowOpacity(0.4);
    m_square->setShadowRadius(4);
    m_square->setShadowOffset(QSizeF(0, 3));
    m_square->setBackgroundColor(QColor::fromHsv(m_hue, 160, 220));
    layer().addSublayer(m_square);

    addTrackingArea({QRectF(), appkit::TrackingArea::MouseEnteredAndExited | appkit::TrackingArea::ActiveAlways
                                   | appkit::TrackingArea::InVisibleRect,
                     QStringLiteral("canvas")});
    m_binding = foundation::DefaultsController::shared().bind(QStringLiteral("values.demoShowGrid"), [this](const QVariant &value) {
        m_showGrid = value.toBool();
        setNeedsDisplay();
    });
}

DemoCanvas::~DemoCanvas()
{
    foundation::DefaultsController::shared().unbind(m_binding);
}

void DemoCanvas::shuffleColour()
{
    m_hue = (m_hue + 67) % 360;
    m_square->setBackgroundColor(QColor::fromHsv(m_hue, 160, 220));
}

void DemoCanvas::drawRect(QPainter &painter, const QRectF &)
{
    if (!m_showGrid)
        return;
    painter.setPen(QPen(QColor(200, 200, 210), 1));
    for (int x = 20; x < width(); x += 20)
        painter.drawLine(QPointF(x + 0.5, 0), QPointF(x + 0.5, height()));
    for (int y = 20; y < height(); y += 20)
        painter.drawLine(QPointF(0, y + 0.5), QPointF(width(), y + 0.5));
}

void DemoCanvas::mouseDown(const appkit::Event &event)
{
    m_square->setPosition(event.clickCount >= 2 ? QPointF(80, 80) : event.locationInView);
}

void DemoCanvas::mouseEntered(const appkit::Event &)
{
    m_square->setBorderColor(QColor(40, 40, 40));
    m_square->setBorderWidth(2);
}

void DemoCanvas::mouseExited(const appkit::Event &)
{
    m_square->setBorderWidth(0);
}
