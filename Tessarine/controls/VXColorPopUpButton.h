#pragma once

#include "Tessarine/controls/VXPaletteControl.h"

#include "Tessarine/foundation/ImageDrawing.h"

#include "platform/appkit/Image.h"
#include "platform/controls/PopUpButton.h"

#include <QMarginsF>

namespace Tessarine {

// The pop-up button in palette colours: a stretchable two-layer face, the selected item's title at
// the left and an arrow symbol at the right end. Item titles are translated from the "Menu"
// tables, the tool tip from "Controls", and the selection survives the translation.
class VXColorPopUpButton : public VXPaletteControl<platform::controls::PopUpButton> {
    Q_OBJECT
    Q_PROPERTY(QColor color READ colorOrInvalid WRITE setColorValue)
    Q_PROPERTY(bool isInverted READ isInverted WRITE setInverted)
    Q_PROPERTY(double symbolPadding READ symbolPadding WRITE setSymbolPadding)
    Q_PROPERTY(QMarginsF padding READ padding WRITE setPadding)
    Q_PROPERTY(QFont titleFont READ titleFont WRITE setTitleFont)
    Q_PROPERTY(bool isLocalized READ isLocalized WRITE setLocalized)
    // Interface files replace the images by name.
    Q_PROPERTY(QString backgroundImageName READ backgroundImageName WRITE setBackgroundImageNamed)
    Q_PROPERTY(QString normalImageName READ normalImageName WRITE setNormalImageNamed)
    Q_PROPERTY(QString downImageName READ downImageName WRITE setDownImageNamed)
    Q_PROPERTY(QString popUpSymbolName READ popUpSymbolName WRITE setPopUpSymbolNamed)
public:
    explicit VXColorPopUpButton(QWidget *parent = nullptr);

    platform::appkit::Image backgroundImage() const { return m_backgroundImage; }
    void setBackgroundImage(const platform::appkit::Image &image) { m_backgroundImage = image; }
    platform::appkit::Image normalImage() const { return m_normalImage; }
    void setNormalImage(const platform::appkit::Image &image) { m_normalImage = image; }
    platform::appkit::Image downImage() const { return m_downImage; }
    void setDownImage(const platform::appkit::Image &image) { m_downImage = image; }
    platform::appkit::Image popUpSymbol() const { return m_popUpSymbol; }
    void setPopUpSymbol(const platform::appkit::Image &image) { m_popUpSymbol = image; }

    QString backgroundImageName() const { return m_backgroundImageName; }
    void setBackgroundImageNamed(const QString &name)
    {
        m_backgroundImageName = name;
        m_backgroundImage = imageOrEmpty(name);
    }
    QString normalImageName() const { return m_normalImageName; }
    void setNormalImageNamed(const QString &name)
    {
        m_normalImageName = name;
        m_normalImage = imageOrEmpty(name);
    }
    QString downImageName() const { return m_downImageName; }
    void setDownImageNamed(const QString &name)
    {
        m_downImageName = name;
        m_downImage = imageOrEmpty(name);
    }
    QString popUpSymbolName() const { return m_popUpSymbolName; }
    void setPopUpSymbolNamed(const QString &name)
    {
        m_popUpSymbolName = name;
        m_popUpSymbol = imageOrEmpty(name);
    }

    std::optional<QColor> color() const { return m_color; }
    void setColor(const std::optional<QColor> &color);
    bool isInverted() const { return m_inverted; }
    void setInverted(bool inverted);
    double symbolPadding() const { return m_symbolPadding; }
    void setSymbolPadding(double padding) { m_symbolPadding = padding; }
    // Left, top, right, bottom as QMarginsF holds them.
    QMarginsF padding() const { return m_padding; }
    void setPadding(const QMarginsF &padding) { m_padding = padding; }
    QFont titleFont() const { return m_titleFont; }
    void setTitleFont(const QFont &font);
    bool isLocalized() const { return m_localized; }
    void setLocalized(bool localized) { m_localized = localized; }

    QColor titleColor() const;
    // An assigned title is kept as it is; otherwise the title in the title colour and font. It
    // gives the natural size; drawing shows the selected item's title.
    platform::controls::StyledText attributedTitle() const;
    void setAttributedTitle(const std::optional<platform::controls::StyledText> &title) { m_attributedTitle = title; }
    // The background image over the bounds: the shape the keyboard focus ring goes around.
    void drawFocusRingMask(QPainter &painter) const;
    // The symbol's rectangle in widget coordinates.
    QRectF symbolRect() const;
    QSizeF intrinsicContentSize() const override;
    void awakeFromNib() override;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    QColor colorOrInvalid() const { return m_color.value_or(QColor()); }
    void setColorValue(const QColor &color) { setColor(color.isValid() ? std::optional(color) : std::nullopt); }
    void translateItems();

    platform::appkit::Image m_backgroundImage;
    QString m_backgroundImageName;
    platform::appkit::Image m_normalImage;
    QString m_normalImageName;
    platform::appkit::Image m_downImage;
    QString m_downImageName;
    platform::appkit::Image m_popUpSymbol;
    QString m_popUpSymbolName;
    std::optional<QColor> m_color;
    bool m_inverted = false;
    double m_symbolPadding = 4;
    QMarginsF m_padding{10, 3, 26, 3};
    QFont m_titleFont;
    bool m_localized = false;
    std::optional<platform::controls::StyledText> m_attributedTitle;
};

}  // namespace Tessarine
