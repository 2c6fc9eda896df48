#pragma once

#include <QString>

namespace Tessarine {

// One step of a step slider: its place on the scale 0…1 and the label drawn in its circle.
struct VXStepInfo {
    double value = 0;
    QString name;
};

}  // namespace Tessarine
