#pragma once

#include "platform/appkit/Control.h"
#include "platform/controls/Cell.h"

namespace platform::controls {

// A control that draws through a cell. The cell is owned by the control; an interface file may
// name another cell class with the property "cellClass", and set the cell's own properties with
// dynamic properties named "cell.<property>" (in any order relative to "cellClass").
class CellControl : public appkit::Control {
    Q_OBJECT
    Q_PROPERTY(QString cellClass READ cellClass WRITE setCellClass)
public:
    explicit CellControl(QWidget *parent = nullptr);

    Cell *cell() const { return m_cell; }
    // Takes ownership; the old cell is deleted. Null is refused.
    void setCell(Cell *cell);
    QString cellClass() const { return m_cellClass; }
    // An unknown class leaves the cell as it is (logged).
    void setCellClass(const QString &className);

    QSizeF intrinsicContentSize() const override;
    void awakeFromNib() override;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    bool event(QEvent *event) override;

private:
    void forwardCellProperty(const QByteArray &name);

    Cell *m_cell = nullptr;
    QString m_cellClass;
};

}  // namespace platform::controls
