#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class QPainter;

// A backdrop like a photo: two colours blending from the top left corner to the bottom right,
// with whatever marks the page draws over them, so that the views placed on it stand out.
class GradientCanvas : public QWidget {
public:
    using Marks = std::function<void(QPainter &painter, const QRect &area)>;

    GradientCanvas(const QColor &from, const QColor &to, Marks marks, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_from;
    QColor m_to;
    Marks m_marks;
};
