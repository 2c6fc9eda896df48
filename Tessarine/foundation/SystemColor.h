#pragma once

#include <QColor>
#include <QString>

class QWidget;

namespace Tessarine {

// The desktop's named colour ("quaternaryLabelColor", "gridColor", …) in the look the widget is
// drawn in.
QColor systemColor(const QWidget &widget, const QString &name);

}  // namespace Tessarine
