#pragma once

#include <QString>

class QWidget;

namespace platform::animation {
class Layer;
}
namespace platform::appkit {
class View;
}
namespace platform::controls {
class LayoutConstraint;
}

// View and layout conveniences.
namespace QVXExtension {

// Gives the view the shadow of the named style of the shadow catalogue (a name not in it
// removes the shadow) and, when the view has a "textColor" property, the style's text colour
// (black for a style without one; the colour is left for a name not in the catalogue).
void setShadowName(QWidget *view, const QString &name);
// The layer's rotation in degrees against its root layer, counter-clockwise on screen positive:
// the direction of its x axis seen from the root.
double globalLayerRotation(const platform::animation::Layer &layer);
// The contents scale of the view's layer, for layers made to match it.
double contentsScale(const platform::appkit::View &view);
// Width over height: the multiplier of the view's first width-to-height constraint on itself
// (its inverse for a height-to-width one), else the frame's, 1 for a view of no height.
double ratio(const QWidget *view);
// A new constraint like the given one, not active and of default priority.
platform::controls::LayoutConstraint *copy(const platform::controls::LayoutConstraint &constraint);

}  // namespace QVXExtension
