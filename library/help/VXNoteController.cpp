/*
 * Sizes, places and closes a note laid over another window. Once the window is loaded, its outlets
 * are fetched and the buttons found are connected to buttonPressed(). adjustWindowSize() measures
 * the content and layOut() places the parts with the same margins. attachToWindow() makes the note
 * a child of the parent's window and filters that window's events, so that a resize repositions
 * the note and a close detaches it. A button press tells the delegate first, then detaches.
 */
#include "library/help/VXNoteController.h"

#include "library/help/HelpInterfaceClasses.h"
#include "library/help/VXNoteControllerDelegate.h"
#include "platform/appkit/Overlay.h"
#include "platform/controls/TextView.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

// Margins around the content: the buttons' row and the body's sides, and above, between and
// below the title, the body and the buttons. The top margin includes the part that overhangs
// the parent's top edge.
constexpr int leftMargin = 32;
constexpr int buttonGap = 8;
constexpr int rightMargin = 39;
constexpr int bodyLeft = 40;
// The left side's 40 plus 41 on the right: a note 350 wide has a body 269 wide.
constexpr int bodyInset = 81;
constexpr int topMargin = 77;
constexpr int titleGap = 8;
constexpr int bodyGap = 28;
constexpr int bottomMargin = 53;
constexpr int overhang = 26;
constexpr int anchorInset = 66;

// isHidden() is true only for a widget hidden explicitly, so the widths are already right before
// the note is first shown.
int intrinsicWidth(const QWidget *widget)
{
    return widget && !widget->isHidden() ? widget->sizeHint().width() : 0;
}

int intrinsicHeight(const QWidget *widget)
{
    return widget ? widget->sizeHint().height() : 0;
}

}  // namespace

VXNoteController::VXNoteController(QObject *parent)
    : VXWindowController(parent)
{
}

VXNoteController::~VXNoteController()
{
    // A note attached to a window belongs to it; take it along.
    if (QWidget *note = isLoaded() ? window() : nullptr; note && note->parentWidget())
        note->deleteLater();
}

void VXNoteController::loadWindow()
{
    registerHelpInterfaceClasses();
    VXWindowController::loadWindow();
}

void VXNoteController::windowDidLoad()
{
    QWidget *note = window();
    note->setAttribute(Qt::WA_TranslucentBackground);
    note->setAutoFillBackground(false);
    m_titleTF = outlet<QLabel>(QStringLiteral("titleTF"));
    m_textView = outlet<platform::controls::TextView>(QStringLiteral("textView"));
    m_background = outlet<QWidget>(QStringLiteral("background"));
    // The body is measured without a margin; shown with one it would not fit.
    if (m_textView)
        m_textView->document()->setDocumentMargin(0);
    m_cancelButton = outlet<QPushButton>(QStringLiteral("cancelButton"));
    m_otherButton = outlet<QPushButton>(QStringLiteral("otherButton"));
    m_approveButton = outlet<QPushButton>(QStringLiteral("approveButton"));
    // The close button is not kept in a member; it only needs the connection.
    for (QPushButton *button : {m_cancelButton.data(), m_otherButton.data(), m_approveButton.data(),
                                outlet<QPushButton>(QStringLiteral("closeButton"))}) {
        if (button)
            connect(button, &QPushButton::clicked, this, [this, button] { buttonPressed(button); });
    }
}

void VXNoteController::adjustWindowSize()
{
    QWidget *note = window();
    if (!note)
        return;
    // A hidden button adds no width, but both gaps stay: buttons of 80, 90 and 100 need 270 + 32 +
    // 16 + 39 = 357, more than the minimum of 350.
    const int width = std::max(int(minimumWidth), intrinsicWidth(m_cancelButton) + intrinsicWidth(m_otherButton) +
                                                      intrinsicWidth(m_approveButton) + leftMargin + 2 * buttonGap +
                                                      rightMargin);
    double bodyHeight = 0;
    if (m_textView) {
        // Setting the width on a clone leaves the layout of the shown document alone.
        std::unique_ptr<QTextDocument> measured(m_textView->document()->clone());
        measured->setTextWidth(width - bodyInset);
        bodyHeight = measured->documentLayout()->documentSize().height();
    }
    // A body 120.3 high gives 121 + 5 = 126; with a title of 20 and buttons of 30 the note becomes
    // 126 + 20 + 30 + 166 = 342 high.
    const int textHeight =
        int(std::clamp(std::ceil(bodyHeight) + 5, minimumTextHeight, maximumTextHeight));
    const int height = textHeight + intrinsicHeight(m_titleTF) + intrinsicHeight(m_approveButton) + topMargin +
                       titleGap + bodyGap + bottomMargin;
    note->resize(width, height);
    layOut();
    if (note->isVisible())
        note->update();
}

void VXNoteController::layOut()
{
    QWidget *note = window();
    const int width = note->width();
    const int height = note->height();
    const int buttonHeight = intrinsicHeight(m_approveButton);
    const int titleHeight = intrinsicHeight(m_titleTF);
    const int buttonsTop = height - bottomMargin - buttonHeight;
    if (m_background)
        m_background->setGeometry(0, overhang, width, height - overhang);
    if (m_titleTF)
        m_titleTF->setGeometry(bodyLeft, topMargin, width - bodyInset, titleHeight);
    if (m_textView) {
        // Undoes the sum in adjustWindowSize(): at a height of 342 the buttons start at 259 and
        // the body at 105, and 259 - 28 - 105 gives back the 126.
        const int bodyTop = topMargin + titleHeight + titleGap;
        m_textView->setGeometry(bodyLeft, bodyTop, width - bodyInset, buttonsTop - bodyGap - bodyTop);
    }
    int right = width - rightMargin;
    for (QPushButton *button : {m_approveButton.data(), m_otherButton.data()}) {
        if (!button)
            continue;
        const int buttonWidth = intrinsicWidth(button);
        button->setGeometry(right - buttonWidth, buttonsTop, buttonWidth, buttonHeight);
        right -= buttonWidth + buttonGap;
    }
    if (m_cancelButton)
        m_cancelButton->setGeometry(leftMargin, buttonsTop, intrinsicWidth(m_cancelButton), buttonHeight);
}

void VXNoteController::positionOnWindow(QWidget *parent)
{
    auto *note = qobject_cast<platform::appkit::Overlay *>(window());
    if (!note || !parent)
        return;
    const QPoint parentOrigin = parent->mapToGlobal(QPoint(0, 0));
    // The anchor lies 66 from the note's right edge: for a parent at 100, 800 wide, and a fraction
    // of 0.5, a note 350 wide starts at 216, which puts its anchor at 500, the parent's middle.
    const int x = parentOrigin.x() + int(parent->width() * m_locationFix) - (note->width() - anchorInset);
    const int y = parentOrigin.y() - overhang;
    note->setScreenFrame(QRect(QPoint(x, y), note->size()));
}

// Does not size the note: call adjustWindowSize() before it, as the position depends on the note's
// width.
void VXNoteController::attachToWindow(QWidget *parent, double location)
{
    QWidget *note = window();
    if (!note || !parent || note->parentWidget())
        return;
    m_parent = parent->window();
    m_parent->installEventFilter(this);
    m_locationFix = location;
    note->setParent(m_parent);
    positionOnWindow(m_parent);
    // setParent() hides a widget, so the note has to be shown again.
    note->show();
    note->raise();
    note->activateWindow();
    note->setFocus();
}

bool VXNoteController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_parent) {
        if (event->type() == QEvent::Resize)
            positionOnWindow(m_parent);
        else if (event->type() == QEvent::Close)
            detach();
    }
    return VXWindowController::eventFilter(watched, event);
}

void VXNoteController::buttonPressed(QAbstractButton *button)
{
    // The delegate is told while the note is still attached, so parentWindow() still answers
    // during the call.
    if (m_delegate)
        m_delegate->noteWasClosedByButton(this, button);
    detach();
}

void VXNoteController::detach()
{
    if (m_parent)
        m_parent->removeEventFilter(this);
    m_parent = nullptr;
    if (QWidget *note = isLoaded() ? window() : nullptr) {
        note->hide();
        // Without a parent the note outlives the window it hung from and can be attached again.
        note->setParent(nullptr);
    }
}
