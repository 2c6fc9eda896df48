/*
 * Fills the widget with a diagonal gradient at each paint event, then hands the same painter to
 * the marks function.
 */
#include "GradientCanvas.h"

#include <QLinearGradient>
#include <QPainter>

GradientCanvas::GradientCanvas(const QColor &from, const QColor &to, Marks marks, QWidget *parent)
    : QWidget(parent)
    , m_from(from)
    , m_to(to)
    , m_marks(std::move(marks))
{
}

void GradientCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, m_from);
    gradient.setColorAt(1, m_to);
    painter.fillRect(rect(), gradient);
    // Calling an empty std::function throws, so without marks only the gradient is drawn.
    if (m_marks)
        m_marks(painter, rect());
}
