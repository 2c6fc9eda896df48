/*
 * Keeps an ordered set of entry views stacked upwards from the bottom and animates them to their
 * places whenever order, selection or height changes. The insert, remove, move and select
 * operations change the state first and then call updateListLayout, which either runs
 * refreshLayout within the call or leaves it to the list's single timer. refreshLayout works out
 * each frame from the entries' preferred heights, and its completion handler settles the entries
 * once no pass is running. Inserting, removing and moving register their inverse with the window's
 * undo manager, while a drag registers one step at its end. Positions are computed with y upwards
 * and flipped for Qt by toView.
 */
#include "library/browsers/VXListView.h"

#include "library/browsers/VXListEntryView.h"
#include "library/resources/LocalizedText.h"
#include "library/resources/VXColor.h"
#include "library/views/VXColorView.h"
#include "platform/animation/Layer.h"
#include "platform/animation/Transaction.h"
#include "platform/controls/AnimationContext.h"
#include "platform/controls/Animator.h"
#include "platform/controls/SlowMotion.h"
#include "platform/controls/WindowUndo.h"
#include "platform/foundation/Color.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UndoManager.h"

#include <QColor>
#include <QEvent>
#include <QResizeEvent>

#include <algorithm>

using platform::controls::AnimationContext;
using platform::controls::Animator;
using platform::foundation::Log;
using platform::foundation::Timer;

namespace {

// Keeps a removed entry alive while an undo step may put it back, and deletes it when the step
// goes without having done so.
struct HeldEntry {
    explicit HeldEntry(VXListEntryView *entry) : entry(entry) {}
    ~HeldEntry()
    {
        // A parent means the entry went back into a widget, which owns it from then on. The weak
        // pointer covers an entry that was destroyed in the meantime.
        if (entry && !entry->parent())
            entry->deleteLater();
    }
    QPointer<VXListEntryView> entry;
};

const QColor &dragShadowColor()
{
    static const QColor colour = QColor::fromRgbF(0, 0, 0, 0.5);
    return colour;
}

// The caller returns without changing anything after this warning.
void refuseIndex(const char *operation, qsizetype index, qsizetype count)
{
    Log::warning(QStringLiteral("%1 given index %2 outside a list of %3 entries")
                     .arg(QLatin1String(operation))
                     .arg(index)
                     .arg(count));
}

}  // namespace

VXListView::VXListView(QWidget *parent) : View(parent)
{
    m_lastLine = new VXColorView(this);
    m_lastLine->setColor(platform::foundation::Color::calibratedWhite(205.0 / 255.0, 1));
    m_lastLine->setGeometry(0, height() - 1, width(), 1);
    setAttribute(Qt::WA_TranslucentBackground);
}

VXListView::~VXListView()
{
    // The timer's callback captures the bare list pointer, so it is stopped before the members go.
    if (m_updateTimer)
        m_updateTimer->invalidate();
    m_updateTimer.reset();
    // The registered steps capture the bare list pointer too. Dropping them also releases their
    // HeldEntry holders, which delete the removed entries that have no parent.
    if (m_undoManager)
        m_undoManager->removeAllActionsWithTarget(this);
    if (auto client = delegate(); client && client->listViewWillDealloc)
        client->listViewWillDealloc(this);
}

// Flips a rectangle between y upwards and Qt's y downwards. In a list 200 high, a 58 high entry at
// y 0 gets the Qt y 200 - 0 - 58 = 142. The height is a parameter because a layout pass places
// entries for the height the list is about to have, not its present one.
QRectF VXListView::toView(const QRectF &listFrame, double listHeight) const
{
    return QRectF(listFrame.x(), listHeight - listFrame.y() - listFrame.height(), listFrame.width(),
                  listFrame.height());
}

// Undoes toView for the list's present height, so during a height animation the result belongs to
// that moment only.
QRectF VXListView::frameInList(const QWidget *subview) const
{
    const QRectF frame = subview->geometry();
    return QRectF(frame.x(), height() - frame.y() - frame.height(), frame.width(), frame.height());
}

// Answers -1 for null and for an entry that is not in this list.
qsizetype VXListView::indexOfEntry(const VXListEntryView *entry) const
{
    const auto found = std::find(m_entries.begin(), m_entries.end(), entry);
    return found == m_entries.end() ? -1 : qsizetype(found - m_entries.begin());
}

double VXListView::neededHeight() const
{
    double needed = 0;
    for (const auto *entry : m_entries)
        needed += entry->preferredHeight();
    return needed;
}

// Without an undo manager for the window the change stands but cannot be undone, and the action is
// dropped on return along with whatever it captured. With the default denomination, "Insert "
// gives the translation key "Insert entry".
void VXListView::registerUndo(std::function<void()> action, const QString &operation)
{
    auto *undoManager = platform::controls::WindowUndo::undoManager(this);
    if (!undoManager)
        return;
    m_undoManager = undoManager;
    undoManager->registerUndo(this, std::move(action));
    undoManager->setActionName(QVXExtension::localized(operation + m_entryDenomination));
}

void VXListView::insertListEntry(VXListEntryView *entry, qsizetype index)
{
    if (!entry)
        return;
    // An index equal to the count is valid and appends, which is what addListEntry relies on.
    if (index < 0 || index > qsizetype(m_entries.size())) {
        refuseIndex("insertListEntry", index, qsizetype(m_entries.size()));
        return;
    }
    // The entry slides in from the list's top edge.
    entry->setParent(this);
    entry->setGeometry(0, -int(entry->preferredHeight()), width(), int(entry->preferredHeight()));
    entry->setDelegate(this);
    // Qt hides a widget when its parent changes, so it has to be shown again here.
    entry->show();
    m_entries.insert(m_entries.begin() + index, entry);
    updateListLayout(nextPass);
    // The step removes by index, so it counts on later changes having been undone first. The
    // removal registers the matching insertion in turn.
    registerUndo([this, index] { removeListEntryAtIndex(index); }, QStringLiteral("Insert "));
    if (auto client = delegate(); client && client->didInsertEntry)
        client->didInsertEntry(this, entry, index);
}

void VXListView::addListEntry(VXListEntryView *entry)
{
    insertListEntry(entry, qsizetype(m_entries.size()));
}

void VXListView::removeListEntryAtIndex(qsizetype index)
{
    if (index < 0 || index >= qsizetype(m_entries.size())) {
        refuseIndex("removeListEntryAtIndex", index, qsizetype(m_entries.size()));
        return;
    }
    VXListEntryView *entry = m_entries[size_t(index)];
    // Deselecting comes while the entry is still in the list, so it is marked unselected and the
    // client hears of the empty selection before it hears of the removal.
    if (entry == m_selectedEntry)
        setSelectedEntry(nullptr);
    if (entry == m_draggedEntry)
        m_draggedEntry = nullptr;
    m_entries.erase(m_entries.begin() + index);
    entry->hide();
    // Taking the parent away ends Qt's ownership; from here HeldEntry decides when the entry is
    // deleted.
    entry->setParent(nullptr);
    updateListLayout(nextPass);
    // This local share keeps the entry alive until didRemoveEntry has returned, even when no undo
    // step was registered. In that case the entry is scheduled for deletion on return, unless the
    // client has given it a parent.
    auto held = std::make_shared<HeldEntry>(entry);
    registerUndo([this, held, index] {
        if (held->entry)
            insertListEntry(held->entry, index);
    }, QStringLiteral("Remove "));
    if (auto client = delegate(); client && client->didRemoveEntry)
        client->didRemoveEntry(this, entry);
}

void VXListView::removeListEntry(VXListEntryView *entry)
{
    const qsizetype index = indexOfEntry(entry);
    if (index < 0) {
        Log::warning(QStringLiteral("removeListEntry given an entry of another list"));
        return;
    }
    removeListEntryAtIndex(index);
}

// Going from the end keeps the indexes valid in both directions: entries removed at 2, 1 and 0 are
// put back at 0, 1 and 2, each time at the end of the list.
void VXListView::removeAllListEntries()
{
    while (!m_entries.empty())
        removeListEntryAtIndex(qsizetype(m_entries.size()) - 1);
}

// The target is the index the entry has after the move. With A B C D, moving 0 to 2 first leaves B
// C D and then gives B C A D, so swapping the two arguments restores the order.
void VXListView::moveEntryFrom(qsizetype from, qsizetype to)
{
    const auto count = qsizetype(m_entries.size());
    if (from < 0 || from >= count) {
        refuseIndex("moveEntryFrom", from, count);
        return;
    }
    if (from < m_fixed || to < m_fixed || to == from || to < 0 || to >= count)
        return;
    VXListEntryView *entry = m_entries[size_t(from)];
    m_entries.erase(m_entries.begin() + from);
    m_entries.insert(m_entries.begin() + to, entry);
    updateListLayout(nextPass);
    if (auto client = delegate(); client && client->didMoveEntry)
        client->didMoveEntry(this, entry, from, to);
    // A drag passes through here once for every slot it crosses, so endDrag registers a single
    // step for the whole way instead.
    if (!m_draggedEntry)
        registerUndo([this, from, to] { moveEntryFrom(to, from); }, QStringLiteral("Reorder "));
}

VXListEntryView *VXListView::entryAtIndex(qsizetype index) const
{
    if (index < 0 || index >= qsizetype(m_entries.size())) {
        refuseIndex("entryAtIndex", index, qsizetype(m_entries.size()));
        return nullptr;
    }
    return m_entries[size_t(index)];
}

// A null context finds the first entry that has none.
VXListEntryView *VXListView::entryForContext(const QObject *context) const
{
    for (auto *entry : m_entries) {
        if (entry->context() == context)
            return entry;
    }
    return nullptr;
}

// Null clears the selection. Both entries are updated before the layout is requested because an
// entry's preferred height depends on whether it is selected. The client also gets a null entry
// when the selection is cleared.
void VXListView::setSelectedEntry(VXListEntryView *entry)
{
    if (entry == m_selectedEntry)
        return;
    if (m_selectedEntry)
        m_selectedEntry->setSelected(false);
    m_selectedEntry = entry;
    if (entry)
        entry->setSelected(true);
    // Stays set until a pass reports the selected entry through shouldShowFrame, so it outlasts
    // passes with no selection.
    m_scrollToSelected = true;
    if (auto client = delegate(); client && client->didSelectEntry)
        client->didSelectEntry(this, entry);
    updateListLayout(m_defaultBehavior);
}

qsizetype VXListView::selectedIndex() const
{
    return m_selectedEntry ? indexOfEntry(m_selectedEntry) : -1;
}

void VXListView::setSelectedIndex(qsizetype index)
{
    if (index < 0 || index >= qsizetype(m_entries.size()))
        return;
    setSelectedEntry(m_entries[size_t(index)]);
}

bool VXListView::hasPendingLayout() const
{
    return m_updateTimer && m_updateTimer->isValid();
}

// Every request announces itself to the entries, even one that is then merged into a pending pass.
void VXListView::updateListLayout(int behavior)
{
    for (auto *entry : m_entries)
        entry->layoutWillChange();
    // Runs the pass before returning. It also takes the place of a pending one, since
    // refreshLayout cancels the timer.
    if (behavior & (immediate | animatedNow)) {
        m_updateBehavior = behavior;
        refreshLayout();
        return;
    }
    // A second request of the same kind adds nothing, because the pass reads order and heights
    // only when it runs: with nextPass pending, another nextPass (4 <= 4) returns here and one
    // timer serves both.
    if (hasPendingLayout() && unsigned(m_updateBehavior) <= unsigned(behavior))
        return;
    m_updateBehavior = behavior;
    if (m_updateTimer)
        m_updateTimer->invalidate();
    const double delay = (behavior & nextPass) ? 0.0 : laterDelay;
    m_updateTimer = Timer::schedule(delay, false, [this](Timer &) { refreshLayout(); }, this);
}

// Lays out the whole list in one animation group. Nothing between beginGrouping and endGrouping
// may return early, or the group would stay open.
void VXListView::refreshLayout()
{
    if (m_updateTimer)
        m_updateTimer->invalidate();
    m_updateTimer.reset();

    // Each pass runs in a group of its own: a client's group around it still learns of its end,
    // since a group completes only after the groups nested in it.
    AnimationContext::beginGrouping();
    auto &context = AnimationContext::current();
    // With both bits set the pass is animated, as animatedNow is tested first. A deferred pass has
    // neither bit and keeps the group's own duration unless slow motion is requested.
    if (m_updateBehavior & animatedNow)
        context.setDuration(AnimationContext::defaultDuration);
    else if (m_updateBehavior & immediate)
        context.setDuration(0);
    else if (platform::controls::SlowMotion::isRequested())
        context.setDuration(slowMotionDuration);

    // Counts passes still under way. If two overlap, the first to finish takes the count from 2 to
    // 1 and leaves the entries alone; only reaching 0 settles them.
    setRunningAnimations(m_runningAnimations + 1);
    auto finalFrames = std::make_shared<std::vector<std::pair<QPointer<VXListEntryView>, QRectF>>>();
    QPointer<VXListView> self(this);
    // The handler already set on the context is kept and called last, even if the list has gone by
    // then. Entries are held weakly, and those removed or being dragged since are passed over.
    context.setCompletionHandler([self, finalFrames, previous = context.completionHandler()] {
        if (self) {
            self->setRunningAnimations(self->m_runningAnimations - 1);
            if (self->m_runningAnimations == 0) {
                for (const auto &[entry, frame] : *finalFrames) {
                    if (entry && entry->parent() == self && entry != self->m_draggedEntry) {
                        entry->setGeometry(frame.toAlignedRect());
                        entry->layoutDidChange();
                    }
                }
            }
        }
        if (previous)
            previous();
    });

    // Has to be read before the animators below start moving the entry.
    const QRectF oldSelectedFrame = m_selectedEntry ? frameInList(m_selectedEntry) : QRectF();
    const double needed = neededHeight();
    double listHeight = needed;
    double offset = 0;
    auto client = delegate();
    // Extra height goes below entry 0, so the entries stay against the top. Three entries of 58
    // need 174; if the client answers 300, the offset is 126 and they fill 126 to 300. A smaller
    // answer leaves the offset at 0.
    if (client && client->listViewWillResize) {
        listHeight = client->listViewWillResize(this, needed);
        offset = std::max(listHeight - needed, 0.0);
    }

    // The flag keeps resizeEvent from requesting another pass for a resize made here.
    m_inLayout = true;
    Animator(this).setFrame(QRectF(geometry().topLeft(), QSizeF(width(), listHeight)));
    m_inLayout = false;
    Animator(m_lastLine).setFrame(toView(QRectF(0, offset - 1, width(), 1), listHeight));

    // The dragged entry is not placed, since the drag sets its position, but its height still
    // counts, which leaves its slot open among the others.
    double y = offset;
    for (auto *entry : m_entries) {
        const double entryHeight = entry->preferredHeight();
        if (entry != m_draggedEntry) {
            const QRectF listFrame(0, y, width(), entryHeight);
            const QRectF viewFrame = toView(listFrame, listHeight);
            Animator(entry).setFrame(viewFrame);
            finalFrames->emplace_back(entry, viewFrame);
            if (entry == m_selectedEntry) {
                // Fetched again because callbacks may have changed the client. The flag is cleared
                // after the report, so later passes for the same selection tell the client that no
                // new one was made.
                client = delegate();
                if (client && client->shouldShowFrame) {
                    client->shouldShowFrame(this, listFrame, oldSelectedFrame, m_scrollToSelected);
                    m_scrollToSelected = false;
                }
            }
        }
        y += entryHeight;
    }
    AnimationContext::endGrouping();
}

void VXListView::setLastLineColorName(const QString &description)
{
    m_lastLineColorName = description;
    m_lastLine->setBorderColor(VXColor::colorFromDescription(description));
    m_lastLine->setBorderWidth(1);
    m_lastLine->setNeedsDisplay();
}

// Gaining a parent lays the list out at once without animation; losing it cancels the pending
// pass.
bool VXListView::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange) {
        if (parentWidget()) {
            m_updateBehavior = immediate;
            refreshLayout();
        } else if (m_updateTimer) {
            m_updateTimer->invalidate();
            m_updateTimer.reset();
        }
    }
    return View::event(event);
}

// A change of height alone requests nothing, and neither does an event without a valid old size.
void VXListView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    // Entries are placed by the layout only; a new width from outside asks for one.
    if (!m_inLayout && event->oldSize().width() != event->size().width() && event->oldSize().isValid())
        updateListLayout(m_defaultBehavior);
}

// Clicking the selected entry closes it. The client's canOpenEntry is asked on every click, so a
// refusal also blocks closing.
void VXListView::listEntryWasClicked(VXListEntryView *entry)
{
    if (auto client = delegate(); client && client->canOpenEntry && !client->canOpenEntry(this, entry))
        return;
    setSelectedEntry(entry == m_selectedEntry ? nullptr : entry);
}

void VXListView::listEntryNeedUpdate(VXListEntryView *, bool instantly)
{
    updateListLayout(instantly ? animatedNow : nextPass);
}

void VXListView::listEntryEnableDidChange(VXListEntryView *entry, bool enabled)
{
    if (auto client = delegate(); client && client->entryEnableDidChange)
        client->entryEnableDidChange(this, entry, enabled);
}

// Moves the entry by the vertical part of the movement only, then reorders, then ends the drag if
// the handle was released. The layout comes last, so after a release it animates the entry into
// its final slot.
void VXListView::dragListEntry(VXListEntryView *entry, const QSizeF &movement, bool end)
{
    const qsizetype index = indexOfEntry(entry);
    if (index < 0)
        return;
    // The first report of a drag notes the starting index for the undo step and lifts the entry
    // above its neighbours.
    if (entry != m_draggedEntry) {
        m_draggedEntry = entry;
        m_indexBeforeDrag = index;
        entry->raise();
        platform::animation::Transaction::begin();
        entry->layer().setShadowColor(dragShadowColor());
        entry->layer().setShadowRadius(3);
        entry->layer().setShadowOpacity(1);
        entry->layer().setShadowOffset(QSizeF(1, -1));
        platform::animation::Transaction::commit();
    }
    // At most half of the entry rises above the list's top; at least 10 points stay above its
    // bottom.
    const QRectF frame = frameInList(entry);
    // For an entry 58 high in a list 174 high, y stays between 10 - 58 = -48 and 174 - 29 = 145.
    const double entryHeight = frame.height();
    const double y = std::max(10 - entryHeight,
                              std::min(height() - entryHeight / 2, frame.y() + movement.height()));
    entry->setGeometry(toView(QRectF(frame.x(), y, frame.width(), entryHeight), height()).toAlignedRect());
    reorderWhileDragging();
    if (end)
        endDrag(entry);
    updateListLayout(nextPass);
}

// Walks down from the list's top to find the slot for the dragged entry's upper edge; `edge` is
// the bottom of entry k. Starting at the top also works when the client gave extra height, which
// lies below entry 0.
void VXListView::reorderWhileDragging()
{
    VXListEntryView *entry = m_draggedEntry;
    const QRectF frame = frameInList(entry);
    const double top = frame.y() + frame.height();
    const qsizetype index = indexOfEntry(entry);
    // The walk stops above the lowest movable slot, so that slot (index `fixed`) can be reached.
    const qsizetype lowest = m_fixed + 1;
    qsizetype k = qsizetype(m_entries.size());
    double edge = height();
    while (k - 1 >= lowest && edge > top) {
        --k;
        edge -= m_entries[size_t(k)]->preferredHeight();
    }
    const qsizetype candidate = k - 1;
    // With three entries of 58, entry 0 raised by 60 has its top at 118; the walk stops at k 2,
    // edge 116, and it moves to 1. Entry 2 lowered by 40 has its top at 134; the same stop gives
    // candidate 1, but the edge is below the top, so k keeps it at 2. Lowered by 60, its top is
    // 114, the walk goes on to k 1, edge 58, and it moves to 1.
    const qsizetype target = (edge < top && candidate < index) ? k : candidate;
    if (target >= 0)
        moveEntryFrom(index, target);
}

// Registers one step from the final index back to the first, so a drag over 0, 1 and 2 is undone
// by a single move from 2 to 0. A drag that ends where it began registers nothing.
void VXListView::endDrag(VXListEntryView *entry)
{
    const qsizetype index = indexOfEntry(entry);
    if (index != m_indexBeforeDrag) {
        const qsizetype before = m_indexBeforeDrag;
        registerUndo([this, index, before] { moveEntryFrom(index, before); }, QStringLiteral("Reorder "));
    }
    platform::animation::Transaction::begin();
    entry->layer().setShadowColor(QColor(Qt::transparent));
    entry->layer().setShadowOpacity(0);
    platform::animation::Transaction::commit();
    // Drawn again in list order: directly below the entry that now follows it.
    if (index + 1 < qsizetype(m_entries.size()))
        entry->stackUnder(m_entries[size_t(index + 1)]);
    // From here on layout passes place the entry again, and moves register their own undo steps.
    m_draggedEntry = nullptr;
}

// The member pointer picks which callback to send. The local shared pointer keeps the client alive
// during the call.
void VXListView::forwardStateChange(VXListEntryView *entry,
                                    std::function<void(VXListView *, VXListEntryView *)> VXListViewDelegate::*callback)
{
    if (auto client = delegate(); client && (*client).*callback)
        ((*client).*callback)(this, entry);
}

void VXListView::entryWillOpen(VXListEntryView *entry) { forwardStateChange(entry, &VXListViewDelegate::willOpenEntry); }
void VXListView::entryDidOpen(VXListEntryView *entry) { forwardStateChange(entry, &VXListViewDelegate::didOpenEntry); }
void VXListView::entryWillClose(VXListEntryView *entry) { forwardStateChange(entry, &VXListViewDelegate::willCloseEntry); }
void VXListView::entryDidClose(VXListEntryView *entry) { forwardStateChange(entry, &VXListViewDelegate::didCloseEntry); }

void VXListView::copyListEntry(VXListEntryView *entry)
{
    if (auto client = delegate(); client && client->copyListEntry)
        client->copyListEntry(entry);
}

void VXListView::pasteListEntry(VXListEntryView *entry)
{
    if (auto client = delegate(); client && client->pasteListEntry)
        client->pasteListEntry(entry);
}

// Pasting is accepted unless a client with this callback answers false; having no client or no
// callback counts as yes.
bool VXListView::acceptPasteForListEntry(VXListEntryView *entry)
{
    auto client = delegate();
    return !(client && client->acceptPasteForListEntry) || client->acceptPasteForListEntry(entry);
}
