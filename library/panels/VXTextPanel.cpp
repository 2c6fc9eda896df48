/*
 * Runs the callout that edits a delegate's text, colour, font and alignment below a point of a
 * document window. Values come in through the bindings made by showAtPoint() and are shown by the
 * setters; edits go out as direct calls to the delegate. Two flags, m_showingValue and
 * m_choosingFont, keep values being shown from going back out as edits. The text and the parts
 * shown decide the size in updateWindowFrame(), which then has layoutParts() place the parts.
 * close() undoes what showAtPoint() set up, and the menu items reopen a closed panel before they
 * act.
 */
#include "library/panels/VXTextPanel.h"

#include "library/controls/VXButton.h"
#include "library/foundation/VXFontLoader.h"
#include "library/interface/VXChildSupportWindow.h"
#include "library/panels/InterfaceKitClasses.h"
#include "library/panels/VXFontSampleTable.h"
#include "library/panels/VXTextPanelDelegate.h"
#include "library/resources/LocalizedText.h"
#include "library/views/VXPointingView.h"
#include "Tessarine/controls/VXFocusRing.h"

#include "platform/animation/Layer.h"
#include "platform/appkit/AttributedString.h"
#include "platform/appkit/InterfaceLoader.h"
#include "platform/appkit/ReadingOrderFocus.h"
#include "platform/appkit/ValueBinding.h"
#include "platform/controls/AnimationContext.h"
#include "platform/controls/Animator.h"
#include "platform/controls/CloseKeys.h"
#include "platform/controls/ColorWell.h"
#include "platform/controls/ContainerClasses.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/ScrollView.h"
#include "platform/controls/SlowMotion.h"
#include "platform/controls/TextView.h"
#include "platform/controls/WindowNotifier.h"
#include "platform/controls/WindowUndo.h"
#include "platform/foundation/Log.h"

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMenu>
#include <QTextCursor>

#include <cmath>

using platform::appkit::AttributedString;
using platform::appkit::ValueBinding;
using platform::controls::WindowNotifier;
using platform::foundation::Color;
using platform::foundation::Log;
using platform::foundation::NotificationCenter;
using enum VXTextPanelDelegate::Alignment;

namespace {

const QString menuTable = QStringLiteral("Menu");
// Holds an alignment or an index into availableFonts() on a menu action; the slots read it from
// their sender.
const char *const tagProperty = "tag";
const char *const actionProperty = "textPanelAction";
// Marks the one menu item whose title validateMenuItem() switches between show and hide.
const char *const settingsItemProperty = "textPanelSettingsItem";
// The width kept free to the right of the text. updateWindowFrame() adds it to the panel's width
// and layoutParts() takes it off again, so both must use the same value.
constexpr double cornerWidth = 88;
// Covers the row of alignment buttons as well as the list: layoutParts() takes off 30 for the row
// and 10 for gaps, which leaves 150 for the scrolling list.
constexpr double fontListHeight = 190;
constexpr double alignmentExtra = 4;

// Whole numbers nearest to the value, halves away from zero.
double nearest(double value)
{
    return std::round(value);
}

QColor toQColor(const Color &color)
{
    // The components are read only after conversion to sRGB, which is what QColor::fromRgbF takes
    // them for; a colour that cannot be converted becomes an invalid QColor.
    const Color rgb = color.converted(Color::Space::sRGB);
    return rgb.isValid() ? QColor::fromRgbF(float(rgb.red()), float(rgb.green()), float(rgb.blue()), float(rgb.alpha()))
                         : QColor();
}

}  // namespace

VXTextPanel &VXTextPanel::sharedTextPanel()
{
    // Never deleted, so the destructor does not run for the shared panel at program exit.
    static VXTextPanel *panel = new VXTextPanel;
    return *panel;
}

VXTextPanel::VXTextPanel(QObject *parent) : VXViewController(parent)
{
    // The classes are registered here, ahead of loadView(), which looks up the parts of the
    // interface as these types. The check on the sample table keeps a second panel from
    // registering it again.
    platform::controls::registerControlClasses();
    platform::controls::registerContainerClasses();
    registerInterfaceKitClasses();
    if (!platform::appkit::InterfaceLoader::isRegistered(QStringLiteral("VXFontSampleTable")))
        platform::appkit::InterfaceLoader::registerClass<VXFontSampleTable>(QStringLiteral("VXFontSampleTable"));
}

VXTextPanel::~VXTextPanel()
{
    // The bindings and observers refer to this panel, so they go first. Deleting the window then
    // takes along the loaded view, its child since loadView().
    unbindDelegate();
    NotificationCenter::defaultCenter().removeObserver(m_resignObserver);
    for (const auto token : m_focusObservers)
        NotificationCenter::defaultCenter().removeObserver(token);
    delete m_window;
}

// --- Outlets ---

QWidget *VXTextPanel::part(const char *name) const
{
    return outlet<QWidget>(QString::fromLatin1(name));
}

platform::controls::TextView *VXTextPanel::inputField() const
{
    return outlet<platform::controls::TextView>(QStringLiteral("inputField"));
}

platform::controls::ColorWell *VXTextPanel::colorWell() const
{
    return outlet<platform::controls::ColorWell>(QStringLiteral("colorWell"));
}

platform::controls::TableView *VXTextPanel::fontTable() const
{
    return outlet<platform::controls::TableView>(QStringLiteral("fontTable"));
}

VXButton *VXTextPanel::openButton() const
{
    return outlet<VXButton>(QStringLiteral("openButton"));
}

VXButton *VXTextPanel::closeButton() const
{
    return outlet<VXButton>(QStringLiteral("closeButton"));
}

// Null for an alignment without a button, such as the -1 that stands before a delegate has given
// one; the range check also guards the array index.
VXButton *VXTextPanel::alignmentButton(int alignment) const
{
    const bool offered = alignment >= leftAlignment && alignment <= rightAlignment;
    return offered ? m_allButton[alignment].data() : nullptr;
}

// Null when there is no delegate or when it does not implement the interface. Such an object can
// still be bound, but it hears nothing of edits, so callers test the result.
VXTextPanelDelegate *VXTextPanel::textDelegate() const
{
    return dynamic_cast<VXTextPanelDelegate *>(m_delegate.data());
}

// --- Loading ---

void VXTextPanel::loadView()
{
    m_alignment = -1;
    VXViewController::loadView();
    QWidget *loaded = isViewLoaded() ? view() : nullptr;
    if (!loaded)
        return;
    if (auto *pointing = qobject_cast<VXPointingView *>(loaded))
        pointing->setPointingSide(VXPointingView::Top);
    else
        Log::line(QStringLiteral("Warning: TextPanel should always use pointing view."), Log::Level::Warning);

    // Both flags start as true so that the toggle at the end of loading is a real change.
    // setShowsFontList() returns at once when the flag already has the value asked for, and the
    // list would then not be folded away nor its button named.
    m_showsFontList = true;
    m_showsAlignment = true;
    if (auto *corner = qobject_cast<platform::appkit::View *>(part("cornerContainer"))) {
        corner->layer().setBorderWidth(1);
        corner->layer().setBorderColor(QColor(71, 71, 71));
        corner->layer().setCornerRadius(4);
    }

    m_window = new VXChildSupportWindow;
    m_window->setGeometry(loaded->geometry());
    m_window->setIsChildWindow(true);
    m_window->setAttribute(Qt::WA_TranslucentBackground);
    loaded->setParent(m_window);
    loaded->move(0, 0);
    // Tab goes round the panel's own controls, as long as it is open.
    platform::appkit::ReadingOrderFocus::keepTabWithin(m_window);
    // Escape folds the font list away first, then closes the panel.
    m_closeKeys = new platform::controls::CloseKeys(m_window, [this] {
        if (m_showsFontList)
            setShowsFontList(false);
        else
            close();
    });
    // setIsHidden() finds this effect through the window and works by its opacity; without it,
    // hiding and showing would change nothing visible.
    auto *opacity = new QGraphicsOpacityEffect(m_window);
    m_window->setGraphicsEffect(opacity);
    m_resignObserver = NotificationCenter::defaultCenter().addObserver(
        WindowNotifier::didResignKeyNotification(), m_window.data(),
        [this](const platform::foundation::Notification &) { windowDidResignKey(); }, this);

    if (platform::controls::TextView *field = inputField()) {
        // The delegate is given plain text only, so formatting pasted into the field would be
        // shown here and then lost.
        field->setAcceptRichText(false);
        // Undo goes to the document, where the delegate registers each change.
        field->setUndoRedoEnabled(false);
        field->setFrameStyle(0);
        field->document()->setDocumentMargin(0);
        field->setTextColour(Qt::white);
        field->setBackgroundColour(Qt::transparent);
        field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        field->setLineWrapMode(QTextEdit::NoWrap);
        QPalette palette = field->palette();
        palette.setColor(QPalette::Text, Qt::white);
        field->setPalette(palette);
        // The signal also comes when the panel itself fills or aligns the field; m_showingValue
        // tells those changes from typing.
        connect(field, &QTextEdit::textChanged, this, &VXTextPanel::controlTextDidChange);
    }
    if (platform::controls::TableView *table = fontTable()) {
        auto *scroll = qobject_cast<platform::controls::ScrollView *>(part("fontScrollView"));
        if (scroll)
            scroll->setDocumentView(table);
        // The list with the keyboard is ringed where its view shows it.
        Tessarine::VXFocusRing::insideBounds(*table, scroll);
        table->setRowHeight(28);
        // The callout is dark in either appearance.
        QPalette palette = table->palette();
        palette.setColor(QPalette::Text, QColor(235, 235, 235));
        palette.setColor(QPalette::HighlightedText, Qt::white);
        table->setPalette(palette);
        table->setDelegate(this);
        table->setDataSource(this);
        // Return or a double click takes the font chosen and goes back to the text.
        table->setTarget(this);
        table->setDoubleAction(QStringLiteral("openCloseFontList:"));
    }
    if (platform::controls::ColorWell *well = colorWell()) {
        well->setTarget(this);
        well->setAction(QStringLiteral("updateColorFromWell:"));
    }
    if (VXButton *button = openButton()) {
        button->setTarget(this);
        button->setAction(QStringLiteral("openCloseFontList:"));
    }
    if (VXButton *button = closeButton()) {
        button->setTarget(this);
        button->setAction(QStringLiteral("close:"));
    }
    // By alignment: left, centre, right.
    const char *const names[] = {"left", "center", "right"};
    for (int index = 0; index < 3; ++index) {
        m_allButton[index] = outlet<VXButton>(QString::fromLatin1(names[index]));
        if (VXButton *button = m_allButton[index]) {
            button->setTarget(this);
            button->setAction(QStringLiteral("updateAlignment:"));
        }
    }
    // The panel starts with its font list closed, before it is first placed.
    openCloseFontList();
    // This only makes the window transparent; showAtPoint() puts it on screen and makes it opaque.
    setIsHidden(true);
    layoutParts();
}

// --- Menu ---

void VXTextPanel::integrateIntoMenu(QMenu *menu)
{
    if (!menu)
        return;
    // Makes an item that first brings the panel back for the selected text and then runs the slot
    // with the action itself as sender, so that the slot can read the tag. The order matters: the
    // slots act on the current delegate, which a closed panel does not have.
    const auto item = [this](QMenu *into, const QString &key, void (VXTextPanel::*slot)(QObject *), int tag = -1) {
        QAction *action = into->addAction(QVXExtension::localizedForTable(key, menuTable));
        action->setProperty(tagProperty, tag);
        action->setProperty(actionProperty, true);
        connect(action, &QAction::triggered, this, [this, action, slot] {
            reopenForSelectedText();
            (this->*slot)(action);
        });
        m_menuItems << action;
        return action;
    };
    QMenu *alignmentMenu = menu->addMenu(QVXExtension::localizedForTable(QStringLiteral("Alignment"), menuTable));
    m_menuItems << alignmentMenu->menuAction();
    item(alignmentMenu, QStringLiteral("Left"), &VXTextPanel::selectAlignment, leftAlignment);
    item(alignmentMenu, QStringLiteral("Center"), &VXTextPanel::selectAlignment, centerAlignment);
    item(alignmentMenu, QStringLiteral("Right"), &VXTextPanel::selectAlignment, rightAlignment);

    QMenu *fontMenu = menu->addMenu(QVXExtension::localizedForTable(QStringLiteral("Font"), menuTable));
    m_menuItems << fontMenu->menuAction();
    const QStringList fonts = availableFonts();
    // The tag is the font's place in availableFonts(). That list is made once and kept, so the
    // tags stay right for chooseFont() however late the item is used.
    for (int index = 0; index < fonts.size(); ++index) {
        QAction *action = fontMenu->addAction(fonts[index]);
        action->setProperty(tagProperty, index);
        connect(action, &QAction::triggered, this, [this, action] {
            reopenForSelectedText();
            selectFont(action);
        });
        m_menuItems << action;
    }
    item(menu, QStringLiteral("Pick Text Color"), &VXTextPanel::showColorPicker);
    // Every window's menu bar has its own; each is titled as the panel stands when it opens.
    item(menu, QStringLiteral("Show Text Settings"), &VXTextPanel::openCloseFontList)->setProperty(settingsItemProperty, true);

    // After the menus' own validation, which knows nothing of the panel.
    for (QMenu *validated : {menu, alignmentMenu, fontMenu})
        connect(validated, &QMenu::aboutToShow, this, [this, validated] {
            for (QAction *action : validated->actions())
                if (m_menuItems.contains(action))
                    action->setEnabled(validateMenuItem(action));
        });
}

// Answers whether the item can act: the panel is on screen, or the finder names a selected text to
// open it for. On the way it titles the settings item after the present state of the font list.
bool VXTextPanel::validateMenuItem(QAction *item)
{
    if (item && item->property(settingsItemProperty).toBool())
        item->setText(QVXExtension::localizedForTable(
            m_showsFontList ? QStringLiteral("Hide Text Settings") : QStringLiteral("Show Text Settings"), menuTable));
    return isVisible() || (m_selectedTextFinder && m_selectedTextFinder());
}

void VXTextPanel::reopenForSelectedText()
{
    // An open panel keeps its delegate, even if the finder would now name another text.
    if (isVisible() || !m_selectedTextFinder)
        return;
    if (VXTextPanelDelegate *text = m_selectedTextFinder())
        text->reopenTextPanel();
}

// --- Showing and closing ---

bool VXTextPanel::isVisible() const
{
    return m_window && m_window->isVisible();
}

void VXTextPanel::setIsHidden(bool hidden)
{
    m_isHidden = hidden;
    if (!m_window)
        return;
    if (auto *opacity = qobject_cast<QGraphicsOpacityEffect *>(m_window->graphicsEffect()))
        opacity->setOpacity(hidden ? 0.0 : 1.0);
    // Without a parent window the panel has not been placed yet, as during loading, so it is not
    // brought to the front.
    if (!hidden && m_window->parentWindow())
        m_window->makeKeyAndOrderFront();
}

// Places the panel below a point given in the coordinates of the document window. For the same
// delegate in the same window it only moves and reappears; otherwise it changes the bindings, the
// parent window and the observers over, and puts the insertion point at the end of the text. A
// closed panel takes the full path, because close() has cleared both the delegate and the window.
void VXTextPanel::showAtPoint(const QPointF &point, QWidget *window, QObject *delegate)
{
    if (!view() || !m_window || !window) {
        Log::line(QStringLiteral("Warning: Text Panel could not load view!"), Log::Level::Warning);
        return;
    }
    // Compared before m_focusWindow is replaced below, or a change of window would go unnoticed.
    const bool newWindow = window->window() != m_focusWindow;
    m_focusPointBelow = point;
    m_focusWindow = window->window();
    updateWindowFrame();
    setIsHidden(false);
    if (delegate == m_delegate && !newWindow)
        return;
    unbindDelegate();
    m_delegate = delegate;
    bindDelegate();
    // Placed a second time because binding may have brought in another text, and with it another
    // size.
    updateWindowFrame();
    m_window->addToParentWindow(m_focusWindow);
    // Escape that no control of the document window uses closes the panel too.
    m_closeKeys->alsoFrom(m_focusWindow);
    m_window->setGeometry(m_lastWindowFrame.toRect());
    // The observers of the window used before go first; otherwise its moving or closing would
    // still act on a panel that now belongs to another window.
    for (const auto token : m_focusObservers)
        NotificationCenter::defaultCenter().removeObserver(token);
    m_focusObservers.clear();
    WindowNotifier::watch(m_focusWindow);
    NotificationCenter &center = NotificationCenter::defaultCenter();
    m_focusObservers << center.addObserver(WindowNotifier::willCloseNotification(), m_focusWindow.data(),
                                           [this](const platform::foundation::Notification &) { windowWillClose(); }, this);
    m_focusObservers << center.addObserver(WindowNotifier::didMoveNotification(), m_focusWindow.data(),
                                           [this](const platform::foundation::Notification &) { windowDidMove(); }, this);
    m_window->makeKeyAndOrderFront();
    if (platform::controls::TextView *field = inputField()) {
        field->setFocus(Qt::OtherFocusReason);
        QTextCursor cursor = field->textCursor();
        cursor.movePosition(QTextCursor::End);
        field->setTextCursor(cursor);
    }
}

// Ties four properties of the panel to keys of the delegate, the panel's name on the left and the
// delegate's on the right. The names are looked up as strings, so renaming one side without the
// other is not caught by the compiler. Edits do not pass through here; they call the delegate's
// setters.
void VXTextPanel::bindDelegate()
{
    if (!m_delegate)
        return;
    const std::pair<const char *, const char *> keys[] = {{"text", "textPanelString"},
                                                          {"textColor", "textPanelColor"},
                                                          {"fontName", "textPanelFontName"},
                                                          {"alignment", "textPanelAlignment"}};
    for (const auto &[property, key] : keys)
        m_bindings << ValueBinding::bindToModel(this, property, m_delegate, key);
}

void VXTextPanel::unbindDelegate()
{
    // The pointers are guarded, so a binding that has already been destroyed reads as null, and
    // deleting null does nothing.
    for (const QPointer<ValueBinding> &binding : m_bindings)
        delete binding.data();
    m_bindings.clear();
}

// Answers whether the panel was closed. Null is turned away first, since it would otherwise match
// a panel that has no delegate.
bool VXTextPanel::closeForDelegate(QObject *object)
{
    if (!object || object != m_delegate)
        return false;
    close();
    return true;
}

void VXTextPanel::close(QObject *)
{
    // The delegate hears of the end while it is still bound and set. It is cleared before the
    // window hides, so a loss of key status caused by hiding returns early in windowDidResignKey()
    // instead of closing a second time.
    if (VXTextPanelDelegate *delegate = textDelegate())
        delegate->textPanelDidEndEditing(this);
    unbindDelegate();
    m_delegate = nullptr;
    for (const auto token : m_focusObservers)
        NotificationCenter::defaultCenter().removeObserver(token);
    m_focusObservers.clear();
    if (m_window) {
        m_window->hide();
        m_window->removeFromParentWindow();
    }
    m_focusWindow = nullptr;
}

void VXTextPanel::windowDidResignKey()
{
    if (!m_delegate)
        return;
    // Only an answer of false keeps the panel open; a delegate without the interface is not asked,
    // and its panel closes.
    if (VXTextPanelDelegate *delegate = textDelegate())
        if (delegate->textPanelShouldAutohide(this) == false)
            return;
    close();
}

void VXTextPanel::windowWillClose()
{
    close();
}

void VXTextPanel::windowDidMove()
{
    if (!m_window || !m_focusWindow)
        return;
    // The last frame is in the coordinates of the document window, so its corner still holds after
    // the move. It is set again at once, without animation, before the frame is worked out anew.
    m_window->setGeometry(QRect(m_lastWindowFrame.topLeft().toPoint(), m_window->size()));
    updateWindowFrame();
}

platform::foundation::UndoManager *VXTextPanel::windowWillReturnUndoManager() const
{
    // The panel's edits belong to the document's undo history, so the manager is that of the
    // document window; there is none while the panel is closed.
    return m_focusWindow ? platform::controls::WindowUndo::undoManager(m_focusWindow) : nullptr;
}

// --- Placing ---

QSizeF VXTextPanel::measuredText(double wrapWidth) const
{
    platform::controls::TextView *field = inputField();
    if (!field || field->toPlainText().isEmpty())
        return {};
    const QFontMetricsF metrics(field->font());
    if (wrapWidth > 0) {
        const QRectF wrapped = metrics.boundingRect(QRectF(0, 0, wrapWidth, 1e9), Qt::TextWordWrap | Qt::TextWrapAnywhere,
                                                    field->toPlainText());
        return QSizeF(std::ceil(wrapped.width()) + 2, std::ceil(wrapped.height()));
    }
    const QStringList lines = field->toPlainText().split(QLatin1Char('\n'));
    double width = 0;
    for (const QString &line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    // Room for the insertion point after the last character.
    return QSizeF(std::ceil(width) + 2, std::ceil(metrics.lineSpacing() * lines.size()));
}

// Works out the frame from the text, the parts shown and the point, then moves the window and lays
// out its parts. It must run after each change of one of these; without a document window it does
// nothing.
void VXTextPanel::updateWindowFrame()
{
    if (!m_window || !m_focusWindow)
        return;
    // The document window stands for the screen: the panel hangs centred below the point, kept
    // inside the window sideways and above its bottom edge. A text too wide for the window goes
    // on in lines; one too long for it scrolls in the field.
    const double screenWidth = m_focusWindow->width();
    const double screenHeight = m_focusWindow->height();
    // Comes to 135. With a text 265 wide, if that is above the minimum, the panel is 400 wide.
    const double besideText = 8 + 1 + 20 + 20 + cornerWidth - 2;
    // Comes to 23 with the font list and alignment row folded away and to 217 with both shown.
    const double belowText = 12 + 10 + 1 + (m_showsAlignment ? alignmentExtra : 0) + (m_showsFontList ? fontListHeight : 0);
    const double roomForText = std::max(minimumTextWidth, screenWidth - besideText);
    QSizeF text = measuredText();
    const bool wraps = text.width() > roomForText;
    // Measured 4 narrower than the room there is, so that the 2 added for the insertion point
    // still fit.
    if (wraps)
        text = measuredText(roomForText - 4);
    const double W = nearest(std::clamp(text.width(), minimumTextWidth, roomForText) + besideText);
    // Caps the height at that of the document window, but never below what the smallest text
    // needs. With the list open in a window 400 high, a text 500 high asks for 717 and gets 400,
    // and the field then shows its scroll bar as needed.
    const double H = nearest(std::min(std::max(text.height(), minimumTextHeight) + belowText,
                                      std::max(screenHeight, minimumTextHeight + belowText)));
    if (platform::controls::TextView *field = inputField()) {
        field->setLineWrapMode(wraps ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
        field->setVerticalScrollBarPolicy(text.height() + belowText > H ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }
    const double centred = nearest(m_focusPointBelow.x() - W / 2);
    // A panel 400 wide at a point with x 100 would start at -100 and is moved to 0; at x 750 in a
    // window 800 wide it would start at 550 and is moved to 400. If the panel is wider than the
    // window, the outer minimum wins and the right edges meet.
    const double x = std::min(screenWidth - W, std::max(0.0, centred));
    const double y = std::max(0.0, std::min(screenHeight - H, nearest(m_focusPointBelow.y())));
    // Holds the frame aimed at, not the one on screen, so it is already right while the window is
    // still moving there.
    m_lastWindowFrame = QRectF(x, y, W, H);
    const QRect frame = m_lastWindowFrame.toRect();
    // Only a visible window glides to its new frame; one not yet on screen is put there directly,
    // so that it does not open in the wrong place.
    if (m_window->isVisible() && m_window->geometry() != frame) {
        platform::controls::AnimationContext::runAnimationGroup([&](platform::controls::AnimationContext &context) {
            context.setDuration(0.1);
            platform::controls::Animator(m_window).setFrame(frame);
        });
    } else {
        m_window->setGeometry(frame);
    }
    if (QWidget *loaded = view())
        loaded->setGeometry(0, 0, frame.width(), frame.height());
    if (auto *pointing = qobject_cast<VXPointingView *>(view()))
        pointing->setDistance(W / 2 + (centred - x));
    layoutParts();
}

// Places the parts from the container's present size, with the text on top and the fonts and
// alignments below it. It changes no size of the window, so it can be called again at any time
// after loading.
void VXTextPanel::layoutParts()
{
    auto *pointing = qobject_cast<VXPointingView *>(view());
    QWidget *container = pointing ? pointing->containerView() : view();
    if (!container)
        return;
    // The container has to follow the view's new size first, since the width and height read below
    // come from it.
    if (pointing)
        pointing->updateContainerFrame();
    const int width = container->width();
    const int height = container->height();
    const int fontHeight = m_showsFontList ? int(fontListHeight) : 0;
    const int alignmentHeight = m_showsAlignment ? int(alignmentExtra) : 0;
    const int textHeight = height - fontHeight - alignmentHeight;
    if (QWidget *text = part("textContainer"))
        text->setGeometry(0, 0, width, textHeight);
    if (QWidget *corner = part("cornerContainer"))
        corner->setGeometry(width - int(cornerWidth) - 6, 4, int(cornerWidth), 28);
    // In a container 300 wide the box runs from 6 to 200 and the corner from 206 to 294, which
    // leaves 6 between them and at either side.
    if (QWidget *box = part("inputBox"))
        box->setGeometry(6, 4, width - int(cornerWidth) - 18, std::max(0, textHeight - 6));
    if (platform::controls::TextView *field = inputField())
        field->setGeometry(field->parentWidget()->rect().adjusted(4, 3, -4, -1));
    if (QWidget *fonts = part("fontContainer")) {
        fonts->setGeometry(0, textHeight, width, fontHeight + alignmentHeight);
        fonts->setVisible(m_showsFontList);
        const int alignmentRow = 30;
        if (QWidget *alignments = part("alignmentContainer"))
            alignments->setGeometry(6, alignmentHeight, width - 12, alignmentRow);
        // With the list open this starts at 38 and is 150 high. With it closed the height would be
        // -40, so it is held at 0.
        if (QWidget *scroll = part("fontScrollView"))
            scroll->setGeometry(6, alignmentHeight + alignmentRow + 4, width - 12,
                                std::max(0, fontHeight - alignmentRow - 10));
    }
}

// --- Parts shown ---

void VXTextPanel::openCloseFontList(QObject *)
{
    setShowsFontList(!m_showsFontList);
}

void VXTextPanel::setShowsFontList(bool shows)
{
    if (shows == m_showsFontList)
        return;
    // The keyboard in the list folding away stays in the panel, in its text.
    QWidget *fonts = part("fontContainer");
    // Done before the container is hidden below, while the focus can still be found inside it.
    if (!shows && fonts && fonts->isAncestorOf(QApplication::focusWidget()) && inputField())
        inputField()->setFocus(Qt::OtherFocusReason);
    // The alignment row comes and goes with the list. This call already places the window once
    // with the old state of the list; the call to updateWindowFrame() below brings it to the final
    // size.
    setShowsAlignment(shows);
    m_showsFontList = shows;
    // The rows are asked for when the list opens, and with them the samples, which are made on
    // first use.
    if (shows && fontTable())
        fontTable()->reloadData();
    updateWindowFrame();
    if (VXButton *button = openButton())
        button->setName(shows ? QStringLiteral("TextPanelHideFonts") : QStringLiteral("TextPanelShowFonts"));
    layoutParts();
}

void VXTextPanel::setShowsAlignment(bool shows)
{
    if (shows == m_showsAlignment)
        return;
    m_showsAlignment = shows;
    updateWindowFrame();
    auto *alignments = qobject_cast<platform::appkit::View *>(part("alignmentContainer"));
    if (!alignments)
        return;
    alignments->setVisible(shows);
    platform::controls::AnimationContext::runAnimationGroup([&](platform::controls::AnimationContext &context) {
        // On request the fade is stretched to 2.5 seconds; otherwise the duration of the animation
        // context stays as it is.
        if (platform::controls::SlowMotion::isRequested())
            context.setDuration(2.5);
        platform::controls::Animator(alignments).setAlphaValue(shows ? 1.0 : 0.0);
    });
}

// --- Values from the delegate ---

QString VXTextPanel::text() const
{
    platform::controls::TextView *field = inputField();
    return field ? field->toPlainText() : QString();
}

void VXTextPanel::setText(const QString &text)
{
    platform::controls::TextView *field = inputField();
    // The delegate's echo of what was just typed must not move the insertion point.
    if (!field || field->toPlainText() == text)
        return;
    // Replacing the text makes the field report a change; the flag keeps controlTextDidChange()
    // from sending it to the delegate as if it had been typed.
    m_showingValue = true;
    field->setString(text);
    m_showingValue = false;
    // The alignment is a format of the paragraphs, which have just been replaced, so it is applied
    // to the new ones.
    setAlignment(m_alignment);
    updateWindowFrame();
}

void VXTextPanel::setTextColor(const Color &color)
{
    m_textColor = color;
    if (platform::controls::ColorWell *well = colorWell())
        well->setColour(toQColor(color));
}

void VXTextPanel::setFontName(const QString &name)
{
    if (name == m_fontName)
        return;
    m_fontName = name;
    // A font that is not in the list is remembered, but the row selected before stays selected.
    const int row = availableFonts().indexOf(name);
    platform::controls::TableView *table = fontTable();
    if (row < 0 || !table)
        return;
    // Selecting the row calls selectionDidChange(), which would otherwise hand the delegate its
    // own font as a new choice.
    m_choosingFont = true;
    table->selectRow(row);
    m_choosingFont = false;
    platform::controls::ScrollView::scrollRectToVisible(table, table->rectOfRow(row));
}

void VXTextPanel::setAlignment(int alignment)
{
    // The value is kept as given, although the panel may show another: -1 stays -1 while the left
    // button is lit.
    m_alignment = alignment;
    // The alignments the panel does not offer show as left.
    const bool offered = alignment == centerAlignment || alignment == rightAlignment;
    const int shown = offered ? alignment : leftAlignment;
    for (int index = 0; index < 3; ++index)
        if (VXButton *button = m_allButton[index])
            button->setState(index == shown ? VXButton::onState : VXButton::offState);
    if (platform::controls::TextView *field = inputField()) {
        const Qt::Alignment flags = shown == rightAlignment    ? Qt::AlignRight
                                    : shown == centerAlignment ? Qt::AlignHCenter
                                                               : Qt::AlignLeft;
        QTextCursor cursor(field->document());
        cursor.select(QTextCursor::Document);
        QTextBlockFormat format;
        format.setAlignment(flags);
        // Applying a format also counts as a change of the text in QTextEdit, so it is marked as
        // not typed. Merging sets the alignment alone and leaves the other paragraph settings as
        // they are.
        m_showingValue = true;
        cursor.mergeBlockFormat(format);
        m_showingValue = false;
    }
}

// --- Changes made in the panel ---

void VXTextPanel::controlTextDidChange()
{
    if (m_showingValue)
        return;
    if (VXTextPanelDelegate *delegate = textDelegate())
        delegate->setTextPanelString(text());
    updateWindowFrame();
}

// Turns the button pressed into its alignment, with left for a sender that is neither of the other
// two. The buttons are not switched here; that happens in setAlignment() once the delegate's new
// value arrives.
void VXTextPanel::updateAlignment(QObject *sender)
{
    const int value = sender == m_allButton[rightAlignment]    ? rightAlignment
                      : sender == m_allButton[centerAlignment] ? centerAlignment
                                                               : leftAlignment;
    if (VXTextPanelDelegate *delegate = textDelegate())
        delegate->setTextPanelAlignment(value);
}

void VXTextPanel::selectAlignment(QObject *sender)
{
    const int tag = sender ? sender->property(tagProperty).toInt() : -1;
    // The menu item is passed on as the button of the same alignment, so menu and buttons take one
    // path to the delegate.
    if (tag >= leftAlignment && tag <= rightAlignment)
        updateAlignment(m_allButton[tag]);
}

void VXTextPanel::updateColorFromWell(QObject *)
{
    platform::controls::ColorWell *well = colorWell();
    // Without a delegate to receive it, the colour picked is dropped.
    VXTextPanelDelegate *delegate = textDelegate();
    if (!well || !delegate)
        return;
    const QColor colour = well->colour();
    delegate->setTextPanelColor(Color::sRGB(colour.redF(), colour.greenF(), colour.blueF(), colour.alphaF()));
}

void VXTextPanel::showColorPicker(QObject *)
{
    if (platform::controls::ColorWell *well = colorWell())
        well->activate();
}

void VXTextPanel::selectFont(QObject *sender)
{
    const int index = sender ? sender->property(tagProperty).toInt() : -1;
    if (platform::controls::TableView *table = fontTable(); table && index >= 0 && index < table->numberOfRows()) {
        // Shows the menu's choice in the list without letting selectionDidChange() report it;
        // chooseFont() below is then the only call that reaches the delegate.
        m_choosingFont = true;
        table->selectRow(index);
        m_choosingFont = false;
    }
    chooseFont(index);
}

// Hands the delegate the name at this place in availableFonts(). Menu tags and table rows both
// arrive here, and an index outside the list, such as -1, is ignored.
void VXTextPanel::chooseFont(int index)
{
    const QStringList fonts = availableFonts();
    if (index < 0 || index >= fonts.size())
        return;
    if (VXTextPanelDelegate *delegate = textDelegate())
        delegate->setTextPanelFontName(fonts[index]);
}

// --- Font list ---

QStringList VXTextPanel::availableFonts()
{
    if (!m_availableFonts) {
        QStringList families;
        for (const QString &family : QFontDatabase::families())
            families.append(VXFontLoader::familyName(family));
        // Different families of the database can be given the same name above; each name is to
        // have one row.
        families.removeDuplicates();
        m_availableFonts = families;
    }
    return *m_availableFonts;
}

// One line of text per font, set in that font, for the rows of the list. A font that cannot be
// resolved still gets a row, in the system font, because leaving it out would shift the rows after
// it against availableFonts() and choose the wrong font.
QList<AttributedString> VXTextPanel::samples()
{
    if (!m_samples) {
        QList<AttributedString> made;
        for (const QString &name : availableFonts()) {
            platform::appkit::TextAttributes attributes;
            QString shown = name.isEmpty() ? QStringLiteral("No Font Name") : name;
            QFont font(name);
            font.setPixelSize(int(sampleSize));
            // Aliases of the font configuration ("Sans Serif") resolve to a real family.
            if (!QFontInfo(font).family().isEmpty()) {
                attributes.font = font;
            } else {
                Log::line(QStringLiteral("Warning: Font with name %1 could not be loaded!").arg(name), Log::Level::Warning);
                QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
                system.setPixelSize(int(sampleSize));
                attributes.font = system;
                shown = QStringLiteral("Broken Font");
            }
            made << AttributedString(shown, attributes);
        }
        m_samples = made;
    }
    return *m_samples;
}

int VXTextPanel::numberOfRows(const platform::controls::TableView &) const
{
    // The cast is needed because the samples are made and stored by the first call that asks for
    // them.
    return int(const_cast<VXTextPanel *>(this)->samples().size());
}

QVariant VXTextPanel::objectValue(const platform::controls::TableView &, int row) const
{
    const QList<AttributedString> all = const_cast<VXTextPanel *>(this)->samples();
    // A row outside the list gives an empty value instead of reading past its end.
    return row >= 0 && row < all.size() ? QVariant::fromValue(all[row]) : QVariant();
}

void VXTextPanel::selectionDidChange(platform::controls::TableView &table)
{
    // Reports only rows chosen by the user; setFontName() and selectFont() set the flag while they
    // select a row themselves.
    if (!m_choosingFont)
        chooseFont(table.selectedRow());
}
