#pragma once

#include "platform/controls/CellControl.h"
#include "platform/controls/StyledText.h"

#include <QImage>

class QShortcut;

namespace platform::controls {

class ButtonCell;

// A push button, check box ("switch") or radio button. A press highlights it while the pointer
// stays inside; releasing inside changes the state by the button type and sends the action once.
// A key equivalent clicks it from anywhere in its window; "\r" (Return, or Enter) makes it the
// default button. The value is the state: 0 off, 1 on, -1 mixed. Drawing is its ButtonCell's.
class Button : public CellControl {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QString alternateTitle READ alternateTitle WRITE setAlternateTitle)
    Q_PROPERTY(platform::controls::Button::ImagePosition imagePosition READ imagePosition WRITE setImagePosition)
    Q_PROPERTY(platform::controls::Button::ImageScaling imageScaling READ imageScaling WRITE setImageScaling)
    Q_PROPERTY(bool imageHugsTitle READ imageHugsTitle WRITE setImageHugsTitle)
    Q_PROPERTY(bool imageIsTemplate READ imageIsTemplate WRITE setImageIsTemplate)
    Q_PROPERTY(bool bordered READ isBordered WRITE setBordered)
    Q_PROPERTY(platform::controls::Button::BezelStyle bezelStyle READ bezelStyle WRITE setBezelStyle)
    Q_PROPERTY(platform::controls::Button::ButtonType buttonType READ buttonType WRITE setButtonType)
    Q_PROPERTY(int state READ intState WRITE setIntState)
    Q_PROPERTY(bool allowsMixedState READ allowsMixedState WRITE setAllowsMixedState)
    Q_PROPERTY(QString keyEquivalent READ keyEquivalent WRITE setKeyEquivalent)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(platform::controls::Button::LineBreakMode lineBreakMode READ lineBreakMode WRITE setLineBreakMode)
public:
    enum class ImagePosition { NoImage, ImageOnly, Left, Right, Below, Above, Overlaps, Leading, Trailing };
    Q_ENUM(ImagePosition)
    enum class ImageScaling { ProportionallyDown, AxesIndependently, None, ProportionallyUpOrDown };
    Q_ENUM(ImageScaling)
    // Disclosure: a triangle pointing right while off and down while on, the title beside it.
    enum class BezelStyle { Rounded, RegularSquare, Help, Recessed, Inline, Disclosure };
    Q_ENUM(BezelStyle)
    enum class ButtonType { MomentaryPushIn, PushOnPushOff, Toggle, Switch, Radio, MomentaryChange };
    Q_ENUM(ButtonType)
    enum class State { Mixed = -1, Off = 0, On = 1 };
    Q_ENUM(State)
    enum class LineBreakMode { WordWrapping, CharWrapping, Clipping, TruncatingHead, TruncatingTail, TruncatingMiddle };
    Q_ENUM(LineBreakMode)

    explicit Button(QWidget *parent = nullptr);
    Button(const QString &title, QWidget *parent = nullptr);

    ButtonCell *buttonCell() const;

    virtual QString title() const { return m_title.text; }
    virtual void setTitle(const QString &title);
    StyledText styledTitle() const { return m_title; }
    void setStyledTitle(const StyledText &title);
    QString alternateTitle() const { return m_alternateTitle; }
    void setAlternateTitle(const QString &title);
    // The title shown now: the alternate title while on (when there is one), else the title.
    StyledText displayedTitle() const;

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    // A template image is drawn as a mask in the title's colour.
    bool imageIsTemplate() const { return m_imageIsTemplate; }
    void setImageIsTemplate(bool isTemplate);
    ImagePosition imagePosition() const { return m_imagePosition; }
    void setImagePosition(ImagePosition position);
    // Leading and trailing turned into left or right by the layout direction.
    ImagePosition resolvedImagePosition() const;
    ImageScaling imageScaling() const { return m_imageScaling; }
    void setImageScaling(ImageScaling scaling);
    bool imageHugsTitle() const { return m_imageHugsTitle; }
    void setImageHugsTitle(bool hugs);

    bool isBordered() const { return m_bordered; }
    void setBordered(bool bordered);
    BezelStyle bezelStyle() const { return m_bezelStyle; }
    void setBezelStyle(BezelStyle style);
    ButtonType buttonType() const { return m_buttonType; }
    void setButtonType(ButtonType type);

    State state() const;
    // Mixed is taken only when the button allows it; otherwise it counts as on.
    void setState(State state);
    int intState() const { return int(state()); }
    void setIntState(int state) { setState(State(qBound(-1, state, 1))); }
    bool allowsMixedState() const { return m_allowsMixedState; }
    void setAllowsMixedState(bool allows) { m_allowsMixedState = allows; }

    QString keyEquivalent() const { return m_keyEquivalent; }
    void setKeyEquivalent(const QString &key);
    bool isDefaultButton() const { return m_keyEquivalent == QLatin1String("\r"); }

    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    LineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);

    // As if the user clicked: the state moves on and the action is sent once. Nothing happens
    // while the button is disabled.
    void performClick();

signals:
    void clicked();

protected:
    void mouseDown(const appkit::Event &event) override;
    void mouseDragged(const appkit::Event &event) override;
    void mouseUp(const appkit::Event &event) override;
    void keyDown(const appkit::Event &event, QKeyEvent *qtEvent) override;

private:
    void contentChanged();
    void advanceState();
    void turnOffOtherRadios();

    StyledText m_title;
    QString m_alternateTitle;
    QImage m_image;
    bool m_imageIsTemplate = false;
    ImagePosition m_imagePosition = ImagePosition::NoImage;
    ImageScaling m_imageScaling = ImageScaling::ProportionallyDown;
    bool m_imageHugsTitle = false;
    bool m_bordered = true;
    BezelStyle m_bezelStyle = BezelStyle::Rounded;
    ButtonType m_buttonType = ButtonType::MomentaryPushIn;
    bool m_allowsMixedState = false;
    QString m_keyEquivalent;
    QShortcut *m_shortcut = nullptr;
    QShortcut *m_enterShortcut = nullptr;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
    LineBreakMode m_lineBreakMode = LineBreakMode::TruncatingTail;
};

}  // namespace platform::controls
