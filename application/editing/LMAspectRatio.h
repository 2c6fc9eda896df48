#pragma once

#include <QString>

#include <optional>

// The words and numbers of a holder's aspect-ratio controls: the ratio a pop-up title or a typed
// text stands for, the class-wide name of a ratio, the small fraction shown in the width and
// height fields and the descriptive label ("classical landscape", "square", "panoramic ...").
// Ratios compare in steps of 1/300, so 1.7778 and 16/9 are the same ratio.
class LMAspectRatio {
public:
    // "DIN ..." gives √2 with "landscape" among two or more words, else 1/√2; "3:2", "3x2" and
    // "1.5" give their quotient or number; a text without a number reads as 0.
    static double ratioFromText(const QString &text);
    // The untranslated name of the first class-wide ratio within 1/300 of the ratio.
    static std::optional<QString> nameForRatio(double ratio);
    // The width and height texts of the free-ratio fields: the first fraction with a denominator
    // up to 99 that gives the ratio, else the ratio itself over "1".
    struct Fraction {
        QString width, height;
    };
    static Fraction fractionForRatio(double ratio);
    // The localised label describing the ratio's orientation, with its name when it has one.
    static QString labelForRatio(double ratio);
    // Whether the ratio a title stands for is the given one, within 1/300.
    static bool titleMatchesRatio(const QString &title, double ratio);
};
