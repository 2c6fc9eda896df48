#include "platform/controls/Cell.h"

#include "platform/appkit/Control.h"

#include "platform/controls/NamedClassRegistry.h"

namespace platform::controls {

void Cell::registerClass(const QString &className, Factory factory)
{
    NamedClassRegistry<Cell>::add(className, std::move(factory));
}

Cell *Cell::create(const QString &className)
{
    return NamedClassRegistry<Cell>::create(className);
}

Cell::Cell(QObject *parent)
    : QObject(parent)
{
}

bool Cell::isHighlighted() const
{
    return m_controlView && m_controlView->isHighlighted();
}

bool Cell::isEnabled() const
{
    return !m_controlView || m_controlView->isEnabled();
}

void Cell::drawWithFrame(QPainter &painter, const QRectF &frame)
{
    drawBezelWithFrame(painter, frame);
    drawInteriorWithFrame(painter, frame);
}

void Cell::drawBezelWithFrame(QPainter &, const QRectF &) {}
void Cell::drawInteriorWithFrame(QPainter &, const QRectF &) {}

QSizeF Cell::cellSizeForBounds(const QRectF &bounds) const
{
    return bounds.size();
}

}  // namespace platform::controls
