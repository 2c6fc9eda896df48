/*
 * Draws a box with a rounded tab around a title view, on whichever of the upper and lower edges
 * the title is nearer. An event filter on the title watches its moves and resizes, picks the edge
 * again and asks for a redraw. The outline is rebuilt from the title's current frame at each
 * drawing, y up, and mapped to the painter's coordinates at the end.
 */
#include "library/views/VXShapedBox.h"

#include "platform/appkit/InterfaceLoader.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace {

// Continues the path with a line to the arc's start and the arc itself (angles in degrees, y up).
void arc(QPainterPath &path, QPointF centre, double radius, double from, double to, bool clockwise)
{
    double sweep = to - from;
    // Bends the sweep to the wanted direction: clockwise from 0 to 90 becomes -270.
    if (clockwise && sweep > 0)
        sweep -= 360;
    if (!clockwise && sweep < 0)
        sweep += 360;
    // Each segment spans at most 10 degrees, so a quarter circle gets 9 segments and 10 points.
    const int steps = std::max(2, int(std::ceil(std::abs(sweep) / 10)));
    for (int i = 0; i <= steps; ++i) {
        const double angle = (from + sweep * i / steps) * M_PI / 180;
        const QPointF point = centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        if (path.elementCount() == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
}

}  // namespace

VXShapedBox::VXShapedBox(QWidget *parent)
    : View(parent)
{
}

VXShapedBox::~VXShapedBox()
{
    if (m_titleView)
        m_titleView->removeEventFilter(this);
}

void VXShapedBox::registerInterfaceClass()
{
    // The check makes repeated calls harmless: only the first registers the class.
    if (!platform::appkit::InterfaceLoader::isRegistered(QStringLiteral("VXShapedBox")))
        platform::appkit::InterfaceLoader::registerClass<VXShapedBox>(QStringLiteral("VXShapedBox"));
}

void VXShapedBox::setTitleView(QWidget *view)
{
    // The old title must stop reporting here, or its moves would go on reaching this filter.
    if (m_titleView)
        m_titleView->removeEventFilter(this);
    m_titleView = view;
    if (view)
        view->installEventFilter(this);
    updateEdge();
}

bool VXShapedBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_titleView && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        updateEdge();
        setNeedsDisplay();
    }
    return View::eventFilter(watched, event);
}

QRectF VXShapedBox::titleFrame() const
{
    if (!m_titleView)
        return {};
    const QRect inParent = m_titleView->geometry();
    // geometry() is relative to the title's parent, so a title nested deeper has its corner mapped
    // into the box.
    const QPoint corner = m_titleView->parentWidget() == this
        ? inParent.topLeft()
        : m_titleView->mapTo(const_cast<VXShapedBox *>(this), QPoint());
    return flipped(QRectF(corner, QSizeF(inParent.size())));
}

void VXShapedBox::updateEdge()
{
    if (!m_titleView)
        return;
    const QRectF title = titleFrame();
    // Compares the gap below the title with the one above it. In a box 200 high, a title at y 170
    // and 20 high has 170 below and 10 above, so the tab goes on the upper edge. Equal gaps also
    // give the upper edge.
    m_edge = title.y() < height() - title.y() - title.height() ? lowerEdge : upperEdge;
}

QPainterPath VXShapedBox::boxWithDistance(double d) const
{
    // d moves the whole outline inward. Outer corners use radius c - d and the hollow ones beside
    // the tab c + d about unchanged centres, which keeps the shifted outline parallel.
    const double c = m_cornerRadius, a = c - d, w = width();
    const QRectF t = titleFrame();
    const bool hasTitle = !m_titleView.isNull();
    // The body ends at the title's inner edge and the tab covers the title's own height. With the
    // title from 170 to 190, the body stops at 170 and the tab reaches 190.
    const double top = hasTitle && m_edge == upperEdge ? t.y() : height();
    const double bottom = hasTitle && m_edge == lowerEdge ? t.y() + t.height() : 0;
    QPainterPath path;
    path.moveTo(w - c, top - d);
    arc(path, {w - c, top - c}, a, 90, 0, true);
    arc(path, {w - c, bottom + c}, a, 0, -90, true);
    if (hasTitle && m_edge == lowerEdge) {
        arc(path, {t.x() + t.width() + c, bottom - c}, c + d, 90, 180, false);
        arc(path, {t.x() + t.width() - c, t.y() + c}, a, 0, -90, true);
        arc(path, {t.x() + c, t.y() + c}, a, 270, 180, true);
        arc(path, {t.x() - c, bottom - c}, c + d, 0, 90, false);
    }
    arc(path, {c, bottom + c}, a, 270, 180, true);
    arc(path, {c, top - c}, a, 180, 90, true);
    if (hasTitle && m_edge == upperEdge) {
        arc(path, {t.x() - c, top + c}, c + d, -90, 0, false);
        arc(path, {t.x() + c, t.y() + t.height() - c}, a, 180, 90, true);
        arc(path, {t.x() + t.width() - c, t.y() + t.height() - c}, a, 90, 0, true);
        arc(path, {t.x() + t.width() + c, top + c}, c + d, 180, 270, false);
    }
    path.closeSubpath();
    return path;
}

QColor VXShapedBox::colourForIntensity(double intensity) const
{
    // The sign picks the colour and the size the opacity: -0.25 gives the text colour at 25%. Zero
    // is fully transparent.
    QColor colour = intensity > 0 ? palette().color(QPalette::Button) : palette().color(QPalette::WindowText);
    colour.setAlphaF(float(std::min(1.0, std::abs(intensity))));
    return colour;
}

void VXShapedBox::drawRect(QPainter &painter, const QRectF &)
{
    // Paths are built y up; the painter's y runs down.
    const QTransform toPainter(1, 0, 0, -1, 0, height());
    // Half a point in, the 1-wide pen covers the first point from the edge, and the fill starts
    // where it ends.
    const QPainterPath outline = toPainter.map(boxWithDistance(0.5));
    const QPainterPath fill = toPainter.map(boxWithDistance(1.0));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colourForIntensity(m_outlineIntensity), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    const QColor fillColour = colourForIntensity(m_backgroundIntensity);
    painter.fillPath(fill, fillColour);
    // A soft inner shadow along the top of the fill.
    painter.setClipPath(fill);
    // Shifted down by one and clipped to the fill, the stroke shows about 1.5 points deep at the
    // top and not at all along the bottom.
    painter.setPen(QPen(QColor(0, 0, 0, 60), 2));
    painter.drawPath(outline.translated(0, 1));
    painter.restore();
}
