#pragma once

#include "platform/controls/ButtonCell.h"

#include <QColor>

namespace Tessarine {

// A button cell that draws its title in one colour (a clear blue by default) and either no bezel
// or a thin rounded outline in that colour on white. The title keeps only its colour: font and
// other styling of the button's title are dropped.
class VXPlainButtonCell : public platform::controls::ButtonCell {
    Q_OBJECT
    Q_PROPERTY(bool hideBezel READ hideBezel WRITE setHideBezel)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
public:
    explicit VXPlainButtonCell(QObject *parent = nullptr) : ButtonCell(parent) {}

    bool hideBezel() const { return m_hideBezel; }
    void setHideBezel(bool hide) { m_hideBezel = hide; }
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color) { m_textColor = color; }

    // The button's title with the text colour as its only attribute.
    platform::controls::StyledText attributedTitle() const;

    void drawBezelWithFrame(QPainter &painter, const QRectF &frame) override;
    void drawTitle(QPainter &painter, const platform::controls::StyledText &title, const QRectF &rect) const override;
    QColor textColour() const override { return m_textColor; }

private:
    bool m_hideBezel = true;
    QColor m_textColor = QColor::fromRgbF(0.297f, 0.544f, 0.945f);
};

}  // namespace Tessarine
