#pragma once

#include "platform/appkit/View.h"

#include <QColor>

namespace Tessarine {

// The framework's plain colour view: filled with one colour, optionally as a rounded rectangle;
// while dragsWindow is set, a press on it moves its window.
class VXColorView : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(bool dragsWindow READ dragsWindow WRITE setDragsWindow)
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius)
public:
    explicit VXColorView(QWidget *parent = nullptr) : View(parent) {}

    bool dragsWindow() const { return m_dragsWindow; }
    void setDragsWindow(bool drags) { m_dragsWindow = drags; }
    bool mouseDownCanMoveWindow() const { return m_dragsWindow; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);

protected:
    // Without corners only the part to be drawn is filled; with them the whole rounded shape.
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseDown(const platform::appkit::Event &event) override;

private:
    bool m_dragsWindow = false;
    QColor m_color = Qt::transparent;
    double m_cornerRadius = 0;
};

}  // namespace Tessarine
