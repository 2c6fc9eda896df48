#pragma once

#include "platform/foundation/Color.h"

#include <QList>
#include <QMetaType>

namespace platform::foundation {

// One stop of a gradient: its location (0 to 1 along the gradient) and its colour, both kept
// exactly, so that a gradient read from text is written back unchanged.
struct GradientStop {
    double location = 0;
    Color color;

    friend bool operator==(const GradientStop &, const GradientStop &) = default;
};

using GradientStops = QList<GradientStop>;

}  // namespace platform::foundation

Q_DECLARE_METATYPE(platform::foundation::GradientStops)
