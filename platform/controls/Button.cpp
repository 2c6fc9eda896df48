#include "platform/controls/Button.h"

#include "platform/controls/ButtonCell.h"

#include <QEvent>
#include <QKeyEvent>
#include <QShortcut>

namespace platform::controls {

Button::Button(QWidget *parent)
    : CellControl(parent)
{
    setFocusPolicy(Qt::TabFocus);
    setObjectValue(0);
    setCell(new ButtonCell);
}

Button::Button(const QString &title, QWidget *parent)
    : Button(parent)
{
    setTitle(title);
}

ButtonCell *Button::buttonCell() const
{
    return qobject_cast<ButtonCell *>(cell());
}

void Button::contentChanged()
{
    updateGeometry();
    setNeedsDisplay();
}

void Button::setTitle(const QString &title)
{
    m_title.text = title;
    contentChanged();
}

void Button::setStyledTitle(const StyledText &title)
{
    m_title = title;
    contentChanged();
}

void Button::setAlternateTitle(const QString &title)
{
    m_alternateTitle = title;
    contentChanged();
}

StyledText Button::displayedTitle() const
{
    if (state() == State::On && !m_alternateTitle.isEmpty()) {
        StyledText alternate = m_title;
        alternate.text = m_alternateTitle;
        return alternate;
    }
    return m_title;
}

void Button::setImage(const QImage &image)
{
    m_image = image;
    contentChanged();
}

void Button::setImageIsTemplate(bool isTemplate)
{
    m_imageIsTemplate = isTemplate;
    setNeedsDisplay();
}

void Button::setImagePosition(ImagePosition position)
{
    m_imagePosition = position;
    contentChanged();
}

Button::ImagePosition Button::resolvedImagePosition() const
{
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    switch (m_imagePosition) {
    case ImagePosition::Leading: return rightToLeft ? ImagePosition::Right : ImagePosition::Left;
    case ImagePosition::Trailing: return rightToLeft ? ImagePosition::Left : ImagePosition::Right;
    default: return m_imagePosition;
    }
}

void Button::setImageScaling(ImageScaling scaling)
{
    m_imageScaling = scaling;
    setNeedsDisplay();
}

void Button::setImageHugsTitle(bool hugs)
{
    m_imageHugsTitle = hugs;
    setNeedsDisplay();
}

void Button::setBordered(bool bordered)
{
    m_bordered = bordered;
    contentChanged();
}

void Button::setBezelStyle(BezelStyle style)
{
    m_bezelStyle = style;
    contentChanged();
}

void Button::setButtonType(ButtonType type)
{
    m_buttonType = type;
    contentChanged();
}

Button::State Button::state() const
{
    return State(qBound(-1, objectValue().toInt(), 1));
}

void Button::setState(State state)
{
    if (state == State::Mixed && !m_allowsMixedState)
        state = State::On;
    setObjectValue(int(state));
    if (state == State::On && m_buttonType == ButtonType::Radio)
        turnOffOtherRadios();
}

void Button::setKeyEquivalent(const QString &key)
{
    m_keyEquivalent = key;
    delete m_shortcut;
    delete m_enterShortcut;
    m_shortcut = m_enterShortcut = nullptr;
    if (key.isEmpty())
        return;
    const auto makeShortcut = [this](const QKeySequence &sequence) {
        auto *shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &Button::performClick);
        return shortcut;
    };
    if (isDefaultButton()) {
        m_shortcut = makeShortcut(QKeySequence(Qt::Key_Return));
        m_enterShortcut = makeShortcut(QKeySequence(Qt::Key_Enter));
    } else if (key == QLatin1String("\x1b")) {
        m_shortcut = makeShortcut(QKeySequence(Qt::Key_Escape));
    } else {
        m_shortcut = makeShortcut(QKeySequence::fromString(key, QKeySequence::PortableText));
    }
    setNeedsDisplay();
}

void Button::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    setNeedsDisplay();
}

void Button::setLineBreakMode(LineBreakMode mode)
{
    m_lineBreakMode = mode;
    contentChanged();
}

void Button::performClick()
{
    if (!isEnabled())
        return;
    advanceState();
    emit clicked();
    sendAction();
}

void Button::advanceState()
{
    switch (m_buttonType) {
    case ButtonType::MomentaryPushIn:
    case ButtonType::MomentaryChange:
        return;
    case ButtonType::Radio:
        setState(State::On);
        return;
    case ButtonType::PushOnPushOff:
    case ButtonType::Toggle:
    case ButtonType::Switch:
        // A mixed button goes on, so that one click always ends in a definite state.
        setState(state() == State::On ? State::Off : State::On);
        return;
    }
}

// Radio buttons side by side with the same action are one choice.
void Button::turnOffOtherRadios()
{
    if (!parentWidget())
        return;
    for (Button *sibling : parentWidget()->findChildren<Button *>(Qt::FindDirectChildrenOnly)) {
        if (sibling != this && sibling->buttonType() == ButtonType::Radio && sibling->action() == action())
            sibling->setObjectValue(int(State::Off));
    }
}

void Button::mouseDown(const appkit::Event &)
{
    if (isEnabled())
        setHighlighted(true);
}

void Button::mouseDragged(const appkit::Event &event)
{
    if (isEnabled())
        setHighlighted(bounds().contains(event.locationInView));
}

void Button::mouseUp(const appkit::Event &event)
{
    const bool inside = isHighlighted() && bounds().contains(event.locationInView);
    setHighlighted(false);
    if (inside)
        performClick();
}

void Button::keyDown(const appkit::Event &event, QKeyEvent *qtEvent)
{
    if (qtEvent->key() == Qt::Key_Space && qtEvent->modifiers() == Qt::NoModifier) {
        performClick();
        return;
    }
    CellControl::keyDown(event, qtEvent);
}

void Button::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange
        || event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::PaletteChange)
        contentChanged();
    CellControl::changeEvent(event);
}

}  // namespace platform::controls
