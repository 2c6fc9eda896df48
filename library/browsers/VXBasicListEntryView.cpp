/*
 * Builds, places and paints a list entry whose buttons depend on its feature bits. applyFeatures()
 * makes the buttons anew and layoutButtons() places them from the right edge; the title then takes
 * its room from where the Copy button landed, so the layout has to be current before the title is
 * measured. Entering or leaving with the pointer sets m_mouseInside, which changes the title at
 * the next repaint, while the buttons fade from a zero-delay timer. A press on the title band is
 * handed to the drag button until it is released.
 */
#include "library/browsers/VXBasicListEntryView.h"

#include "library/browsers/VXListEntryViewDelegate.h"
#include "library/controls/VXButton.h"
#include "library/controls/VXDragButton.h"
#include "library/resources/LocalizedText.h"
#include "platform/controls/AnimationContext.h"
#include "platform/controls/Animator.h"
#include "platform/controls/Button.h"
#include "platform/controls/SlowMotion.h"
#include "platform/foundation/Timer.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

using platform::controls::AnimationContext;
using platform::controls::Animator;
using platform::foundation::Timer;

namespace {

const QColor titleColour(17, 62, 91);

// A frame given y up from the entry's bottom edge, in view coordinates.
QRect fromBottom(double x, double y, double width, double height, double entryHeight)
{
    // The top edge is entryHeight - y - height; toAlignedRect() then rounds outwards, so a
    // fractional frame grows rather than losing an edge.
    return QRectF(x, entryHeight - y - height, width, height).toAlignedRect();
}

}  // namespace

VXBasicListEntryView::VXBasicListEntryView(std::uint64_t features, QWidget *parent) : VXListEntryView(features, parent)
{
    // The base constructor ran the base container setup; this look places the container itself.
    setupDetailContainer();
    // Called here because a virtual call from the base constructor cannot reach this class, whose
    // button pointers are not yet initialised at that point.
    applyFeatures();
}

void VXBasicListEntryView::applyFeatures()
{
    // Every call rebuilds from nothing. The old widgets are deleted at once, so pointers taken
    // earlier from dragButton() and its siblings end here.
    for (QWidget *element : std::initializer_list<QWidget *>{m_dragButton, m_removeButton, m_copyButton, m_pasteButton, m_enabledBox})
        delete element;
    // Null means the feature is absent: titleX(), maximumTitleWidth() and layoutButtons() all test
    // these pointers instead of the feature bits.
    m_dragButton = nullptr;
    m_removeButton = m_copyButton = m_pasteButton = nullptr;
    m_enabledBox = nullptr;
    const std::uint64_t features = this->features();
    const double H = height();
    if (features & draggable) {
        m_dragButton = new VXDragButton(this);
        m_dragButton->setTarget(this);
        m_dragButton->setAction(QStringLiteral("dragEntry:"));
    }
    if (features & removable) {
        m_removeButton = new VXButton(this);
        m_removeButton->setTitle(QString());
        m_removeButton->setName(QStringLiteral("Remove"));
        m_removeButton->setTarget(this);
        m_removeButton->setAction(QStringLiteral("removeEntry:"));
    }
    if (features & enableBox) {
        m_enabledBox = new platform::controls::Button(this);
        m_enabledBox->setButtonType(platform::controls::Button::ButtonType::Switch);
        // The top comes out as H - (H - 26) - 22 = 4 whatever the height, and the box spans x 23
        // to 35.
        m_enabledBox->setGeometry(fromBottom(23, H - 26, 12, 22, H));
        m_enabledBox->setState(platform::controls::Button::State::On);
        m_enabledBox->setTarget(this);
        m_enabledBox->setAction(QStringLiteral("enableEntry:"));
        // The entry's own state changes before enableEntry() runs, so code called from there
        // already sees the new value. A sender that is not a Button counts as off.
        setCommandHandler(QStringLiteral("enableEntry:"), [this](QObject *sender) {
            auto *box = qobject_cast<platform::controls::Button *>(sender);
            const bool on = box && box->state() == platform::controls::Button::State::On;
            setIsEnabled(on);
            enableEntry(on);
            setNeedsDisplay();
        });
    }
    if (features & copyable) {
        QFont small = font();
        small.setPointSizeF(9);
        m_pasteButton = new VXButton(this);
        m_copyButton = new VXButton(this);
        const std::pair<VXButton *, const char *> buttons[] = {{m_pasteButton, "Paste"}, {m_copyButton, "Copy"}};
        for (const auto &[button, title] : buttons) {
            button->setTitleFont(small);
            button->setName(QStringLiteral("SmallWhite"));
            // The translated title has to be set first, because the width below is measured from
            // it.
            button->setTitle(QVXExtension::localized(QString::fromLatin1(title)));
            // As wide as its word, so that the title beside it keeps its room.
            button->resize(int(std::ceil(QFontMetricsF(small).horizontalAdvance(button->title()))) + 8, 18);
            button->setTarget(this);
            // The action comes from the untranslated word, "Paste" giving "paste:", so it stays
            // the same in every language.
            button->setAction(QString::fromLatin1(title).toLower() + QLatin1Char(':'));
        }
    }
    // Copy and Paste must have their widths by now, since they are placed by their right edges.
    layoutButtons();
    // The pointer is not over a new entry: its buttons start hidden, without a fade.
    for (VXButton *button : {static_cast<VXButton *>(m_dragButton), m_removeButton, m_copyButton, m_pasteButton}) {
        if (button)
            button->setAlphaValue(0);
    }
}

VXBasicListEntryView::~VXBasicListEntryView()
{
    // The pending callback captures this, so it must not fire once the entry is gone.
    if (m_updateTimer)
        m_updateTimer->invalidate();
}

void VXBasicListEntryView::setupDetailContainer()
{
    if (!m_detailContainer) {
        VXListEntryView::setupDetailContainer();
        return;
    }
    // The height is set first because the next line converts from it. An empty entry is 45 high,
    // which puts the container's top at 45 - 13 - 0 = 32, the same top that setContentView() and
    // resizeEvent() use.
    resize(width(), int(preferredHeight()));
    m_detailContainer->setGeometry(fromBottom(21, 13, width() - 40, 0, height()));
}

double VXBasicListEntryView::preferredHeight() const
{
    // m_contentView is a QPointer, so a content view destroyed elsewhere counts as none and the
    // height falls back to 45.
    return titleHeight + (m_contentView ? m_contentView->height() : 0);
}

void VXBasicListEntryView::setContentView(QWidget *view)
{
    // The old view is detached, not deleted, and has no parent to delete it afterwards. Setting
    // the same view again skips this.
    if (m_contentView && m_contentView != view)
        m_contentView->setParent(nullptr);
    m_contentView = view;
    if (view) {
        m_detailContainer->setGeometry(21, 32, width() - 40, view->height());
        view->setParent(m_detailContainer);
        view->setGeometry(0, 0, m_detailContainer->width(), view->height());
        // Qt hides a widget when its parent changes, so it has to be shown again.
        view->show();
    }
    // The entry does not resize itself here; the delegate is told, as preferredHeight() may have
    // changed. This also happens when the view is null.
    if (delegate())
        delegate()->listEntryNeedUpdate(this, false);
}

void VXBasicListEntryView::setIsEnabled(bool enabled)
{
    // Changes the state without calling enableEntry(); only the check box's command does that.
    m_isEnabled = enabled;
    if (m_enabledBox)
        m_enabledBox->setState(enabled ? platform::controls::Button::State::On : platform::controls::Button::State::Off);
    setNeedsDisplay();
}

QFont VXBasicListEntryView::titleFont() const
{
    // Measuring, shortening and drawing the title all use this font, so their widths agree.
    QFont titleFont = font();
    titleFont.setPointSizeF(14);
    titleFont.setStrikeOut(!m_isEnabled);
    return titleFont;
}

double VXBasicListEntryView::titleX() const
{
    // With the check box ending at x 35, 43 leaves a gap of 8.
    return m_enabledBox ? 43 : 23;
}

double VXBasicListEntryView::maximumTitleWidth() const
{
    // Room up to 5 short of the Copy button: with that button at x 186 and no check box, 186 - 5 -
    // 23 = 158.
    return m_copyButton ? m_copyButton->x() - 5 - titleX() : width() - titleX() - 20;
}

QRectF VXBasicListEntryView::titleRect() const
{
    const QFontMetricsF metrics(titleFont());
    double titleWidth = metrics.horizontalAdvance(title());
    if (m_mouseInside)
        titleWidth = std::min(titleWidth, maximumTitleWidth());
    const double h = metrics.height();
    // The height cancels out: the top is 21 - h, so the title's bottom stays at 21 however tall
    // the content makes the entry.
    return QRectF(titleX(), height() - (height() - 21) - h, titleWidth, h);
}

QString VXBasicListEntryView::displayedTitle() const
{
    // While the pointer is away the buttons are transparent, so the title may run across their
    // place.
    if (!m_mouseInside)
        return title();
    return QFontMetricsF(titleFont()).elidedText(title(), Qt::ElideRight, std::floor(maximumTitleWidth()));
}

void VXBasicListEntryView::drawRect(QPainter &painter, const QRectF &)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    // The half-pixel offsets centre the one-wide outline on whole pixels, which keeps its straight
    // sides sharp under antialiasing.
    frame.addRoundedRect(QRectF(15.5, 1.5, width() - 29, height() - 3), 4, 4);
    painter.fillPath(frame, QColor(255, 255, 255, 26));
    painter.setPen(QPen(QColor(198, 198, 198), 1));
    painter.drawPath(frame);

    const QRectF rect = titleRect();
    painter.setFont(titleFont());
    // The title shadow: white, one point right and down.
    painter.setPen(Qt::white);
    // The shadow goes first, so that the title covers it where they overlap.
    painter.drawText(rect.translated(1, 1), Qt::AlignLeft | Qt::AlignVCenter, displayedTitle());
    painter.setPen(titleColour);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, displayedTitle());
}

// At a preferred height of 105 the container gets 105 - 45 = 60 from y 32, leaving 13 below it.
// Entries narrower than 40 or lower than 45 give it a zero size, not a negative one.
void VXBasicListEntryView::resizeEvent(QResizeEvent *event)
{
    VXListEntryView::resizeEvent(event);
    // The container grows with the entry.
    if (m_detailContainer)
        m_detailContainer->setGeometry(21, 32, std::max(0, width() - 40), std::max(0, height() - int(titleHeight)));
    // The content keeps to the container's width, so nothing of it stands out of the frame.
    if (m_contentView && m_detailContainer)
        m_contentView->resize(m_detailContainer->width(), m_contentView->height());
    layoutButtons();
}

void VXBasicListEntryView::layoutButtons()
{
    // Placed from the present width: an entry is sized while hidden, and Qt then reports the
    // first size without the one before it, so the buttons cannot follow by differences.
    const int W = width();
    if (m_dragButton)
        m_dragButton->setGeometry(W - 34, 19, 16, 8);
    if (m_removeButton)
        m_removeButton->setGeometry(W - 31, 6, 11, 11);
    // Drag and remove share one column, so one reserve serves either or both. It puts the end at W
    // - 36, 2 left of the drag button.
    const int reserve = (m_dragButton || m_removeButton) ? 19 : 0;
    // Copy and Paste stand close together left of the drag button, leaving the title its room.
    const int end = W - 17 - reserve;
    if (m_pasteButton)
        m_pasteButton->move(end - m_pasteButton->width(), 8);
    // Paste is placed first because Copy stands against it. With W = 300, a drag button, Paste 40
    // wide and Copy 36 wide, the end is 264, Paste starts at 224 and Copy at 222 - 36 = 186.
    if (m_copyButton)
        m_copyButton->move((m_pasteButton ? m_pasteButton->x() - 2 : end) - m_copyButton->width(), 8);
}

void VXBasicListEntryView::mouseDown(const platform::appkit::Event &event)
{
    // The band above the content, where the title stands; its buttons take their own presses.
    m_draggingByTitle = m_dragButton && event.locationInView.y() < m_detailContainer->y();
    if (m_draggingByTitle)
        m_dragButton->mouseDown(event);
}

void VXBasicListEntryView::mouseDragged(const platform::appkit::Event &event)
{
    // Decided at the press, not from the present position, so the drag goes on after the pointer
    // leaves the title band.
    if (m_draggingByTitle)
        m_dragButton->mouseDragged(event);
}

void VXBasicListEntryView::mouseUp(const platform::appkit::Event &event)
{
    if (m_draggingByTitle)
        m_dragButton->mouseUp(event);
    m_draggingByTitle = false;
}

void VXBasicListEntryView::enterEvent(QEnterEvent *event)
{
    VXListEntryView::enterEvent(event);
    m_mouseInside = true;
    updateElementVisibility();
    setNeedsDisplay();
}

void VXBasicListEntryView::leaveEvent(QEvent *event)
{
    VXListEntryView::leaveEvent(event);
    m_mouseInside = false;
    updateElementVisibility();
    setNeedsDisplay();
}

void VXBasicListEntryView::copy()
{
    VXListEntryView::copy();
    // What can be pasted may have changed with this copy. Away from the pointer this can wait, as
    // the next fade-in asks again.
    if (m_mouseInside && m_pasteButton && delegate())
        m_pasteButton->setEnabled(delegate()->acceptPasteForListEntry(this));
}

void VXBasicListEntryView::updateElementVisibility()
{
    // One pending pass is enough: it reads m_mouseInside when it fires, so a quick leave and
    // return ends in a single fade to the latest state.
    if (m_updateTimer && m_updateTimer->isValid())
        return;
    m_updateTimer = Timer::schedule(0, false, [this](Timer &) { applyElementVisibility(); }, this);
}

void VXBasicListEntryView::applyElementVisibility()
{
    // Let go first, so that a pointer change from here on schedules a new pass.
    m_updateTimer.reset();
    AnimationContext::beginGrouping();
    AnimationContext::current().setDuration(
        platform::controls::SlowMotion::duration(AnimationContext::defaultDuration, 2.5));
    const double alpha = m_mouseInside ? 1 : 0;
    for (VXButton *button : {static_cast<VXButton *>(m_dragButton), m_removeButton, m_copyButton, m_pasteButton}) {
        if (button)
            Animator(button).setAlphaValue(alpha);
    }
    AnimationContext::endGrouping();
    // Asked at every fade-in, since the delegate's answer may have changed while the pointer was
    // elsewhere.
    if (m_mouseInside && m_pasteButton && delegate())
        m_pasteButton->setEnabled(delegate()->acceptPasteForListEntry(this));
}
