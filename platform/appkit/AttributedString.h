#pragma once

#include "platform/appkit/TextAttributes.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

class QPainter;
class QTextLayout;

namespace platform::appkit {

// Text whose characters carry attributes in runs (font, colour, shadow, paragraph alignment,
// line-break mode, strikethrough), measured and drawn through QTextLayout. Positions are UTF-16
// positions of the string. Lengths are in the painter's units: a font's pixel size is its size.
// "\n" breaks lines; a line break at the very end adds no line.
class AttributedString {
public:
    struct Run {
        int start = 0;
        int length = 0;
        TextAttributes attributes;
        bool operator==(const Run &other) const = default;
    };
    // Metrics of one laid-out line.
    struct Line {
        int start = 0;
        int length = 0;
        double width = 0;  // natural width of its text
        double ascent = 0;
        double descent = 0;
        double leading = 0;
    };

    AttributedString() = default;
    explicit AttributedString(const QString &text, const TextAttributes &attributes = {});

    const QString &string() const { return m_text; }
    int length() const { return static_cast<int>(m_text.size()); }
    bool isEmpty() const { return m_text.isEmpty(); }
    // Runs cover the text without gaps; neighbours always differ.
    const std::vector<Run> &runs() const { return m_runs; }
    // The attributes at a position (the last character's past the end; defaults when empty).
    TextAttributes attributesAt(int position) const;

    // Ranges are clamped to the text.
    void setAttributes(const TextAttributes &attributes, int start, int length);
    // The new text takes the attributes of the first replaced character (or of the one before).
    void replaceCharacters(int start, int length, const QString &text);
    void append(const AttributedString &other);
    AttributedString substring(int start, int length) const;

    // The lines the text breaks into at that width (no limit on height).
    std::vector<Line> lines(double width) const;
    // The rectangle the laid-out lines use in a box of that size: the widest line's width and the
    // height of the lines that fit (at least the first). Zero for an empty text.
    QSizeF sizeForWidth(double width, double height) const;
    // The size on one line per paragraph.
    QSizeF size() const;
    // Draws the lines that fit in the rectangle, aligned in its width, shadows under the text;
    // the last line that fits ends in "…" where the line-break mode truncates.
    void draw(QPainter &painter, const QRectF &rect) const;
    // The text shortened from the end until it fits the width on one line, ending in "…"; the
    // text itself when it fits. Only "…" is left when nothing else fits.
    AttributedString truncatedToWidth(double width) const;

    bool operator==(const AttributedString &other) const = default;

private:
    void normalise();
    // Gives the range the attributes, and, with a text, replaces its characters by it.
    void replaceRange(int start, int count, const QString *text, const TextAttributes &attributes);
    // With a shadow, only the characters casting it are drawn, in its colour.
    void layOut(QTextLayout &layout, double width, bool oneLinePerParagraph,
                const std::optional<TextShadow> &onlyShadow = std::nullopt) const;

    QString m_text;
    std::vector<Run> m_runs;
};

}  // namespace platform::appkit
