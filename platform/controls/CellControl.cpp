#include "platform/controls/CellControl.h"

#include "platform/foundation/Log.h"

#include <QDynamicPropertyChangeEvent>

namespace platform::controls {

namespace {
const QByteArray cellPrefix("cell.");
}

CellControl::CellControl(QWidget *parent)
    : Control(parent)
{
}

void CellControl::setCell(Cell *cell)
{
    if (!cell || cell == m_cell)
        return;
    delete m_cell;
    m_cell = cell;
    m_cell->setParent(this);
    m_cell->setControlView(this);
    m_cellClass = QString::fromLatin1(m_cell->metaObject()->className());
    for (const QByteArray &name : dynamicPropertyNames())
        forwardCellProperty(name);
    updateGeometry();
    setNeedsDisplay();
}

void CellControl::setCellClass(const QString &className)
{
    Cell *cell = Cell::create(className);
    if (!cell) {
        foundation::Log::warning(QStringLiteral("unknown cell class %1 for %2").arg(className, objectName()));
        return;
    }
    setCell(cell);
    m_cellClass = className;
}

QSizeF CellControl::intrinsicContentSize() const
{
    return m_cell ? m_cell->cellSizeForBounds(QRectF(QPointF(), QSizeF(1e6, 1e6))) : QSizeF();
}

void CellControl::drawRect(QPainter &painter, const QRectF &)
{
    if (m_cell)
        m_cell->drawWithFrame(painter, bounds());
}

void CellControl::awakeFromNib()
{
    Control::awakeFromNib();
    for (const QByteArray &name : dynamicPropertyNames()) {
        const QByteArray cellProperty = name.mid(cellPrefix.size());
        if (name.startsWith(cellPrefix) && m_cell && m_cell->metaObject()->indexOfProperty(cellProperty.constData()) < 0)
            foundation::Log::warning(QStringLiteral("cell %1 of %2 has no property %3").arg(m_cellClass, objectName(), QString::fromLatin1(cellProperty)));
    }
}

bool CellControl::event(QEvent *event)
{
    if (event->type() == QEvent::DynamicPropertyChange)
        forwardCellProperty(static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName());
    return Control::event(event);
}

void CellControl::forwardCellProperty(const QByteArray &name)
{
    if (!m_cell || !name.startsWith(cellPrefix))
        return;
    // An attribute may come before the class that has it; awakeFromNib() reports the ones left.
    const QByteArray cellProperty = name.mid(cellPrefix.size());
    if (m_cell->metaObject()->indexOfProperty(cellProperty.constData()) < 0)
        return;
    m_cell->setProperty(cellProperty.constData(), property(name.constData()));
    updateGeometry();
    setNeedsDisplay();
}

}  // namespace platform::controls
