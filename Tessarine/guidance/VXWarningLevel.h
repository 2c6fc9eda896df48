#pragma once

#include <QColor>
#include <QString>

namespace Tessarine {

// One band of the warning list's level slider: the warnings above the band below it and at or
// below `level`.
struct VXWarningLevel {
    QString title;
    int messages = 0;
    QColor color;
    double level = 0;
};

}  // namespace Tessarine
