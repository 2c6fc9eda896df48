#pragma once

#include "library/controls/VXButtonImage.h"
#include "library/interface/VXCursorHovering.h"
#include "platform/appkit/AttributedString.h"
#include "platform/appkit/Control.h"
#include "platform/appkit/TextShadow.h"

#include <QFont>
#include <QVariantMap>

#include <array>
#include <memory>
#include <optional>

namespace platform::foundation {
class Timer;
}

// The button of the application's own look. It draws its background from three stretchable
// parts (left cap, middle, right cap), a symbol over it and a title with a named text shadow,
// each in four visual states and two sets (off and on). Images and per-state text styles come
// from a "<name>.button" folder of the main bundle, else from bundle images named after the
// name, else there are none and only the title is drawn. It runs its own state machine, sends
// its action itself, shows the shared tool tip after a delay, pushes the pointing-hand cursor and
// its hint while hovered, reloads its images ("-Dark" files) when the look turns dark or light
// and tells its target "button:hovered:" when hovering starts or stops.
class VXButton : public platform::appkit::Control, public VXCursorHovering {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(QString symbolName READ symbolName WRITE setSymbolName)
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QString subTitle READ subTitle WRITE setSubTitle)
    Q_PROPERTY(QString hint READ hint WRITE setHint)
    Q_PROPERTY(QString toolTip READ toolTip WRITE setToolTip)
    Q_PROPERTY(QString disabledToolTip READ disabledToolTip WRITE setDisabledToolTip)
    Q_PROPERTY(QString textShadowName READ textShadowName WRITE setTextShadowName)
    Q_PROPERTY(QString textColorName WRITE setTextColorName READ textColorName)
    Q_PROPERTY(bool noScaling READ noScaling WRITE setNoScaling)
    Q_PROPERTY(bool disableTracking READ disableTracking WRITE setDisableTracking)
    Q_PROPERTY(bool isSwitchButton READ isSwitchButton WRITE setIsSwitchButton)
    Q_PROPERTY(bool stateIndependent READ stateIndependent WRITE setStateIndependent)
    Q_PROPERTY(int state READ state WRITE setState)
public:
    enum VisualState { disabledState = 0, normalState = 1, hoverState = 2, downState = 3 };
    // Requests only, never stored.
    static constexpr int clickReleasedRequest = 6;
    static constexpr int clickInCodeRequest = 7;
    enum PlatformState { mixedState = -1, offState = 0, onState = 1 };
    // Where the symbol goes: left of the title, below it, or overlapping it (centred).
    enum class ImagePosition { imageLeft, imageBelow, imageOverlaps };
    enum class ImageAlignment { left = 0, centre = 1, right = 2 };

    explicit VXButton(QWidget *parent = nullptr);
    ~VXButton() override;
    static void registerInterfaceClass();

    QString name() const { return m_name; }
    virtual void setName(const QString &name);
    QString symbolName() const { return m_symbolName; }
    void setSymbolName(const QString &symbolName);
    // A whole button folder, or only its "Symbol-" files; subclasses pass folders of their own.
    void loadButtonInDirectory(const QString &folder);
    void loadSymbolsInDirectory(const QString &folder);

    // Titles are looked up in the "Controls" table.
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString subTitle() const { return m_subTitle; }
    void setSubTitle(const QString &subTitle);
    double subTitleFactor() const { return m_subTitleFactor; }
    void setSubTitleFactor(double factor);

    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    void setTextColorName(const QString &description);
    QString textColorName() const { return {}; }
    std::optional<platform::appkit::TextShadow> textShadow() const { return m_textShadow; }
    void setTextShadow(const std::optional<platform::appkit::TextShadow> &shadow) { m_textShadow = shadow; }
    QString textShadowName() const { return m_shadowNames[normalState]; }
    void setTextShadowName(const QString &name);
    QFont titleFont() const { return m_font; }
    void setTitleFont(const QFont &font);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);

    // The platform image drawn beside the symbol, placed by `imageAlignment`.
    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    ImagePosition imagePosition() const { return m_imagePosition; }
    void setImagePosition(ImagePosition position);
    ImageAlignment imageAlignment() const { return m_imageAlignment; }
    void setImageAlignment(ImageAlignment alignment) { m_imageAlignment = alignment; }

    bool noScaling() const { return m_noScaling; }
    void setNoScaling(bool noScaling);
    bool disableTracking() const { return m_disableTracking; }
    void setDisableTracking(bool disable) { m_disableTracking = disable; }
    bool isRemoteControlled() const override { return m_remoteControlled; }
    void setIsRemoteControlled(bool remote) override;
    bool allowsExpansionToolTips() const { return !m_remoteControlled; }

    bool isSwitchButton() const { return m_switchButton; }
    void setIsSwitchButton(bool isSwitch) { m_switchButton = isSwitch; }
    bool stateIndependent() const { return m_stateIndependent; }
    void setStateIndependent(bool independent);

    QString hint() const { return m_hint; }
    void setHint(const QString &hint) { m_hint = hint; }
    QString toolTip() const { return m_toolTip; }
    void setToolTip(const QString &toolTip);
    QString disabledToolTip() const { return m_disabledToolTip; }
    void setDisabledToolTip(const QString &toolTip);

    QString appearanceExtension() const { return m_appearanceExtension; }
    void setAppearanceExtension(const QString &extension);

    double textMargin() const { return m_textMargin; }
    void setTextMargin(double margin) { m_textMargin = margin; }
    double textOffsetY() const { return m_textOffsetY; }
    // Top, bottom, left, right.
    std::array<double, 4> padding() const { return m_padding; }
    void setPadding(const std::array<double, 4> &padding) { m_padding = padding; }

    // On/off/mixed; the on images serve every state but off.
    int state() const { return m_state; }
    void setState(int state);
    int buttonState() const { return m_buttonState; }
    // The state machine: 0 to 3 are visual states, 6 a click released inside, 7 a click in code.
    virtual void setButtonState(int request);
    // A click made in code: shows the down images for 0.1 s and sends the action.
    bool sendAction() override;
    bool isHovered() const { return m_hovered; }

    const QVariantMap &buttonInfo() const { return m_buttonInfo; }
    bool hasDisabledDescription() const;
    const VXOptionalImageSet &midImages(bool on) const { return on ? m_midOn : m_midOff; }
    const VXOptionalImageSet &leftImages(bool on) const { return on ? m_leftOn : m_leftOff; }
    const VXOptionalImageSet &rightImages(bool on) const { return on ? m_rightOn : m_rightOff; }
    const VXOptionalImageSet &symbolImages(bool on) const { return on ? m_symbolOn : m_symbolOff; }
    // The composed background of a slot (visual state, plus 4 when not off); null when not built.
    QImage cachedButtonImage(int slot) const { return m_cachedButtonImage[slot]; }
    bool hasTrackingArea() const;
    bool hasPendingToolTip() const { return m_insideTimer != nullptr; }

    // The title with the current shadow, font, alignment and colour (dimmed when disabled
    // without a disabled style).
    platform::appkit::AttributedString stringWithFieldAttributes() const;
    platform::appkit::AttributedString subTitleWithFieldAttributes() const;
    // Where the platform image goes inside a rectangle (y up, padded).
    QRectF imageRectIn(const QRectF &rect) const;
    QSizeF intrinsicContentSize() const override;
    QString description() const;
    // Titles from interface files are localised once the file is loaded.
    void awakeFromNib() override { setTitle(m_title); }

    void mouseEntered(const platform::appkit::Event &event) override;
    void mouseExited(const platform::appkit::Event &event) override;
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseDragged(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;
    void mouseMoved(const platform::appkit::Event &) override {}
    // Space presses the button that has the keyboard, as a click does.
    void keyDown(const platform::appkit::Event &event, QKeyEvent *qtEvent) override;
    void updateTrackingAreas() override;

    // Drops the eight composed backgrounds.
    void forgetCachedImages();

protected:
    // Reloads after a name or appearance change; subclasses load from folders of their own.
    virtual void updateButton();
    void updateButtonState();
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    // The right padding that drawing uses; the pop-up button widens it for its arrow.
    std::array<double, 4> m_padding{0, 0, 0, 0};
    bool m_hovered = false;

private:
    VXOptionalImageSet imagesForPath(const QString &prefix) const;
    VXOptionalImageSet imagesForName(const QString &stem) const;
    static VXButtonImageSet swapped(const VXButtonImageSet &set);
    void scheduleTrackingUpdate();
    void setInsideTimer(std::shared_ptr<platform::foundation::Timer> timer);
    void showToolTipTimed();
    void leaveWindow();
    QPointF pointerInView() const;
    void applyStyle(const QVariantMap &style);
    void viewDidChangeEffectiveAppearance();

    QString m_name = QStringLiteral("NoImagesName");
    QString m_symbolName;
    int m_buttonState = normalState;
    int m_state = offState;
    QVariantMap m_buttonInfo;
    VXOptionalImageSet m_midOff, m_leftOff, m_rightOff, m_midOn, m_leftOn, m_rightOn, m_symbolOff, m_symbolOn;
    QColor m_textColor = Qt::black;
    std::optional<platform::appkit::TextShadow> m_textShadow;
    std::array<QString, 4> m_shadowNames;
    QFont m_font;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
    QImage m_image;
    ImagePosition m_imagePosition = ImagePosition::imageOverlaps;
    ImageAlignment m_imageAlignment = ImageAlignment::left;
    bool m_noScaling = false;
    bool m_disableTracking = false;
    bool m_remoteControlled = false;
    double m_textMargin = 0;
    double m_textOffsetY = 0;
    QString m_hint;
    QString m_title;
    QString m_toolTip;
    QString m_disabledToolTip;
    std::array<QImage, 8> m_cachedButtonImage;
    QSizeF m_cachedButtonSize;
    double m_cachedScaleFactor = 0;
    bool m_switchButton = false;
    bool m_stateIndependent = false;
    QString m_subTitle;
    double m_subTitleFactor = 0;
    QString m_appearanceExtension;
    std::shared_ptr<platform::foundation::Timer> m_insideTimer;
    std::shared_ptr<platform::foundation::Timer> m_trackingTimer;
    bool m_cursorPushed = false;
    QPointer<QWidget> m_cursorWindow;
};
