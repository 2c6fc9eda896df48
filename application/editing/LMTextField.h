#pragma once

#include "platform/controls/TextField.h"

#include <QFont>
#include <QImage>

// A text field that only takes presses on its text: a press beside the letters falls through to
// the holder below. It can draw itself into a bitmap of any size and fit a text into a box.
class LMTextField : public platform::controls::TextField {
    Q_OBJECT

public:
    explicit LMTextField(QWidget *parent = nullptr);

    // The text measured and drawn: the value, or a blank when it is empty.
    QString measuredString() const;
    // The text's rectangle inside a box of the size, placed by the field's alignment.
    QRectF textRect(QSizeF size, const QString &text) const;
    // Whether the last hit test fell on the text.
    bool hit() const { return m_hit; }
    QWidget *hitTest(const QPointF &point) override;
    // The field's font at the size that makes the text just fit into the box.
    QFont fontToFit(const QString &text, QSizeF size) const;
    // The field drawn at the size; null when a side is not above 0.
    QImage imageWithSize(QSizeF size);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_hit = false;
};
