#pragma once

#include "Tessarine/foundation/PaletteUser.h"
#include "Tessarine/foundation/PathsAndBlendModes.h"

#include "platform/animation/Layer.h"
#include "platform/appkit/Image.h"
#include "platform/foundation/Color.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace Tessarine {

// A layer filling the shape of its image with one colour (its own, else the palette's accent),
// optionally with the image laid over the tint by a blend mode. Make it with create(), which
// also has it redrawn when its palette changes.
class QVXColorImageLayer : public platform::animation::Layer, public PaletteUser {
public:
    static std::shared_ptr<QVXColorImageLayer> create();
    QVXColorImageLayer() = default;
    // Presentation copies carry all five fields.
    QVXColorImageLayer(const QVXColorImageLayer &other) = default;

    const std::optional<platform::foundation::Color> &color() const { return m_color; }
    void setColor(const std::optional<platform::foundation::Color> &color);
    const std::optional<CompositingOperation> &colorComposition() const { return m_colorComposition; }
    void setColorComposition(const std::optional<CompositingOperation> &operation);
    QVXPalette *palette() const override { return m_palette; }
    // Redrawn with the new palette, and from now on when it changes.
    void setPalette(QVXPalette *palette);
    bool useSecondaryAccent() const { return m_useSecondaryAccent; }
    void setUseSecondaryAccent(bool use) { m_useSecondaryAccent = use; }
    const platform::appkit::Image &image() const { return m_image; }
    void setImage(const platform::appkit::Image &image);

    platform::foundation::Color tintColor() const;
    void drawInContext(QPainter &painter) override;

protected:
    std::shared_ptr<platform::animation::Layer> makePresentationCopy() const override;

private:
    std::weak_ptr<QVXColorImageLayer> m_self;
    std::optional<platform::foundation::Color> m_color;
    std::optional<CompositingOperation> m_colorComposition;
    QPointer<QVXPalette> m_palette;
    bool m_useSecondaryAccent = false;
    platform::appkit::Image m_image;
};

}  // namespace Tessarine
