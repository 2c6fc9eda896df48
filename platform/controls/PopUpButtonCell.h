#pragma once

#include "platform/controls/ButtonCell.h"

namespace platform::controls {

class PopUpButton;

// Draws a PopUpButton as the desktop's combo box: the bezel with its arrow, and inside it the
// selected item's image and title (a pull-down shows the button's own title).
class PopUpButtonCell : public ButtonCell {
    Q_OBJECT
public:
    explicit PopUpButtonCell(QObject *parent = nullptr);

    PopUpButton *popUpButton() const;

    void drawBezelWithFrame(QPainter &painter, const QRectF &frame) override;
    void drawInteriorWithFrame(QPainter &painter, const QRectF &frame) override;
    QRectF contentRectForBounds(const QRectF &frame) const override;
    QSizeF cellSizeForBounds(const QRectF &bounds) const override;

    // The title and image shown on the closed button.
    StyledText shownTitle() const;
    QImage shownImage() const;
};

}  // namespace platform::controls
