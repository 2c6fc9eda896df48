/*
 * Keeps a list of guide lines as fractions and strokes them over a view, scaling them at each
 * paint so that a resize needs no change to the lines. Changes to the lines, pen or colour ask for
 * a repaint. To follow its superview the overlay filters the parent's resize events, and it moves
 * that filter whenever it gets a new parent.
 */
#include "library/controls/VXLineView.h"

#include "platform/imaging/QColorBridge.h"

#include <QEvent>
#include <QPainter>
#include <QResizeEvent>

namespace {

QPen plainPen()
{
    // Flat caps end a stroke exactly at its end point. Qt's default square caps would add half a
    // pen width to both ends of each dash and close the 1-unit gaps of the snap overlay.
    QPen pen(Qt::black, 1);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

}  // namespace

VXLineView::VXLineView(QWidget *parent)
    : View(parent), m_linePrototype(plainPen())
{
    // Lets mouse events through to the views the overlay covers.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

VXLineView *VXLineView::sharedLineSnapView()
{
    // Kept for the life of the program: its users move it between superviews.
    static VXLineView *shared = [] {
        auto *view = new VXLineView;
        view->setFrame(QRectF());
        view->setFollowsSuperviewSize(true);
        QPen dashed = plainPen();
        dashed.setDashPattern({4, 1});
        dashed.setDashOffset(0);
        view->setLinePrototype(dashed);
        view->setColor(platform::foundation::Color::deviceRGB(0, 0, 1, 1));
        return view;
    }();
    return shared;
}

int VXLineView::addLine(const VXLine &line)
{
    m_lines.append(line);
    setNeedsDisplay();
    return int(m_lines.size()) - 1;
}

void VXLineView::removeLineAtIndex(int index)
{
    if (index < 0 || index >= m_lines.size())
        return;
    // Later lines move down by one, so indexes answered by addLine can change: after removing 1 of
    // 0, 1 and 2, the last line is at 1.
    m_lines.removeAt(index);
    setNeedsDisplay();
}

void VXLineView::removeAllLines()
{
    m_lines.clear();
    setNeedsDisplay();
}

void VXLineView::setLinePrototype(const std::optional<QPen> &prototype)
{
    m_linePrototype = prototype ? *prototype : plainPen();
    setNeedsDisplay();
}

void VXLineView::setColor(const platform::foundation::Color &color)
{
    setNeedsDisplay();
    m_color = color;
}

QLineF VXLineView::lineInBounds(const VXLine &line) const
{
    const double w = width();
    const double h = height();
    // In a view 200 by 100, a line from (0.25, 0) to (0.25, 1) runs from (50, 0) to (50, 100).
    return {w * line.startPoint().x(), h * line.startPoint().y(), w * line.endPoint().x(), h * line.endPoint().y()};
}

void VXLineView::drawRect(QPainter &painter, const QRectF &)
{
    // Fractions are given from the bottom edge up.
    painter.save();
    // Moves the origin to the bottom edge and turns y upwards: at height 100, a y of 25 is painted
    // 75 below the top.
    painter.translate(0, height());
    painter.scale(1, -1);
    QPen pen = m_linePrototype;
    if (m_color.isValid())
        pen.setColor(platform::imaging::toQColor(m_color));
    painter.setPen(pen);
    for (const VXLine &line : m_lines)
        painter.drawLine(lineInBounds(line));
    painter.restore();
}

void VXLineView::setFollowsSuperviewSize(bool follows)
{
    m_followsSuperview = follows;
    // The old parent is released first, so at most one parent is watched and repeated calls are
    // harmless.
    if (m_watchedParent)
        m_watchedParent->removeEventFilter(this);
    m_watchedParent = follows ? parentWidget() : nullptr;
    if (m_watchedParent)
        m_watchedParent->installEventFilter(this);
}

bool VXLineView::event(QEvent *event)
{
    // Calling the setter with the unchanged flag moves the filter from the old parent to the new
    // one.
    if (event->type() == QEvent::ParentChange)
        setFollowsSuperviewSize(m_followsSuperview);
    return View::event(event);
}

bool VXLineView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedParent && event->type() == QEvent::Resize) {
        const auto *resize = static_cast<QResizeEvent *>(event);
        // Adds the parent's change to the overlay's own size: a parent going from 800 to 1000 wide
        // widens it by 200. Without a valid old size there is no difference to add.
        if (resize->oldSize().isValid())
            this->resize(size() + resize->size() - resize->oldSize());
    }
    return View::eventFilter(watched, event);
}
