/*
 * Free helpers for views, layers and constraints: they set a named shadow, measure a layer's
 * rotation, read a view's scale and aspect ratio, and duplicate a constraint. They hold no state
 * and do not call one another.
 */
#include "library/interface/ViewAndLayoutHelpers.h"

#include "library/resources/VXShadowCatalog.h"

#include "platform/animation/Layer.h"
#include "platform/appkit/View.h"
#include "platform/controls/LayoutConstraint.h"
#include "platform/imaging/QColorBridge.h"

#include <QGraphicsDropShadowEffect>
#include <QWidget>

#include <cmath>
#include <numbers>

using platform::controls::LayoutConstraint;

namespace QVXExtension {

void setShadowName(QWidget *view, const QString &name)
{
    if (!view)
        return;
    const VXShadowCatalog &catalog = VXShadowCatalog::sharedShadowCatalog();
    const auto shadow = catalog.shadowWithName(name);
    if (!shadow) {
        // An unknown name removes whatever effect the view had but leaves its text colour alone.
        view->setGraphicsEffect(nullptr);
        return;
    }
    auto *effect = new QGraphicsDropShadowEffect;
    effect->setColor(shadow->color);
    effect->setOffset(shadow->offset.width(), shadow->offset.height());
    effect->setBlurRadius(shadow->blurRadius);
    // The view takes ownership of the effect and deletes the one it had before.
    view->setGraphicsEffect(effect);
    // Tested first because setProperty() would otherwise add a dynamic property of that name.
    if (view->metaObject()->indexOfProperty("textColor") >= 0) {
        if (const auto textColor = catalog.textColorForShadowWithName(name))
            view->setProperty("textColor", platform::imaging::toQColor(*textColor));
    }
}

double globalLayerRotation(const platform::animation::Layer &layer)
{
    const platform::animation::Layer *root = &layer;
    while (root->superlayer())
        root = root->superlayer();
    const QPointF origin = layer.convertPointTo(QPointF(0, 0), root);
    const QPointF end = layer.convertPointTo(QPointF(100, 0), root);
    const double dx = end.x() - origin.x();
    // Layers run down the screen; the angle is measured with y up.
    const double dy = origin.y() - end.y();
    const double distance = std::hypot(dx, dy);
    // The lower bound of 1 avoids dividing by zero, and the clamp keeps rounding from pushing
    // acos() out of its domain.
    const double angle = std::acos(std::clamp(dx / std::max(distance, 1.0), -1.0, 1.0));
    // acos() gives 0 to 180 degrees only, so dy supplies the sign: dx 86.6 with dy 50 gives 30,
    // with dy -50 it gives -30.
    return (dy < 0 ? -angle : angle) * 180.0 / std::numbers::pi;
}

double contentsScale(const platform::appkit::View &view)
{
    return view.layer().contentsScale();
}

double ratio(const QWidget *view)
{
    // A constraint tying the view's own sides wins over its present size: width = 1.5 height gives
    // 1.5, height = 0.5 width gives 2.
    for (const LayoutConstraint *constraint : LayoutConstraint::constraints(view)) {
        if (constraint->firstItem() != view || constraint->secondItem() != view || constraint->multiplier() == 0)
            continue;
        using Attribute = LayoutConstraint::Attribute;
        if (constraint->firstAttribute() == Attribute::Width && constraint->secondAttribute() == Attribute::Height)
            return constraint->multiplier();
        if (constraint->firstAttribute() == Attribute::Height && constraint->secondAttribute() == Attribute::Width)
            return 1.0 / constraint->multiplier();
    }
    // A view of no height counts as square.
    return view->height() == 0 ? 1.0 : double(view->width()) / view->height();
}

LayoutConstraint *copy(const LayoutConstraint &constraint)
{
    // Takes over just these seven values; anything else set on the original is not carried along.
    return LayoutConstraint::create(constraint.firstItem(), constraint.firstAttribute(), constraint.relation(),
                                    constraint.secondItem(), constraint.secondAttribute(), constraint.multiplier(),
                                    constraint.constant());
}

}  // namespace QVXExtension
