#pragma once

#include "Tessarine/controls/VXColorButtonLayout.h"
#include "Tessarine/controls/VXPaletteControl.h"

#include "Tessarine/foundation/ImageDrawing.h"

#include "platform/appkit/Image.h"
#include "platform/controls/Button.h"

#include <QMenu>
#include <QPointer>

namespace Tessarine {

// The framework's push button in palette colours: a stretchable two-layer face (background and
// face image, drawn as templates) that changes image and colour when inverted, pressed or
// disabled; an image beside, above, below or behind the title; an optional action menu that pops
// up in place of the action; and an optional face shown only while the pointer is over it. A
// default button (key equivalent Return) always draws inverted.
class VXColorButton : public VXPaletteControl<platform::controls::Button> {
    Q_OBJECT
    Q_PROPERTY(bool isInverted READ isInverted WRITE setInverted)
    Q_PROPERTY(QSizeF gutter READ gutter WRITE setGutter)
    Q_PROPERTY(QSizeF padding READ padding WRITE setPadding)
    Q_PROPERTY(QFont titleFont READ titleFont WRITE setTitleFont)
    Q_PROPERTY(bool isLocalized READ isLocalized WRITE setLocalized)
    Q_PROPERTY(bool borderedOnHover READ borderedOnHover WRITE setBorderedOnHover)
    // Interface files replace the images by name.
    Q_PROPERTY(QString backgroundImageName READ backgroundImageName WRITE setBackgroundImageNamed)
    Q_PROPERTY(QString normalImageName READ normalImageName WRITE setNormalImageNamed)
    Q_PROPERTY(QString invertedNormalImageName READ invertedNormalImageName WRITE setInvertedNormalImageNamed)
    Q_PROPERTY(QString popUpSymbolName READ popUpSymbolName WRITE setPopUpSymbolNamed)
public:
    explicit VXColorButton(QWidget *parent = nullptr);

    platform::appkit::Image backgroundImage() const { return m_backgroundImage; }
    void setBackgroundImage(const platform::appkit::Image &image) { m_backgroundImage = image; }
    platform::appkit::Image normalImage() const { return m_normalImage; }
    void setNormalImage(const platform::appkit::Image &image) { m_normalImage = image; }
    platform::appkit::Image invertedNormalImage() const { return m_invertedNormalImage; }
    void setInvertedNormalImage(const platform::appkit::Image &image) { m_invertedNormalImage = image; }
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
    QString invertedNormalImageName() const { return m_invertedNormalImageName; }
    void setInvertedNormalImageNamed(const QString &name)
    {
        m_invertedNormalImageName = name;
        m_invertedNormalImage = imageOrEmpty(name);
    }
    QString popUpSymbolName() const { return m_popUpSymbolName; }
    void setPopUpSymbolNamed(const QString &name)
    {
        m_popUpSymbolName = name;
        m_popUpSymbol = imageOrEmpty(name);
    }

    bool isInverted() const { return m_inverted; }
    void setInverted(bool inverted) { m_inverted = inverted; }
    // Inverted, or the default button.
    bool isEffectivelyInverted() const { return m_inverted || isDefaultButton(); }
    QMenu *actionMenu() const { return m_actionMenu; }
    void setActionMenu(QMenu *menu) { m_actionMenu = menu; }
    QSizeF gutter() const { return m_gutter; }
    void setGutter(const QSizeF &gutter) { m_gutter = gutter; }
    QSizeF padding() const { return m_padding; }
    void setPadding(const QSizeF &padding) { m_padding = padding; }
    QFont titleFont() const { return VXControlFrame::titleFont(m_titleFont, controlSize()); }
    void setTitleFont(const QFont &font);
    bool isLocalized() const { return m_localized; }
    void setLocalized(bool localized) { m_localized = localized; }
    bool borderedOnHover() const { return m_borderedOnHover; }
    void setBorderedOnHover(bool bordered);
    bool isMouseInside() const { return m_mouseInside; }

    // The colour of title and tinted images in the current state.
    QColor textColor() const;
    // The title with the state's colour and the title font (an assigned one stays as it is).
    platform::controls::StyledText attributedTitle() const;
    void setAttributedTitle(const std::optional<platform::controls::StyledText> &title) { m_attributedTitle = title; }
    // Image and title rectangles in widget coordinates (y downwards).
    VXColorButtonLayout::Result contentLayout() const;

    // The background image over the bounds: the shape the keyboard focus ring goes around.
    void drawFocusRingMask(QPainter &painter) const;
    QSizeF intrinsicContentSize() const override;
    bool sendAction() override;
    void awakeFromNib() override;
    void updateTrackingAreas() override;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseEntered(const platform::appkit::Event &event) override;
    void mouseExited(const platform::appkit::Event &event) override;

private:
    VXColorButtonLayout layoutModel() const;
    // The image shown beside the title (the pop-up symbol while there is an action menu) and
    // whether it is tinted.
    std::pair<QImage, bool> shownImage() const;

    platform::appkit::Image m_backgroundImage;
    QString m_backgroundImageName;
    platform::appkit::Image m_normalImage;
    QString m_normalImageName;
    platform::appkit::Image m_invertedNormalImage;
    QString m_invertedNormalImageName;
    platform::appkit::Image m_popUpSymbol;
    QString m_popUpSymbolName;
    bool m_inverted = false;
    QPointer<QMenu> m_actionMenu;
    QSizeF m_gutter{8, 4};
    QSizeF m_padding{10, 3};
    std::optional<QFont> m_titleFont;
    bool m_localized = false;
    std::optional<platform::controls::StyledText> m_attributedTitle;
    bool m_borderedOnHover = false;
    bool m_mouseInside = false;
};

}  // namespace Tessarine
