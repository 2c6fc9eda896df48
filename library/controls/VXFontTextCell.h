#pragma once

#include "platform/appkit/AttributedString.h"
#include "platform/controls/TextFieldCell.h"

// A text field cell that draws styled text with each run in its own font, so that a list of
// fonts shows each name in its own face. The text sits 10 points in from the left, centred
// vertically, in the cell's text colour, and ends in "…" at most 8 points short of the right
// edge. Without styled text it shows the field's plain text in the field's font.
class VXFontTextCell : public platform::controls::TextFieldCell {
    Q_OBJECT
public:
    static constexpr double leftInset = 10;
    static constexpr double rightInset = 8;

    explicit VXFontTextCell(QObject *parent = nullptr);

    platform::appkit::AttributedString attributedStringValue() const;
    void setAttributedStringValue(const platform::appkit::AttributedString &text);

    // Where drawInteriorWithFrame puts the text in a frame.
    QRectF sampleRectForFrame(const QRectF &frame) const;
    void drawInteriorWithFrame(QPainter &painter, const QRectF &frame) override;

private:
    // The text as drawn: the cell's text colour on every run, the last line truncated.
    platform::appkit::AttributedString sample() const;

    std::optional<platform::appkit::AttributedString> m_text;
};
