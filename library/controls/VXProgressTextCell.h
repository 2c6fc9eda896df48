#pragma once

#include "platform/controls/TextFieldCell.h"

// A text field cell that shows progress behind its text: the left part of the cell, as wide as
// the progress (0 to 1) of the whole, is filled with the progress colour, or the cell's
// background colour while none is set. No progress draws no bar.
class VXProgressTextCell : public platform::controls::TextFieldCell {
    Q_OBJECT
    Q_PROPERTY(double progress READ progress WRITE setProgress)
    Q_PROPERTY(QColor progressColor READ progressColor WRITE setProgressColor)
public:
    explicit VXProgressTextCell(QObject *parent = nullptr);

    double progress() const { return m_progress; }
    void setProgress(double progress);
    // Invalid means the cell's background colour.
    QColor progressColor() const { return m_progressColor; }
    void setProgressColor(const QColor &color);

    void drawInteriorWithFrame(QPainter &painter, const QRectF &frame) override;

private:
    void redraw();

    double m_progress = 0;
    QColor m_progressColor;
};
