/*
 * Draws a button from sets of four pictures and turns mouse, space bar and program clicks into
 * actions. updateButton finds the pictures, in a folder or by name, and drawRect composes them
 * with image, symbol and text. Two values choose what is shown: m_state is on or off,
 * m_buttonState is disabled, normal, hover or down. Events go through setButtonState, which keeps
 * cursor, hint, action and look in step and then has updateButtonState pick the text style.
 */
#include "library/controls/VXButton.h"

#include "library/interface/VXCursorStack.h"
#include "library/interface/VXHintController.h"
#include "library/interface/VXToolTipController.h"
#include "library/resources/LocalizedText.h"
#include "library/resources/VXColor.h"
#include "library/resources/VXShadowCatalog.h"
#include "platform/appkit/InterfaceLoader.h"
#include "platform/appkit/ResponderChain.h"
#include "platform/appkit/ViewAppearance.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Timer.h"
#include "platform/imaging/QColorBridge.h"

#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QPen>

#include <cmath>

using platform::appkit::AttributedString;
using platform::appkit::Event;
using platform::appkit::TextAttributes;
using platform::appkit::TrackingArea;
using platform::foundation::Bundle;
using platform::foundation::Timer;

namespace {

const QString buttonTrackingName = QStringLiteral("VXButton");
// Indexed by the visual state, as are styleKeys and the image sets, so their order must match the
// state constants and the order in which completedSet returns its pictures.
const std::array<QString, 4> stateWords = {QStringLiteral("Disabled"), QStringLiteral("Normal"),
                                           QStringLiteral("Hover"), QStringLiteral("Down")};
const std::array<QString, 4> styleKeys = {QStringLiteral("disabled"), QStringLiteral("normal"),
                                          QStringLiteral("hover"), QStringLiteral("down")};

// Colours made from RGB components; they are dimmed by halving their alpha.
bool isRGB(const QColor &colour)
{
    return colour.spec() == QColor::Rgb || colour.spec() == QColor::ExtendedRgb;
}

double roundHalfAway(double value)
{
    // Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    return std::round(value);
}

QVariant keyFor(const VXButton *button)
{
    // The button's own address identifies its entries in the cursor stack and the hint controller,
    // so whatever is pushed under it must be removed under it.
    return QVariant::fromValue(static_cast<QObject *>(const_cast<VXButton *>(button)));
}

// Core Text numbering: 0 left, 1 right, 2 centre, 3 justified.
Qt::Alignment alignmentFromTextAlignment(int value)
{
    switch (value) {
    case 1: return Qt::AlignRight;
    case 2: return Qt::AlignHCenter;
    case 3: return Qt::AlignJustify;
    default: return Qt::AlignLeft;
    }
}

std::optional<QString> imageNamed(const QString &name)
{
    const Bundle &bundle = Bundle::main();
    // A tiff wins over a png of the same name.
    for (const QString &type : {QStringLiteral("tiff"), QStringLiteral("png")}) {
        if (auto path = bundle.pathForResource(name, type))
            return path;
    }
    return std::nullopt;
}

// Missing disabled and down images are the normal one; a missing hover image is composed.
VXButtonImageSet completedSet(const std::shared_ptr<VXButtonImage> &normal, std::shared_ptr<VXButtonImage> disabled,
                              std::shared_ptr<VXButtonImage> hover, std::shared_ptr<VXButtonImage> down)
{
    // Filled in before hover, because the composed hover image is made from normal and down.
    if (!down)
        down = normal;
    if (!hover)
        hover = VXButtonImage::hoverImageForImage(normal, down);
    return {disabled ? disabled : normal, normal, hover, down};
}

}  // namespace

VXButton::VXButton(QWidget *parent)
    : Control(parent)
{
    // Hovering is followed through the tracking area and setButtonState, so Qt's own repaint on
    // enter and leave isn't needed.
    setAttribute(Qt::WA_Hover, false);
    setMouseTracking(true);
    // Made inside a superview: track once the view is set up.
    if (parent)
        scheduleTrackingUpdate();
    viewDidChangeEffectiveAppearance();
}

VXButton::~VXButton()
{
    // A button going away while hovered gives back the window's cursor and hint.
    if (m_cursorPushed)
        VXCursorStack::popCursorForKey(keyFor(this), m_cursorWindow);
    // Same condition as in setButtonState, which shows the hint just for states above normal.
    if (!m_hint.isEmpty() && m_buttonState > normalState)
        VXHintController::removeHintForKey(keyFor(this), window());
    // The callback of this timer holds a bare pointer to the button, so it must not fire once the
    // button is gone.
    if (m_trackingTimer)
        m_trackingTimer->invalidate();
    if (m_insideTimer)
        m_insideTimer->invalidate();
}

void VXButton::registerInterfaceClass()
{
    if (!platform::appkit::InterfaceLoader::isRegistered(QStringLiteral("VXButton")))
        platform::appkit::InterfaceLoader::registerClass<VXButton>(QStringLiteral("VXButton"));
}

void VXButton::setName(const QString &name)
{
    m_name = name;
    updateButton();
}

void VXButton::setSymbolName(const QString &symbolName)
{
    m_symbolName = symbolName;
    // A symbol folder supplies both symbol sets; without one, both are cleared. While m_symbolName
    // is set, loadButtonInDirectory leaves the symbols alone.
    const auto folder = Bundle::main().pathForResource(symbolName, QStringLiteral("symbol"));
    if (folder && QFileInfo(*folder).isDir()) {
        loadSymbolsInDirectory(*folder);
    } else {
        m_symbolOff.reset();
        m_symbolOn.reset();
        setNeedsDisplay();
    }
}

void VXButton::updateButton()
{
    // The composed backgrounds come from the old pictures, and drawRect, which compares just scale
    // and size, would go on showing them.
    forgetCachedImages();
    // A "button" folder wins. Otherwise loose images are used: the name itself gives the symbol,
    // and the name with Mid, Left or Right added gives the parts of the background, which look the
    // same on and off.
    const auto folder = m_name.isEmpty() ? std::nullopt : Bundle::main().pathForResource(m_name, QStringLiteral("button"));
    if (folder && QFileInfo(*folder).isDir()) {
        loadButtonInDirectory(*folder);
    } else {
        m_buttonInfo.clear();
        m_symbolOff = imagesForName(m_name);
        m_symbolOn = m_symbolOff ? VXOptionalImageSet(swapped(*m_symbolOff)) : std::nullopt;
        m_midOff = imagesForName(m_name + QStringLiteral("Mid"));
        m_leftOff = imagesForName(m_name + QStringLiteral("Left"));
        m_rightOff = imagesForName(m_name + QStringLiteral("Right"));
        m_midOn = m_midOff;
        m_leftOn = m_leftOff;
        m_rightOn = m_rightOff;
        setNeedsDisplay();
    }
    updateButtonState();
}

void VXButton::loadButtonInDirectory(const QString &folder)
{
    const QDir dir(folder);
    m_buttonInfo.clear();
    // Description.plist is read when Info.plist is absent or holds no dictionary; the first
    // dictionary found ends the search.
    for (const QString &file : {QStringLiteral("Info.plist"), QStringLiteral("Description.plist")}) {
        if (!dir.exists(file))
            continue;
        const auto read = platform::foundation::PropertyList::readFile(dir.filePath(file), nullptr);
        if (read && read->typeId() == QMetaType::QVariantMap) {
            m_buttonInfo = read->toMap();
            break;
        }
    }
    // Without this entry, the switch behaviour set before stays.
    if (m_buttonInfo.contains(QStringLiteral("autoswitch")))
        m_switchButton = m_buttonInfo.value(QStringLiteral("autoswitch")).toBool();
    updateButtonState();

    const auto load = [&](const QString &part, VXOptionalImageSet &off, VXOptionalImageSet &on) {
        // For the left part this looks for Left-OFF-Normal.tiff, then Left-Normal.tiff. A part
        // without ON pictures of its own reuses the off set.
        off = imagesForPath(dir.filePath(part + QStringLiteral("-OFF-")));
        if (!off)
            off = imagesForPath(dir.filePath(part + QStringLiteral("-")));
        on = imagesForPath(dir.filePath(part + QStringLiteral("-ON-")));
        if (!on)
            on = off;
    };
    load(QStringLiteral("Left"), m_leftOff, m_leftOn);
    load(QStringLiteral("Mid"), m_midOff, m_midOn);
    load(QStringLiteral("Right"), m_rightOff, m_rightOn);
    if (m_symbolName.isEmpty())
        loadSymbolsInDirectory(folder);
    setNeedsDisplay();
}

void VXButton::loadSymbolsInDirectory(const QString &folder)
{
    const QDir dir(folder);
    m_symbolOff = imagesForPath(dir.filePath(QStringLiteral("Symbol-OFF-")));
    if (!m_symbolOff)
        m_symbolOff = imagesForPath(dir.filePath(QStringLiteral("Symbol-")));
    m_symbolOn = imagesForPath(dir.filePath(QStringLiteral("Symbol-ON-")));
    // With no ON pictures the on symbol is derived: the same as off for a state-independent
    // button, otherwise with normal and down exchanged, so that an on button looks pressed at
    // rest.
    if (!m_symbolOn && m_symbolOff)
        m_symbolOn = m_stateIndependent ? *m_symbolOff : swapped(*m_symbolOff);
    setNeedsDisplay();
}

VXOptionalImageSet VXButton::imagesForPath(const QString &prefix) const
{
    // The themed file is tried for each picture separately, for example Mid-OFF-Hover-Dark.tiff
    // and then Mid-OFF-Hover.tiff, so a dark set may be incomplete and still be used.
    const auto find = [&](const QString &word) -> std::shared_ptr<VXButtonImage> {
        if (!m_appearanceExtension.isEmpty()) {
            const QString themed = prefix + word + m_appearanceExtension + QStringLiteral(".tiff");
            if (QFileInfo::exists(themed))
                return VXButtonImage::fromFile(themed);
        }
        const QString plain = prefix + word + QStringLiteral(".tiff");
        if (QFileInfo::exists(plain))
            return VXButtonImage::fromFile(plain);
        return nullptr;
    };
    auto normal = find(stateWords[normalState]);
    // The normal picture is the one that must exist: completedSet fills the gaps from it, so a set
    // that is returned has a picture in all four places.
    if (!normal)
        return std::nullopt;
    return completedSet(normal, find(stateWords[disabledState]), find(stateWords[hoverState]),
                        find(stateWords[downState]));
}

VXOptionalImageSet VXButton::imagesForName(const QString &stem) const
{
    const auto find = [&](const QString &name) -> std::shared_ptr<VXButtonImage> {
        if (!m_appearanceExtension.isEmpty()) {
            if (auto path = imageNamed(name + m_appearanceExtension))
                return VXButtonImage::fromFile(*path);
        }
        if (auto path = imageNamed(name))
            return VXButtonImage::fromFile(*path);
        return nullptr;
    };
    if (stem.isEmpty())
        return std::nullopt;
    // The normal picture may carry the bare name or the name with Normal added; the bare name is
    // tried first. The other three need their state word.
    auto normal = find(stem);
    if (!normal)
        normal = find(stem + stateWords[normalState]);
    if (!normal)
        return std::nullopt;
    return completedSet(normal, find(stem + stateWords[disabledState]), find(stem + stateWords[hoverState]),
                        find(stem + stateWords[downState]));
}

VXButtonImageSet VXButton::swapped(const VXButtonImageSet &set)
{
    // Exchanges normal and down and keeps the other two, so applying it twice gives the first set
    // back.
    return {set[disabledState], set[downState], set[hoverState], set[normalState]};
}

void VXButton::setStateIndependent(bool independent)
{
    m_stateIndependent = independent;
    if (!m_symbolOff)
        return;
    // Just a missing on set, or one equal to the exchanged off set, is replaced. A different one
    // stays, such as a symbol loaded from its own ON files.
    if (m_symbolOn && *m_symbolOn != swapped(*m_symbolOff))
        return;
    m_symbolOn = independent ? *m_symbolOff : swapped(*m_symbolOff);
    setNeedsDisplay();
}

void VXButton::setTitle(const QString &title)
{
    m_title = QVXExtension::localizedForTable(title, QStringLiteral("Controls"));
    // The title is part of intrinsicContentSize, so the layout has to ask again; the subtitle
    // isn't measured there and needs a redraw alone.
    updateGeometry();
    setNeedsDisplay();
}

void VXButton::setSubTitle(const QString &subTitle)
{
    m_subTitle = subTitle;
    setNeedsDisplay();
}

void VXButton::setSubTitleFactor(double factor)
{
    m_subTitleFactor = factor;
    setNeedsDisplay();
}

void VXButton::setTextColor(const QColor &color)
{
    m_textColor = color;
    setNeedsDisplay();
}

void VXButton::setTextColorName(const QString &description)
{
    setTextColor(platform::imaging::toQColor(VXColor::colorFromDescription(description)));
}

void VXButton::setTitleFont(const QFont &font)
{
    m_font = font;
    updateGeometry();
    setNeedsDisplay();
}

void VXButton::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    setNeedsDisplay();
}

void VXButton::setImage(const QImage &image)
{
    m_image = image;
    updateGeometry();
    setNeedsDisplay();
}

void VXButton::setImagePosition(ImagePosition position)
{
    m_imagePosition = position;
    setNeedsDisplay();
}

void VXButton::setNoScaling(bool noScaling)
{
    m_noScaling = noScaling;
    setNeedsDisplay();
}

void VXButton::setTextShadowName(const QString &name)
{
    const VXShadowCatalog &catalog = VXShadowCatalog::sharedShadowCatalog();
    const auto known = [&](const QString &variant) { return catalog.shadowWithName(variant).has_value(); };
    m_shadowNames[normalState] = name;
    m_shadowNames[disabledState] = known(name + QStringLiteral("Disabled")) ? name + QStringLiteral("Disabled") : name;
    m_shadowNames[downState] = known(name + QStringLiteral("Down")) ? name + QStringLiteral("Down") : name;
    // Hover falls back to the name already chosen for down, so it has to come last. If the
    // catalogue has Title and TitleDown, hover and down use TitleDown while normal and disabled
    // use Title.
    m_shadowNames[hoverState] =
        known(name + QStringLiteral("Hover")) ? name + QStringLiteral("Hover") : m_shadowNames[downState];
    updateButtonState();
    setNeedsDisplay();
}

void VXButton::setToolTip(const QString &toolTip)
{
    // Kept here and not in QWidget, because showToolTipTimed shows the text through the tool tip
    // controller.
    m_toolTip = toolTip.isEmpty() ? QString() : QVXExtension::localized(toolTip);
}

void VXButton::setDisabledToolTip(const QString &toolTip)
{
    m_disabledToolTip = toolTip.isEmpty() ? QString() : QVXExtension::localized(toolTip);
}

void VXButton::setAppearanceExtension(const QString &extension)
{
    // Palette changes and new parents lead here too; the pictures are loaded again just when the
    // theme really differs.
    if (extension == m_appearanceExtension)
        return;
    m_appearanceExtension = extension;
    updateButton();
}

void VXButton::viewDidChangeEffectiveAppearance()
{
    const bool dark = platform::appkit::ViewAppearance::effective(*this) == platform::appkit::Appearance::Kind::dark;
    setAppearanceExtension(dark ? QStringLiteral("-Dark") : QString());
}

void VXButton::setIsRemoteControlled(bool remote)
{
    m_remoteControlled = remote;
    if (remote)
        QWidget::setToolTip(QString());
    // The update takes the tracking area away from a remote-controlled button, whose mouse events
    // are forwarded to it, and puts it back when the control ends.
    scheduleTrackingUpdate();
}

void VXButton::scheduleTrackingUpdate()
{
    // A timer already waiting covers this request, so a run of resizes ends in one update on a
    // later pass of the event loop.
    if (m_trackingTimer && m_trackingTimer->isValid())
        return;
    m_trackingTimer = Timer::schedule(0, false, [this](Timer &) { updateTrackingAreas(); }, this);
}

bool VXButton::hasTrackingArea() const
{
    for (const TrackingArea &area : trackingAreas()) {
        if (area.name == buttonTrackingName)
            return true;
    }
    return false;
}

QPointF VXButton::pointerInView() const
{
    return mapFromGlobal(QCursor::pos());
}

void VXButton::updateTrackingAreas()
{
    // This method is also called directly; the waiting timer is dropped so that the same work
    // isn't done twice.
    if (m_trackingTimer) {
        m_trackingTimer->invalidate();
        m_trackingTimer.reset();
    }
    // Removed before the early return, so an untracked button keeps no area, and before adding, so
    // the area never exists twice.
    removeTrackingArea(buttonTrackingName);
    if (!parentWidget() || m_disableTracking || m_remoteControlled)
        return;
    TrackingArea area;
    area.rect = bounds();
    area.options = TrackingArea::Options(TrackingArea::MouseEnteredAndExited) | TrackingArea::ActiveAlways
        | TrackingArea::InVisibleRect;
    area.name = buttonTrackingName;
    addTrackingArea(area);
    // The button may have moved under or away from a resting pointer, which sends no enter or
    // exit, so the state is worked out from the pointer's position. A pressed button is left alone
    // until the mouse is released.
    if (m_buttonState != downState)
        setButtonState(bounds().contains(pointerInView()) && underMouse() ? hoverState : normalState);
}

void VXButton::setState(int state)
{
    m_state = state;
    // A pressed look ends with the change of state, while hover and disabled remain.
    if (m_buttonState != hoverState && m_buttonState != disabledState)
        m_buttonState = normalState;
    updateButtonState();
    setNeedsDisplay();
}

// Takes a visual state or one of two click requests. The requests are never stored: a released
// click ends in hover, a click from code in down. The steps run in order: settle the request, send
// the action or tell the target about hovering, then bring hint, cursor and text style in line
// with the new state.
void VXButton::setButtonState(int request)
{
    // Turns each request into disabled, click requests included, so a disabled button sends no
    // action.
    if (!isEnabled())
        request = disabledState;
    // A repeated state stops here, without a second hover message. Click requests differ from
    // whatever is stored, so each click passes.
    if (request == m_buttonState)
        return;
    const bool hovered = request == hoverState || request == downState || request == clickReleasedRequest;
    if (request == clickReleasedRequest || request == clickInCodeRequest) {
        // Switched before the action goes out, so the target already reads the new state. It also
        // comes before m_buttonState is set below, since setState would turn down back into
        // normal.
        if (m_switchButton)
            setState(m_state == onState ? offState : onState);
        if (request == clickReleasedRequest) {
            m_buttonState = hoverState;
        } else {
            m_buttonState = downState;
            // Shows the pressed look for 0.1 seconds. The check for downState lets a state that
            // arrived meanwhile, such as hover or disabled, stand, and the QPointer covers a
            // button deleted before the timer fires.
            QPointer<VXButton> self(this);
            Timer::schedule(0.1, false, [self](Timer &) {
                if (self && self->m_buttonState == downState) {
                    self->m_buttonState = normalState;
                    self->updateButtonState();
                    self->setNeedsDisplay();
                }
            }, this);
        }
        // Qualified on purpose: the class's own sendAction calls setButtonState again.
        Control::sendAction();
    } else {
        if (hovered != m_hovered && target()) {
            // The target hears about hovering just when it changes, so moving between hover and
            // down is silent. The method is found by its signature, so the target has to declare
            // it as a slot or invokable; a target without it is passed over.
            const QMetaObject *meta = target()->metaObject();
            if (meta->indexOfMethod("buttonHovered(QObject*,bool)") >= 0)
                QMetaObject::invokeMethod(target(), "buttonHovered", Q_ARG(QObject *, this), Q_ARG(bool, hovered));
        }
        m_buttonState = request;
    }
    QWidget *win = window();
    if (!m_hint.isEmpty()) {
        if (m_buttonState > normalState)
            VXHintController::sendHint(m_hint, keyFor(this), win);
        else
            VXHintController::removeHintForKey(keyFor(this), win);
    }
    if (m_buttonState > normalState) {
        VXCursorStack::pushCursor(QCursor(Qt::PointingHandCursor), keyFor(this), win);
        m_cursorPushed = true;
        // Remembered so that the cursor is given back to the window it was pushed on, even if the
        // button has another window by then.
        m_cursorWindow = win;
    } else if (m_cursorPushed) {
        VXCursorStack::popCursorForKey(keyFor(this), m_cursorWindow ? m_cursorWindow.data() : win);
        m_cursorPushed = false;
    }
    m_hovered = hovered;
    updateButtonState();
    setNeedsDisplay();
}

bool VXButton::sendAction()
{
    // The on/off switch, the brief pressed look and the Control action all happen in
    // setButtonState, so a click from code or the space bar takes the same route as one from the
    // mouse.
    setButtonState(clickInCodeRequest);
    return true;
}

bool VXButton::hasDisabledDescription() const
{
    // Tells whether the description styles the disabled state itself, in which case
    // stringWithFieldAttributes doesn't dim the title as well.
    const QString key = m_state == onState ? QStringLiteral("disabled.on") : QStringLiteral("disabled.off");
    return m_buttonInfo.contains(key) || m_buttonInfo.contains(QStringLiteral("disabled"));
}

void VXButton::updateButtonState()
{
    const int visual = std::clamp(m_buttonState, 0, 3);
    const QString &shadowName = m_shadowNames[visual];
    // The shadow catalogue is applied first, so a colour or shadow in the button's description
    // replaces the one found here.
    if (!shadowName.isEmpty()) {
        const VXShadowCatalog &catalog = VXShadowCatalog::sharedShadowCatalog();
        if (auto shadow = catalog.shadowWithName(shadowName)) {
            m_textShadow = shadow;
            if (auto colour = catalog.textColorForShadowWithName(shadowName))
                m_textColor = platform::imaging::toQColor(*colour);
        }
    }
    if (m_buttonInfo.isEmpty())
        return;
    const QString word = styleKeys[visual];
    const QString suffixed = word + (m_state == onState ? QStringLiteral(".on") : QStringLiteral(".off"));
    // From the most exact key to the most general: a pressed button that is on tries down.on,
    // down, then normal. If none exists, the empty style below still resets the padding.
    for (const QString &key : {suffixed, word, QStringLiteral("normal")}) {
        if (m_buttonInfo.contains(key)) {
            applyStyle(m_buttonInfo.value(key).toMap());
            return;
        }
    }
    applyStyle({});
}

void VXButton::applyStyle(const QVariantMap &style)
{
    // A text key that is absent leaves the value of the style applied before, so a colour given
    // for hover lasts until another style names one. Padding differs: an absent side becomes 0.
    if (style.contains(QStringLiteral("text.color")))
        m_textColor = platform::imaging::toQColor(VXColor::colorFromDescription(style.value(QStringLiteral("text.color")).toString()));
    // The font changes just when both name and size are given.
    if (style.contains(QStringLiteral("text.font")) && style.contains(QStringLiteral("text.size"))) {
        QFont font(style.value(QStringLiteral("text.font")).toString());
        font.setPointSizeF(style.value(QStringLiteral("text.size")).toDouble());
        m_font = font;
    }
    if (style.contains(QStringLiteral("text.alignment")))
        m_alignment = alignmentFromTextAlignment(style.value(QStringLiteral("text.alignment")).toInt());
    if (style.contains(QStringLiteral("text.shadow")))
        m_textShadow = VXShadowCatalog::shadowWithDescritption(style.value(QStringLiteral("text.shadow")).toMap());
    if (style.contains(QStringLiteral("text.offset.y")))
        m_textOffsetY = style.value(QStringLiteral("text.offset.y")).toDouble();
    if (style.contains(QStringLiteral("text.margin")))
        m_textMargin = style.value(QStringLiteral("text.margin")).toDouble();
    // Order top, bottom, left, right; the layout code below reads these by index 0 to 3.
    m_padding = {style.value(QStringLiteral("padding.top")).toDouble(), style.value(QStringLiteral("padding.bottom")).toDouble(),
                 style.value(QStringLiteral("padding.left")).toDouble(), style.value(QStringLiteral("padding.right")).toDouble()};
}

void VXButton::forgetCachedImages()
{
    for (QImage &image : m_cachedButtonImage)
        image = QImage();
}

// Mouse events, also those forwarded to a remote-controlled button.

void VXButton::mouseEntered(const Event &)
{
    // Started for a disabled button too, since that has a tool tip text of its own.
    QPointer<VXButton> self(this);
    setInsideTimer(Timer::schedule(VXToolTipController::toolTipDelay(), false, [self](Timer &) {
        if (self)
            self->showToolTipTimed();
    }, this));
    if (isEnabled())
        setButtonState(hoverState);
}

void VXButton::mouseExited(const Event &)
{
    if (isEnabled())
        setButtonState(normalState);
    VXToolTipController::sharedController().hideForView(this);
    // Cancels a tool tip still waiting for its delay; hideForView above deals with one already
    // asked for.
    setInsideTimer(nullptr);
}

void VXButton::mouseDown(const Event &)
{
    VXToolTipController::sharedController().hideForView(this);
    if (isEnabled())
        setButtonState(downState);
}

void VXButton::mouseDragged(const Event &event)
{
    // Dragging out of the button releases the look, and dragging back in presses it again, without
    // any action.
    if (isEnabled())
        setButtonState(bounds().contains(event.locationInView) ? downState : normalState);
}

void VXButton::mouseUp(const Event &event)
{
    VXToolTipController::sharedController().hideForView(this);
    // Just a release inside the bounds counts as a click; letting go outside cancels it.
    if (isEnabled())
        setButtonState(bounds().contains(event.locationInView) ? clickReleasedRequest : normalState);
}

void VXButton::keyDown(const Event &event, QKeyEvent *qtEvent)
{
    if (qtEvent->key() == Qt::Key_Space && qtEvent->modifiers() == Qt::NoModifier && isEnabled()) {
        sendAction();
        return;
    }
    Control::keyDown(event, qtEvent);
}

void VXButton::setInsideTimer(std::shared_ptr<Timer> timer)
{
    // Stopping the old timer first keeps at most one tool tip waiting; a null timer simply
    // cancels.
    if (m_insideTimer)
        m_insideTimer->invalidate();
    m_insideTimer = std::move(timer);
}

void VXButton::showToolTipTimed()
{
    m_insideTimer.reset();
    // Chosen when the delay is over, so a change of the enabled state during the wait is
    // respected.
    const QString text = isEnabled() ? m_toolTip : m_disabledToolTip;
    if (text.isEmpty() || !window())
        return;
    const QPoint inWindow = window()->mapFromGlobal(QCursor::pos());
    // Right of and below the pointer.
    VXToolTipController::sharedController().showTooltip(text, inWindow + QPoint(10, 20), this);
}

void VXButton::leaveWindow()
{
    if (m_state != offState)
        setState(onState);
    setInsideTimer(nullptr);
    if (m_cursorPushed) {
        VXCursorStack::popCursorForKey(keyFor(this), m_cursorWindow ? m_cursorWindow.data() : window());
        m_cursorPushed = false;
    }
    VXHintController::removeHintForKey(keyFor(this), window());
    VXToolTipController::sharedController().hideForView(this);
}

void VXButton::changeEvent(QEvent *event)
{
    Control::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // When the button is enabled again, the tracking update below is what leads a tracked
        // button out of its disabled look, to hover or normal by the pointer's position.
        if (!isEnabled())
            setButtonState(disabledState);
        updateTrackingAreas();
    } else if (event->type() == QEvent::PaletteChange) {
        viewDidChangeEffectiveAppearance();
    }
}

bool VXButton::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentAboutToChange:
        // Sent while the button still has its old parent, so window() is still the one whose hint
        // and cursor must be given back.
        leaveWindow();
        break;
    case QEvent::ParentChange:
        updateTrackingAreas();
        viewDidChangeEffectiveAppearance();
        break;
    case QEvent::Resize:
        // Deferred by the timer, because resizes often come in runs.
        if (parentWidget())
            scheduleTrackingUpdate();
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        setNeedsDisplay();
        break;
    default:
        break;
    }
    return Control::event(event);
}

// Text and layout.

AttributedString VXButton::stringWithFieldAttributes() const
{
    TextAttributes attributes;
    attributes.font = m_font;
    attributes.alignment = m_alignment;
    attributes.lineBreakMode = platform::appkit::LineBreakMode::TruncatingTail;
    attributes.shadow = m_textShadow;
    QColor colour = m_textColor;
    // Halves the alpha, for example 0.8 to 0.4.
    if (!isEnabled() && !hasDisabledDescription() && isRGB(colour))
        colour.setAlphaF(colour.alphaF() * 0.5f);
    attributes.foregroundColor = colour;
    return AttributedString(m_title, attributes);
}

AttributedString VXButton::subTitleWithFieldAttributes() const
{
    if (m_subTitle.isEmpty())
        return {};
    TextAttributes attributes;
    QFont font = m_font;
    // A factor of 0 or less keeps the title's size; 0.75 makes 9 points of 12.
    if (m_subTitleFactor > 0)
        font.setPointSizeF(m_font.pointSizeF() * m_subTitleFactor);
    attributes.font = font;
    attributes.alignment = m_alignment;
    attributes.lineBreakMode = platform::appkit::LineBreakMode::TruncatingTail;
    attributes.shadow = m_textShadow;
    QColor colour = m_textColor;
    if (!isEnabled() && isRGB(colour))
        colour.setAlphaF(colour.alphaF() * 0.5f);
    attributes.foregroundColor = colour;
    return AttributedString(m_subTitle, attributes);
}

QRectF VXButton::imageRectIn(const QRectF &rect) const
{
    if (m_image.isNull())
        return {};
    const double aw = rect.width() - m_padding[2] - m_padding[3];
    const double ah = rect.height() - m_padding[0] - m_padding[1];
    const QSizeF imageSize = QSizeF(m_image.size()) / m_image.devicePixelRatio();
    // Fits the image into the padded area without changing its proportions. In 100 x 40 a square
    // image is bound by the height and becomes 40 x 40, while one with ratio 4 is bound by the
    // width and becomes 100 x 25. Without height left, the width decides, which also avoids
    // dividing by zero.
    const double ratio = imageSize.width() / imageSize.height();
    double width = aw;
    double height = aw / ratio;
    if (ah > 0 && aw / ah > ratio) {
        height = ah;
        width = ah * ratio;
    }
    double x = rect.x() + m_padding[2];
    if (m_imageAlignment == ImageAlignment::centre)
        x += (aw - width) / 2;
    else if (m_imageAlignment == ImageAlignment::right)
        x += aw - width;
    // With y pointing up, the bottom padding is the offset from the lower edge.
    return {x, rect.y() + m_padding[1], width, height};
}

QSizeF VXButton::intrinsicContentSize() const
{
    double width = m_padding[2] + m_padding[3];
    if (!m_title.isEmpty())
        width += std::ceil(stringWithFieldAttributes().size().width());
    // Uses the width the image has at the present bounds, not its natural width, so the result
    // changes with the button's size.
    if (!m_image.isNull())
        width += std::ceil(imageRectIn(bounds()).width()) + (m_title.isEmpty() ? 0 : m_textMargin);
    double height = 0;
    if (m_symbolOff) {
        // The down picture stands for the whole set. The symbol shares its room with title and
        // image, so the larger width counts and not the sum, while the height comes from symbol
        // and background alone.
        const QSizeF down = (*m_symbolOff)[downState]->size();
        width = std::max(width, down.width());
        height = down.height();
    }
    if (m_midOff)
        height = std::max(height, (*m_midOff)[downState]->size().height());
    return {width, height};
}

QString VXButton::description() const
{
    return QStringLiteral("VXButton (%1): %2").arg(m_name, m_title);
}

void VXButton::drawRect(QPainter &painter, const QRectF &)
{
    const bool on = m_state != offState;
    const int visual = std::clamp(m_buttonState, 0, 3);
    // Eight composed backgrounds are kept, four off and four on: hover while on is slot 2 + 4 = 6.
    const int slot = visual + (on ? 4 : 0);
    const VXOptionalImageSet &mid = on ? m_midOn : m_midOff;
    const VXOptionalImageSet &left = on ? m_leftOn : m_leftOff;
    const VXOptionalImageSet &right = on ? m_rightOn : m_rightOff;
    const VXOptionalImageSet &symbol = on ? m_symbolOn : m_symbolOff;

    // Rectangles here are y up; flipped() turns them into the painter's.
    QRectF area = bounds();
    // Keeps the pictures at their natural size, centred in the view. With a 20 x 20 middle and two
    // caps 5 wide, the area is 30 x 20 and starts at (35, 5) in a view of 100 x 30.
    if (m_noScaling && mid) {
        QSizeF size = (*mid)[visual]->size();
        if (left)
            size.rwidth() += (*left)[visual]->size().width();
        if (right)
            size.rwidth() += (*right)[visual]->size().width();
        area = QRectF(QPointF(roundHalfAway((width() - size.width()) / 2), roundHalfAway((height() - size.height()) / 2)), size);
    }

    if (mid) {
        const double scale = devicePixelRatioF();
        // All slots share one scale and one size, so a change of either empties all of them.
        if (scale != m_cachedScaleFactor || area.size() != m_cachedButtonSize) {
            forgetCachedImages();
            m_cachedScaleFactor = scale;
            m_cachedButtonSize = area.size();
        }
        if (m_cachedButtonImage[slot].isNull()) {
            // Composed in device pixels to stay sharp: 100 points at scale 2 are 200 pixels. An
            // area without pixels is neither composed nor drawn.
            const int w = int(area.width() * scale);
            const int h = int(area.height() * scale);
            if (std::min(w, h) > 0) {
                QImage composed(w, h, QImage::Format_ARGB32_Premultiplied);
                composed.fill(Qt::transparent);
                QPainter compose(&composed);
                compose.setRenderHint(QPainter::SmoothPixmapTransform);
                const auto capWidth = [&](const VXOptionalImageSet &set) {
                    if (!set)
                        return 0.0;
                    // A cap is scaled to the full height in proportion: 10 x 20 drawn 40 high
                    // becomes 20 wide. The middle is then stretched over what the caps leave.
                    const QSizeF size = (*set)[visual]->size();
                    return size.height() > 0 ? roundHalfAway(h * size.width() / size.height()) : 0.0;
                };
                const double lw = capWidth(left);
                const double rw = capWidth(right);
                if (lw > 0)
                    compose.drawImage(QRectF(0, 0, lw, h), (*left)[visual]->image());
                if (rw > 0)
                    compose.drawImage(QRectF(w - rw, 0, rw, h), (*right)[visual]->image());
                compose.drawImage(QRectF(lw, 0, w - lw - rw, h), (*mid)[visual]->image());
                compose.end();
                m_cachedButtonImage[slot] = composed;
            }
        }
        if (!m_cachedButtonImage[slot].isNull())
            painter.drawImage(flipped(area), m_cachedButtonImage[slot]);
    }

    QRectF content(area.x() + m_padding[2], area.y() + m_padding[1], area.width() - m_padding[2] - m_padding[3],
                   area.height() - m_padding[0] - m_padding[1]);
    if (!m_image.isNull()) {
        const QRectF imageRect = imageRectIn(area);
        painter.drawImage(flipped(imageRect), m_image);
        // An image on the left or right takes its width and the text margin away from the content;
        // a centred one takes no room, so symbol and text are drawn over it.
        if (m_imageAlignment == ImageAlignment::left)
            content.setLeft(content.left() + imageRect.width() + m_textMargin);
        else if (m_imageAlignment == ImageAlignment::right)
            content.setWidth(content.width() - imageRect.width() - m_textMargin);
    }

    QSizeF symbolSize;
    std::shared_ptr<VXButtonImage> symbolImage;
    if (symbol) {
        symbolImage = (*symbol)[visual];
        symbolSize = symbolImage->size();
        // The symbol is made smaller to fit but never larger, first by height, then by width. In
        // 30 x 20, a symbol of 100 x 40 becomes 50 x 20 and then 30 x 12.
        if (symbolSize.height() > content.height() && symbolSize.height() > 0)
            symbolSize = QSizeF(symbolSize.width() * content.height() / symbolSize.height(), content.height());
        if (symbolSize.width() > content.width() && symbolSize.width() > 0)
            symbolSize = QSizeF(content.width(), symbolSize.height() * content.width() / symbolSize.width());
    }

    const AttributedString title = stringWithFieldAttributes();
    const AttributedString subTitle = subTitleWithFieldAttributes();
    // Bounded by the content, so a title that is too long is cut with an ellipsis when drawn.
    const QSizeF titleSize = title.isEmpty() ? QSizeF() : title.size().boundedTo(content.size());
    const QSizeF subSize = subTitle.isEmpty() ? QSizeF() : subTitle.size().boundedTo(content.size());
    const double tw = titleSize.width(), th = titleSize.height(), sh = subSize.height();

    QRectF symbolRect, titleRect, subRect;
    if (m_imagePosition == ImagePosition::imageLeft) {
        // Title and subtitle are centred as one block, the subtitle below. With a content height
        // of 40, a title 16 high and a subtitle 10 high, the space under the block is 7, so the
        // subtitle starts at 7 and the title at 17, before the text offset.
        const double subY = content.y() + roundHalfAway((content.height() - th - sh) / 2);
        const double titleY = subY + sh + m_textOffsetY;
        const double symbolY = content.y() + roundHalfAway((content.height() - symbolSize.height()) / 2);
        double symbolX = content.x();
        // Symbol, margin and title are aligned as one group. In 100 points, a symbol of 20, a
        // margin of 4 and a title of 36 start at 20 when centred and at 40 when right-aligned.
        if (m_alignment & Qt::AlignHCenter)
            symbolX = content.x() + (content.width() - symbolSize.width() - m_textMargin - tw) / 2;
        else if (m_alignment & Qt::AlignRight)
            symbolX = content.x() + content.width() - tw - m_textMargin - symbolSize.width();
        symbolRect = QRectF(QPointF(symbolX, symbolY), symbolSize);
        const double textX = symbolX + symbolSize.width() + m_textMargin;
        titleRect = QRectF(textX, titleY, tw, th);
        subRect = QRectF(textX, subY, subSize.width(), sh);
    } else if (m_imagePosition == ImagePosition::imageBelow) {
        // Here each item is aligned on its own: symbol at the bottom, title at the top, subtitle
        // right under the title.
        const auto placeX = [&](double itemWidth) {
            if (m_alignment & Qt::AlignHCenter)
                return content.x() + roundHalfAway((content.width() - itemWidth) / 2);
            if (m_alignment & Qt::AlignRight)
                return content.x() + content.width() - itemWidth;
            return content.x();
        };
        symbolRect = QRectF(QPointF(placeX(symbolSize.width()), content.y()), symbolSize);
        titleRect = QRectF(placeX(tw), content.y() + content.height() - th, tw, th);
        subRect = QRectF(placeX(subSize.width()), titleRect.y() - sh, subSize.width(), sh);
    } else {
        symbolRect = QRectF(QPointF(roundHalfAway(content.x() + (content.width() - symbolSize.width()) / 2),
                                    roundHalfAway(content.y() + (content.height() - symbolSize.height()) / 2)),
                            symbolSize);
        // The text lies over the centred symbol and gets the full width, so the alignment in its
        // attributes places it. The offset is taken off again for the subtitle, which therefore
        // stays put when the title is shifted.
        const double titleY = std::ceil(content.y() + sh + (content.height() - th - sh) / 2) + m_textOffsetY;
        titleRect = QRectF(content.x(), titleY, std::ceil(content.width()), th);
        subRect = QRectF(content.x(), titleY - sh - m_textOffsetY, std::ceil(content.width()), sh);
    }

    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (symbolImage && !symbolSize.isEmpty())
        painter.drawImage(flipped(symbolRect), symbolImage->image());
    // One unit wider than laid out, to leave some room before the text is truncated.
    if (!title.isEmpty())
        title.draw(painter, flipped(titleRect).adjusted(0, 0, 1, 0));
    if (!subTitle.isEmpty())
        subTitle.draw(painter, flipped(subRect).adjusted(0, 0, 1, 0));
}
