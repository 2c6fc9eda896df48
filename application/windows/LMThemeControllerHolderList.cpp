// The theme's holder list in the sidebar: its rows kept in step with the holders, and a row
// dragged by the person moving its holder.
#include "application/windows/LMThemeController.h"

#include "application/windows/LMListEntry.h"
#include "application/windows/LMWindowController.h"

#include "library/browsers/VXImageView.h"
#include "library/browsers/VXRowView.h"
#include "platform/controls/ClipView.h"
#include "platform/controls/WindowUndo.h"

#include <algorithm>

// The list fills the width of its scroll view and at least its height, the rows standing at the
// top; a selected row selects its holder in the window.
void LMThemeController::setUpHolderList()
{
    using platform::controls::LayoutConstraint;
    auto *scroll = m_view->findChild<platform::controls::ScrollView *>(QStringLiteral("placeholderScrollView"));
    m_list = m_view->findChild<VXListView *>(QStringLiteral("placeholdersList"));
    if (!scroll || !m_list)
        return;
    m_list->setFixed(fixed);
    m_list->setEntryDenomination(QStringLiteral("Element"));
    LayoutConstraint *width = LayoutConstraint::create(m_list, LayoutConstraint::Attribute::Width,
                                                       LayoutConstraint::Relation::Equal, scroll->contentView(),
                                                       LayoutConstraint::Attribute::Width, 1, 0);
    if (width)
        width->setActive(true);
    m_listDelegate = std::make_shared<VXListViewDelegate>();
    m_listDelegate->listViewWillResize = [scroll](VXListView *, double needed) {
        return std::max(needed, double(scroll->contentView()->height()));
    };
    // The rows stand at the top only while the list is as high as the scroll view shows it.
    scroll->contentView()->installEventFilter(this);
    m_listDelegate->didSelectEntry = [this](VXListView *, VXListEntryView *entry) {
        auto *row = dynamic_cast<LMListEntry *>(entry);
        if (m_windowController)
            m_windowController->setSelectedView(row ? row->imageView() : nullptr);
    };
    m_listDelegate->didMoveEntry = [this](VXListView *, VXListEntryView *, qsizetype from, qsizetype to) { rowMoved(from, to); };
    // A protected holder of a protected theme is not opened from its row either: it shows its
    // lock, whose button unlocks it.
    m_listDelegate->canOpenEntry = [](VXListView *, VXListEntryView *entry) {
        auto *row = dynamic_cast<LMListEntry *>(entry);
        LMBasicImageholderView *holder = row ? row->imageView() : nullptr;
        if (!holder || holder->isEditable())
            return true;
        holder->setShowsLock(true);
        return false;
    };
    // A row opened for a holder selected on the canvas may stand out of sight: it is scrolled into
    // view, its title first.
    m_listDelegate->didOpenEntry = [](VXListView *, VXListEntryView *entry) {
        if (entry)
            platform::controls::ScrollView::scrollRectToVisible(entry, QRectF(entry->rect()));
    };
    m_list->setDelegate(m_listDelegate);

    auto *shadow = new VXImageView(scroll);
    shadow->setObjectName(QStringLiteral("topShadow"));
    shadow->setImageName(QStringLiteral("BentTopShadow"));
    shadow->setGravity(VXImageView::fill);
    shadow->setNoHitTesting(true);
    shadow->setFixedHeight(14);
    LayoutConstraint::activate(
        LayoutConstraint::constraintsWithVisualFormat(QStringLiteral("|[topShadow]|"), {{QStringLiteral("topShadow"), shadow}}));
    shadow->raise();
}

// The rows go and come with the holders as they stand; that is no step the person undoes.
void LMThemeController::changeHolderListUnrecorded(const std::function<void()> &change)
{
    platform::foundation::UndoManager *undo = platform::controls::WindowUndo::undoManager(m_list);
    if (undo)
        undo->disableUndoRegistration();
    m_fillingList = true;
    change();
    m_fillingList = false;
    if (undo)
        undo->enableUndoRegistration();
}

// A row dragged by the person, or put back by the list's undo of that drag: the holders and the
// canvas follow the order the list shows.
void LMThemeController::rowMoved(qsizetype fromRow, qsizetype toRow)
{
    if (m_fillingList)
        return;
    m_listShowsChange = true;
    moveHolder(fromRow, toRow);
    m_listShowsChange = false;
}

void LMThemeController::clearHolderList()
{
    if (m_list)
        changeHolderListUnrecorded([this] { m_list->removeAllListEntries(); });
}

void LMThemeController::fillHolderList()
{
    // Rows made again for a new order keep the selection with its holder; taking the old rows
    // away lets it go on the way.
    const QPointer<LMBasicImageholderView> selected = m_windowController ? m_windowController->selectedView() : nullptr;
    clearHolderList();
    if (!m_list)
        return;
    changeHolderListUnrecorded([this] {
        if (m_canvasView) {
            // The canvas view belongs to the aspect container, not to its row.
            const std::shared_ptr<LMBasicImageholderView> canvas(m_canvasView.data(), [](LMBasicImageholderView *) {});
            m_list->addListEntry(new LMListEntry(canvas, 0));
        }
        for (const std::shared_ptr<LMHolder> &holder : m_holders) {
            auto view = std::dynamic_pointer_cast<LMBasicImageholderView>(holder);
            if (!view)
                continue;
            auto *row = new LMListEntry(view, featuresForHolder(*holder));
            row->rowView()->setIsMarked(holder == m_markedImageholder || holder == m_markedTextholder);
            m_list->addListEntry(row);
        }
    });
    if (m_windowController && selected && m_list->entryForContext(selected)) {
        m_windowController->setSelectedView(selected);
        m_list->setSelectedEntry(m_list->entryForContext(selected));
    }
}
