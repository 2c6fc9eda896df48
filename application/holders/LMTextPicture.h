#pragma once

#include "application/holders/LMTextholderModel.h"

#include <QFont>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <vector>

// How a text holder's text is drawn, from its model alone: the font it is drawn with, the size at
// which it fills a box and the bitmap of that box, so that a text holder's picture needs no view.
// The font size follows the box; a text the box's width squeezes to less than half its height
// is wrapped, with automatic adjustment, into the lines that let its letters be largest, and
// drawn in those lines at any size of the box. A font that is not installed is drawn with the
// system font. Main thread only.
class LMTextPicture {
public:
    // The font size at which the text fills a box, and whether it is wrapped into lines then:
    // the characters of each line, as they were laid out when the size was fitted.
    struct Fit {
        double fontSize = 0;
        bool wrapped = false;
        std::vector<int> lineLengths;
    };

    explicit LMTextPicture(const LMTextholderModel &text) : m_text(text) {}

    // Whether the font is installed, by family or through the font database's substitutes.
    static bool fontExists(const QString &name);
    // The font the text is drawn with at the point size: the stored one or the system font.
    QFont font(double pointSize) const;
    // The size of the text (a blank when empty) drawn with the font, unwrapped, or wrapped into
    // lines no wider than `wrapWidth` when that is given.
    QSizeF measured(const QFont &font, double wrapWidth = 0) const;
    Fit fit(QSizeF box) const;
    // The characters of each line of the text wrapped at `wrapWidth` with the font.
    std::vector<int> lineLengths(const QFont &font, double wrapWidth) const;
    // The text drawn into a bitmap of the size (taller when wrapped lines need it), or a null
    // image when there is nothing to draw. The lines the holder laid out are drawn as they are,
    // the box deciding only their size.
    QImage bitmap(QSizeF size) const;

private:
    // The font size at which the text in lines of the given lengths (as typed when none) fills the box.
    Fit fitOfLines(QSizeF box, const std::vector<int> &lengths) const;
    // The text wrapped into the lines of the fit, drawn with its font size into a bitmap of the
    // size (taller when the lines need it).
    QImage wrappedBitmap(const Fit &fitted, double width, double height) const;

    const LMTextholderModel &m_text;
};
