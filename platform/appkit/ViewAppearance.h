#pragma once

#include "platform/appkit/Appearance.h"

#include <optional>

class QWidget;

namespace platform::appkit {

// The light or dark look of a view or window. A widget may carry a look of its own; one that
// does not inherits its parent's, up to the window, and a window without one takes the
// desktop's. Giving a widget a look also gives it the Qt palette of that look, so Qt's own
// widgets inside it follow; clearing the look gives the inherited palette back.
class ViewAppearance {
public:
    // The widget's own look, none when it inherits.
    static std::optional<Appearance::Kind> own(const QWidget &widget);
    // Sets the widget's own look, or clears it with none.
    static void set(QWidget &widget, std::optional<Appearance::Kind> kind);
    // The look the widget is drawn in: its own, else the nearest ancestor's, else the desktop's.
    static Appearance::Kind effective(const QWidget &widget);
};

}  // namespace platform::appkit
