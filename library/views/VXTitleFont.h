#pragma once

#include <QFont>

// The face of box titles and grid item captions. The desktop face the interface was drawn with
// is not installed here, so one substitute of the same proportions serves everywhere it is
// asked for.
class VXTitleFont {
public:
    static QString familyName();
    static QFont font(double points);
};
