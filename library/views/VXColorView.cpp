/*
 * Resolves names to colours, gradients and images when they are set, and paints from the resolved
 * values alone. The style kit name feeds each colour and gradient lookup through kit(), so
 * changing it repeats those lookups. drawRect takes one path from fillPath and uses it for fill,
 * gradient and border alike, which keeps their edges together. The mouse handlers share an
 * optional offset that exists only while a press is dragging the window.
 */
#include "library/views/VXColorView.h"

#include "library/resources/BundleImageLookup.h"
#include "library/resources/ColorNames.h"
#include "library/resources/GradientStrings.h"
#include "library/resources/RectangleFunctions.h"

#include "platform/foundation/Bundle.h"
#include "platform/imaging/QColorBridge.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

using platform::foundation::Color;

VXColorView::VXColorView(QWidget *parent)
    : View(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

std::optional<QString> VXColorView::kit() const
{
    return m_styleKitName.isEmpty() ? std::nullopt : std::optional<QString>(m_styleKitName);
}

void VXColorView::setColorName(const QString &name)
{
    m_colorName = name;
    // While an asset name is set, the name is only remembered. Clearing the asset name does not
    // look it up; that takes another call here or a change of style kit.
    if (m_colorAssetName.isEmpty())
        m_color = QVXExtension::colorWithName(name, kit());
}

void VXColorView::setColorAssetName(const QString &name)
{
    // No asset catalogue here: no name is known, and the colour stays as it is.
    m_colorAssetName = name;
}

void VXColorView::setBorderColorName(const QString &name)
{
    m_borderColorName = name;
    m_borderColor = QVXExtension::colorWithName(name, kit());
}

void VXColorView::setGradientName(const QString &name)
{
    m_gradientName = name;
    const auto stops = QVXExtension::gradientWithName(name, kit());
    // A name that yields no stops removes the present gradient, so drawGradient paints nothing.
    m_gradient = stops.isEmpty() ? std::nullopt : std::optional(stops);
}

void VXColorView::setStyleKitName(const QString &name)
{
    // Stored first, because the setters below read it through kit(). Empty names are skipped,
    // which keeps values set directly; where a name is set, its lookup replaces such a value.
    m_styleKitName = name;
    if (!m_gradientName.isEmpty())
        setGradientName(m_gradientName);
    if (!m_colorName.isEmpty())
        setColorName(m_colorName);
    if (!m_borderColorName.isEmpty())
        setBorderColorName(m_borderColorName);
}

void VXColorView::setPattern(const QImage &image)
{
    m_pattern = image;
    // The pattern takes the place of the fill colour, so a colour set or looked up later replaces
    // it in the drawing, though pattern() still answers the image.
    m_color = Color::pattern(QVariant(image));
}

void VXColorView::setPatternName(const QString &name)
{
    m_patternName = name;
    setPattern(QVXExtension::imageNamed(platform::foundation::Bundle::main(), name));
}

QPainterPath VXColorView::fillPath() const
{
    QPainterPath path;
    // A stroke lies half on either side of its path. With a border of 4 the path runs 2 inside the
    // bounds, and the stroke just reaches their edge instead of being cut off.
    path.addRoundedRect(VXRectOutset(bounds(), -m_borderWidth / 2), m_cornerRadius, m_cornerRadius);
    return path;
}

void VXColorView::drawGradient(QPainter &painter, const QPainterPath &path) const
{
    if (!m_gradient || m_gradient->isEmpty())
        return;
    const QRectF box = path.boundingRect();
    const QGradientStops stops = platform::imaging::toQGradientStops(*m_gradient);
    if (m_radialGradient) {
        // The centre is relative: -1 … 1 across the box from its middle.
        const QPointF centre(box.center().x() + m_center.x() * box.width() / 2,
                             box.center().y() - m_center.y() * box.height() / 2);
        // Half the diagonal, so a centred gradient ends exactly in the corners: 250 for a box of
        // 300 by 400. Points farther from a shifted centre keep the last stop's colour.
        const double radius = std::hypot(box.width(), box.height()) / 2;
        QRadialGradient radial(centre, radius);
        radial.setStops(stops);
        painter.fillPath(path, radial);
        return;
    }
    // The angle turns counter-clockwise from the x axis with y up; on screen y runs down.
    const double radians = m_angle * std::numbers::pi / 180;
    // The default of 270 degrees gives (0, 1), from top to bottom on screen.
    const QPointF direction(std::cos(radians), -std::sin(radians));
    // Half the box's extent along the direction, so the outer stops fall on its edges or corners:
    // in a box of 200 by 100 it is 100 at 0 degrees and 50 at 270.
    const double reach = (std::abs(direction.x()) * box.width() + std::abs(direction.y()) * box.height()) / 2;
    QLinearGradient linear(box.center() - direction * reach, box.center() + direction * reach);
    linear.setStops(stops);
    painter.fillPath(path, linear);
}

void VXColorView::drawRect(QPainter &painter, const QRectF &)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The fix point is a fraction of the view's size, measured from the top left: (0.5, 0.5)
    // anchors the pattern in the middle, also after resizing.
    painter.setBrushOrigin(width() * m_patternFixPoint.x(), height() * m_patternFixPoint.y());
    const QPainterPath path = fillPath();
    // Below means painted first, so the gradient shows only as far as the fill colour lets it
    // through.
    if (m_gradientBelow)
        drawGradient(painter, path);
    if (m_color.isValid())
        painter.fillPath(path, platform::imaging::toQBrush(m_color));
    if (!m_gradientBelow)
        drawGradient(painter, path);
    if (m_borderWidth > 0)
        painter.strokePath(path, QPen(platform::imaging::toQColor(m_borderColor), m_borderWidth));
    painter.restore();
}

void VXColorView::mousePressEvent(QMouseEvent *event)
{
    // Accepting the event keeps Qt from passing it on to the parent widget. Blocking is tested
    // first and so wins over dragging the window.
    if (m_blockInput) {
        event->accept();
        return;
    }
    if (m_dragsWindow && event->button() == Qt::LeftButton) {
        // The offset is taken from the frame's corner because move() places a window by its frame.
        // Pressed at (500, 300) with the window at (400, 250) it is (100, 50); at (520, 310) the
        // window goes to (420, 260).
        m_windowDragOffset = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
        event->accept();
        return;
    }
    View::mousePressEvent(event);
}

void VXColorView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_blockInput) {
        event->accept();
        return;
    }
    // Global positions are needed here, since the view travels with its window and local ones
    // would hardly change.
    if (m_windowDragOffset && (event->buttons() & Qt::LeftButton)) {
        window()->move(event->globalPosition().toPoint() - *m_windowDragOffset);
        event->accept();
        return;
    }
    View::mouseMoveEvent(event);
}

void VXColorView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_blockInput) {
        event->accept();
        return;
    }
    // The release of whichever button ends the drag, and the event stops here as the press did.
    if (m_windowDragOffset) {
        m_windowDragOffset.reset();
        event->accept();
        return;
    }
    View::mouseReleaseEvent(event);
}
