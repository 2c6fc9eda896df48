#pragma once

#include "Tessarine/foundation/PaletteUser.h"
#include "Tessarine/foundation/PathsAndBlendModes.h"

#include "platform/appkit/Image.h"
#include "platform/appkit/View.h"
#include "platform/controls/Button.h"
#include "platform/foundation/Color.h"

#include <QPointer>

#include <optional>

namespace Tessarine {

// An image drawn as a shape in one colour: its own colour when set, else the palette's accent,
// so that icons follow the light, dark or custom-accent look. Scaling and alignment place the
// image as an image view does; its cap insets stretch it.
class VXColorImageView : public platform::appkit::View, public PaletteUser {
    Q_OBJECT
    Q_PROPERTY(uint colorCompositionRaw READ colorCompositionRaw WRITE setColorCompositionRaw)
    Q_PROPERTY(bool useSecondaryAccent READ useSecondaryAccent WRITE setUseSecondaryAccent)
public:
    using ImageScaling = platform::controls::Button::ImageScaling;

    explicit VXColorImageView(QWidget *parent = nullptr);

    const platform::appkit::Image &image() const { return m_image; }
    void setImage(const platform::appkit::Image &image);
    ImageScaling imageScaling() const { return m_imageScaling; }
    void setImageScaling(ImageScaling scaling);
    Qt::Alignment imageAlignment() const { return m_imageAlignment; }
    void setImageAlignment(Qt::Alignment alignment);

    const std::optional<platform::foundation::Color> &color() const { return m_color; }
    void setColor(const std::optional<platform::foundation::Color> &color);
    const std::optional<CompositingOperation> &colorComposition() const { return m_colorComposition; }
    void setColorComposition(const std::optional<CompositingOperation> &operation);
    // For interface files: the operation's raw value, source over (2) when none is set.
    uint colorCompositionRaw() const;
    void setColorCompositionRaw(uint raw);
    bool useSecondaryAccent() const { return m_useSecondaryAccent; }
    void setUseSecondaryAccent(bool use) { m_useSecondaryAccent = use; }

    QVXPalette *palette() const override { return m_palette; }
    void setPalette(QVXPalette *palette);

    // The colour the image is painted in.
    platform::foundation::Color tintColor() const;
    // The tint of a view or layer: its colour, else the palette's secondary or main accent.
    static platform::foundation::Color tint(const std::optional<platform::foundation::Color> &color,
                                            const QVXPalette &palette, bool useSecondaryAccent);
    // Where the image is drawn, in view coordinates.
    QRectF imageRect() const;

    void awakeFromNib() override;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    platform::appkit::Image m_image;
    ImageScaling m_imageScaling = ImageScaling::ProportionallyDown;
    Qt::Alignment m_imageAlignment = Qt::AlignCenter;
    std::optional<platform::foundation::Color> m_color;
    std::optional<CompositingOperation> m_colorComposition;
    QPointer<QVXPalette> m_palette;
    bool m_useSecondaryAccent = false;
};

}  // namespace Tessarine
