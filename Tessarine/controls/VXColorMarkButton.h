#pragma once

#include "Tessarine/controls/VXPaletteControl.h"

#include "platform/appkit/Image.h"
#include "platform/controls/Button.h"

#include <optional>

namespace Tessarine {

// The check box and the radio button, one design: a box image with a mark for the state drawn as
// palette-tinted templates at the left edge, the title a gutter to its right. A click anywhere,
// released anywhere, toggles the state like a check box and sends the action.
class VXColorMarkButton : public VXPaletteControl<platform::controls::Button> {
    Q_OBJECT
    Q_PROPERTY(double gutter READ gutter WRITE setGutter)
    Q_PROPERTY(QFont titleFont READ titleFont WRITE setTitleFont)
    Q_PROPERTY(bool isLocalized READ isLocalized WRITE setLocalized)
public:
    // A class's box image (its size fixes the drawn box) and its three marks, loaded once.
    struct Images {
        platform::appkit::Image background;
        platform::appkit::Image on;
        platform::appkit::Image off;
        platform::appkit::Image mixed;
    };

    double gutter() const { return m_gutter; }
    void setGutter(double gutter) { m_gutter = gutter; }
    QFont titleFont() const { return VXControlFrame::titleFont(m_titleFont, controlSize()); }
    void setTitleFont(const QFont &font);
    bool isLocalized() const { return m_localized; }
    void setLocalized(bool localized) { m_localized = localized; }
    // An assigned title is kept as it is; otherwise the title in controlText, or disabledControlUI
    // while disabled, in the title font.
    platform::controls::StyledText attributedTitle() const;
    void setAttributedTitle(const std::optional<platform::controls::StyledText> &title) { m_attributedTitle = title; }

    virtual const Images &images() const = 0;
    // The mark image of the current state: off, on, or mixed for every other state.
    const platform::appkit::Image &markImage() const;
    // The box at the left edge, centred vertically; small and mini control sizes take 2 and 4
    // points off its width, its height following in proportion.
    QRectF boxRect() const;

    // The background image in the box: the shape the keyboard focus ring goes around.
    void drawFocusRingMask(QPainter &painter) const;
    QSizeF intrinsicContentSize() const override;
    void awakeFromNib() override;

protected:
    explicit VXColorMarkButton(QWidget *parent);
    // Translation looks in the bundle of the concrete class.
    virtual QString translated(const QString &text) const = 0;

    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseUp(const platform::appkit::Event &event) override;

private:
    QSizeF titleSize(const platform::controls::StyledText &title) const;

    double m_gutter = 6;
    std::optional<QFont> m_titleFont;
    bool m_localized = false;
    std::optional<platform::controls::StyledText> m_attributedTitle;
};

}  // namespace Tessarine
