#pragma once

#include <QObject>
#include <QRectF>
#include <QSizeF>

#include <functional>

class QPainter;

namespace platform::appkit {
class Control;
}

namespace platform::controls {

// The drawing object of a control: the control keeps its state (title, value, highlight, size)
// and hands its bounds to its cell, which draws the bezel and then the interior and says how big
// the content wants to be. A subclass changes the look of one control without a new control
// class; interface files attach one by class name (the control's "cellClass"), and run-time
// attributes named "cell.<property>" on the control are set on its cell.
class Cell : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<Cell *()>;
    static void registerClass(const QString &className, Factory factory);
    template <typename CellClass> static void registerClass(const QString &className)
    {
        registerClass(className, [] { return new CellClass; });
    }
    // A new cell of a registered class, or null.
    static Cell *create(const QString &className);

    explicit Cell(QObject *parent = nullptr);

    // The control the cell draws for, set when it is attached.
    appkit::Control *controlView() const { return m_controlView; }
    void setControlView(appkit::Control *control) { m_controlView = control; }
    bool isHighlighted() const;
    bool isEnabled() const;

    // The bezel first, then the interior.
    virtual void drawWithFrame(QPainter &painter, const QRectF &frame);
    virtual void drawBezelWithFrame(QPainter &painter, const QRectF &frame);
    virtual void drawInteriorWithFrame(QPainter &painter, const QRectF &frame);
    // The size the cell needs to show its content within the bounds, bezel included.
    virtual QSizeF cellSizeForBounds(const QRectF &bounds) const;

private:
    appkit::Control *m_controlView = nullptr;
};

}  // namespace platform::controls
