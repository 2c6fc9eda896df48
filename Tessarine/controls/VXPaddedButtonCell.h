#pragma once

#include "platform/controls/ButtonCell.h"

#include <QMarginsF>

namespace Tessarine {

// A button cell that draws its button's interior inset by its padding (8 points at the left by
// default), keeping the bezel where it was.
class VXPaddedButtonCell : public platform::controls::ButtonCell {
    Q_OBJECT
    Q_PROPERTY(QMarginsF padding READ padding WRITE setPadding)
public:
    explicit VXPaddedButtonCell(QObject *parent = nullptr) : ButtonCell(parent) {}

    QMarginsF padding() const { return m_padding; }
    void setPadding(const QMarginsF &padding) { m_padding = padding; }

    void drawInteriorWithFrame(QPainter &painter, const QRectF &frame) override;

    // The frame less the padding on each side.
    static QRectF insetRect(const QRectF &frame, const QMarginsF &padding);

private:
    QMarginsF m_padding{8, 0, 0, 0};
};

}  // namespace Tessarine
