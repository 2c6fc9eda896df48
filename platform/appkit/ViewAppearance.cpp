#include "platform/appkit/ViewAppearance.h"

#include "platform/appkit/SystemColors.h"

#include <QWidget>

namespace platform::appkit {

namespace {

// Kept as a dynamic property, so that any widget (ours or Qt's) can carry a look.
constexpr const char *appearanceProperty = "quorvantaAppearance";

}  // namespace

std::optional<Appearance::Kind> ViewAppearance::own(const QWidget &widget)
{
    const QVariant value = widget.property(appearanceProperty);
    if (!value.isValid())
        return std::nullopt;
    return value.toBool() ? Appearance::Kind::dark : Appearance::Kind::light;
}

void ViewAppearance::set(QWidget &widget, std::optional<Appearance::Kind> kind)
{
    if (!kind) {
        if (!own(widget))
            return;
        widget.setProperty(appearanceProperty, QVariant());
        // An empty palette resolves nothing, so the widget takes its parent's again.
        widget.setPalette(QPalette());
        return;
    }
    widget.setProperty(appearanceProperty, *kind == Appearance::Kind::dark);
    widget.setPalette(SystemColors::palette(*kind));
}

Appearance::Kind ViewAppearance::effective(const QWidget &widget)
{
    for (const QWidget *level = &widget; level; level = level->parentWidget()) {
        if (const std::optional<Appearance::Kind> kind = own(*level))
            return *kind;
    }
    return Appearance::shared().kind();
}

}  // namespace platform::appkit
