#pragma once

#include "platform/controls/TextFieldCell.h"

#include <QFont>
#include <QPointer>

namespace platform::controls {
class TextField;
}

// A text field cell whose font is kept at the largest size at which the whole text fits the
// control, on both axes: the font is fitted again on drawing when the text, the font or the
// control's size changed since the last fit, and when the text is edited. The fitted font is
// given to the control, and the face of the font set here is kept.
class VXFittedTextCell : public platform::controls::TextFieldCell {
    Q_OBJECT
public:
    explicit VXFittedTextCell(QObject *parent = nullptr);

    // The face to fit; the system font at 12 points until one is set. Setting it counts as a
    // change and fits it at once when the control is known.
    QFont font() const;
    void setFont(const QFont &font);
    // Fits `font`'s face to the control; false when nothing needed fitting (no text, no control
    // yet, a fit under way, or nothing changed since the last one).
    bool adaptToFont(const QFont &font);
    void textDidChange();

    void drawWithFrame(QPainter &painter, const QRectF &frame) override;

private:
    platform::controls::TextField *fittedField() const;

    QPointer<platform::controls::TextField> m_controlView;
    QFont m_font;
    bool m_hasFont = false;
    bool m_isAdapting = false;
    bool m_textChange = false;
    bool m_fontChange = false;
    QSizeF m_lastSize;
};
