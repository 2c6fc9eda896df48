#pragma once

#include "platform/controls/Button.h"
#include "platform/controls/Cell.h"

#include <QColor>

class QStyleOptionButton;

namespace platform::controls {

// Draws a Button the desktop's way through QStyle: the bezel by bezel style and button type, then
// the interior (check or radio indicator, image and title placed by the image position, scaling
// and hugging). Subclasses move or replace one step, for example by insetting the interior frame.
class ButtonCell : public Cell {
    Q_OBJECT
public:
    // Space between image and title.
    static constexpr double gutter = 4;

    explicit ButtonCell(QObject *parent = nullptr);

    // The button drawn for; null when the cell is not attached to a Button.
    Button *button() const;

    void drawBezelWithFrame(QPainter &painter, const QRectF &frame) override;
    void drawInteriorWithFrame(QPainter &painter, const QRectF &frame) override;
    QSizeF cellSizeForBounds(const QRectF &bounds) const override;

    // Where image and title go inside a content rectangle; an element not shown is empty.
    struct ContentLayout {
        QRectF image;
        QRectF title;
    };
    ContentLayout layoutContent(const QRectF &content) const;
    // The rectangle inside the bezel that holds image and title.
    virtual QRectF contentRectForBounds(const QRectF &frame) const;

    // The colour of the title and of template images in the button's current state.
    virtual QColor textColour() const;
    // Draws the title with the button's alignment and line-break mode.
    virtual void drawTitle(QPainter &painter, const StyledText &title, const QRectF &rect) const;
    // The title's size on one line.
    QSizeF titleSize() const;

protected:
    QFont titleFont(const StyledText &title) const;
    void initStyleOption(QStyleOptionButton &option, const QRectF &frame) const;
    bool drawsIndicator() const;
    QSizeF indicatorSize() const;

private:
    void drawDisclosureTriangle(QPainter &painter, const QRectF &frame) const;
};

}  // namespace platform::controls
