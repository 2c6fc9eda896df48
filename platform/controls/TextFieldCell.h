#pragma once

#include "platform/controls/Cell.h"

#include <QColor>

namespace platform::controls {

class TextField;

// Draws a TextField: the bezel of an editable field through QStyle, the background when asked,
// and the text (or the placeholder) in the text colour, wrapped or cut at the end of one line.
// While the field is being edited its editor shows the text instead.
class TextFieldCell : public Cell {
    Q_OBJECT
    Q_PROPERTY(bool drawsBackground READ drawsBackground WRITE setDrawsBackground)
    Q_PROPERTY(QColor backgroundColor READ backgroundColour WRITE setBackgroundColour)
    Q_PROPERTY(QColor textColor READ textColour WRITE setTextColour)
    Q_PROPERTY(bool wraps READ wraps WRITE setWraps)
public:
    // Space between the bezel and the text.
    static constexpr double textInset = 3;

    explicit TextFieldCell(QObject *parent = nullptr);

    TextField *textField() const;

    bool drawsBackground() const { return m_drawsBackground; }
    void setDrawsBackground(bool draws);
    // Invalid means the palette's base colour.
    QColor backgroundColour() const { return m_backgroundColour; }
    void setBackgroundColour(const QColor &colour);
    // Invalid means the palette's text colour.
    QColor textColour() const { return m_textColour; }
    void setTextColour(const QColor &colour);
    // The colour used now, after the palette and the enabled state.
    QColor effectiveTextColour() const;
    bool wraps() const { return m_wraps; }
    void setWraps(bool wraps);

    void drawBezelWithFrame(QPainter &painter, const QRectF &frame) override;
    void drawInteriorWithFrame(QPainter &painter, const QRectF &frame) override;
    QSizeF cellSizeForBounds(const QRectF &bounds) const override;
    // Where the text goes inside the bezel.
    virtual QRectF textRectForBounds(const QRectF &frame) const;

private:
    void changed();

    bool m_drawsBackground = false;
    QColor m_backgroundColour;
    QColor m_textColour;
    bool m_wraps = false;
};

}  // namespace platform::controls
