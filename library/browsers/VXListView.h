#pragma once

#include "library/browsers/VXListEntryView.h"
#include "library/browsers/VXListEntryViewDelegate.h"
#include "library/browsers/VXListViewDelegate.h"
#include "platform/appkit/View.h"

#include <QPointer>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

class VXColorView;

namespace platform::foundation {
class Timer;
class UndoManager;
}

// A vertical list of expandable entries stacked from the bottom up (entry 0 lowest), every change
// of order or height animated. Entries are reordered by dragging their handle; insertions,
// removals and moves are undoable on the window's undo manager, named from one translated key
// ("Insert ", "Remove " or "Reorder " plus the denomination). One entry at most is selected (the
// open one). Layout requests are coalesced on one timer per list, so a burst of size changes
// makes one animated pass. Frames given in list coordinates have y upwards. Main thread only.
class VXListView : public platform::appkit::View, public VXListEntryViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString entryDenomination READ entryDenomination WRITE setEntryDenomination)
    Q_PROPERTY(int defaultBehavior READ defaultBehavior WRITE setDefaultBehavior)
    Q_PROPERTY(QString lastLineColorName READ lastLineColorName WRITE setLastLineColorName)
public:
    // Bits of a layout request; with neither `immediate` nor `animatedNow` the pass is deferred,
    // to the next loop pass with `nextPass`, else by half a second.
    enum Behavior : int { immediate = 1, animatedNow = 2, nextPass = 4, later = 0 };
    static constexpr double laterDelay = 0.5;
    static constexpr double slowMotionDuration = 20;

    explicit VXListView(QWidget *parent = nullptr);
    ~VXListView() override;

    // Content. An index outside the list is refused with a warning.
    void insertListEntry(VXListEntryView *entry, qsizetype index);
    void addListEntry(VXListEntryView *entry);
    void removeListEntryAtIndex(qsizetype index);
    void removeListEntry(VXListEntryView *entry) override;
    // Last to first, one undo step each.
    void removeAllListEntries();
    // Ignored unless both indexes lie at or above `fixed`, differ, and `to` is inside the list.
    void moveEntryFrom(qsizetype from, qsizetype to);
    VXListEntryView *entryAtIndex(qsizetype index) const;
    // The first entry whose context is this very object.
    VXListEntryView *entryForContext(const QObject *context) const;
    const std::vector<VXListEntryView *> &entries() const { return m_entries; }
    qsizetype indexOfEntry(const VXListEntryView *entry) const;
    double neededHeight() const;

    // Selection.
    VXListEntryView *selectedEntry() const { return m_selectedEntry; }
    void setSelectedEntry(VXListEntryView *entry);
    // -1 when nothing is selected.
    qsizetype selectedIndex() const;
    // An index outside the list is ignored.
    void setSelectedIndex(qsizetype index);
    VXListEntryView *draggedEntry() const { return m_draggedEntry; }

    // Settings.
    qsizetype fixed() const { return m_fixed; }
    void setFixed(qsizetype fixed) { m_fixed = fixed; }
    QString entryDenomination() const { return m_entryDenomination; }
    void setEntryDenomination(const QString &denomination) { m_entryDenomination = denomination; }
    int defaultBehavior() const { return m_defaultBehavior; }
    void setDefaultBehavior(int behavior) { m_defaultBehavior = behavior; }
    int runningAnimations() const { return m_runningAnimations; }
    void setRunningAnimations(int count) { m_runningAnimations = count < 0 ? 0 : count; }
    std::shared_ptr<VXListViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<VXListViewDelegate> &delegate) { m_delegate = delegate; }

    // Layout.
    void updateListLayout(int behavior);
    void refreshLayout();
    int updateBehavior() const { return m_updateBehavior; }
    bool hasPendingLayout() const;
    // The separator under entry 0.
    VXColorView *lastLine() const { return m_lastLine; }
    QString lastLineColorName() const { return m_lastLineColorName; }
    void setLastLineColorName(const QString &description);
    // A subview's frame in list coordinates (y upwards).
    QRectF frameInList(const QWidget *subview) const;

    // The entries' delegate.
    void listEntryWasClicked(VXListEntryView *entry) override;
    void listEntryNeedUpdate(VXListEntryView *entry, bool instantly) override;
    void listEntryEnableDidChange(VXListEntryView *entry, bool enabled) override;
    void dragListEntry(VXListEntryView *entry, const QSizeF &movement, bool end) override;
    void entryWillOpen(VXListEntryView *entry) override;
    void entryDidOpen(VXListEntryView *entry) override;
    void entryWillClose(VXListEntryView *entry) override;
    void entryDidClose(VXListEntryView *entry) override;
    void copyListEntry(VXListEntryView *entry) override;
    void pasteListEntry(VXListEntryView *entry) override;
    bool acceptPasteForListEntry(VXListEntryView *entry) override;

protected:
    bool drawsOwnContent() const override { return false; }
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void registerUndo(std::function<void()> action, const QString &operation);
    void reorderWhileDragging();
    void endDrag(VXListEntryView *entry);
    void forwardStateChange(VXListEntryView *entry,
                            std::function<void(VXListView *, VXListEntryView *)> VXListViewDelegate::*callback);
    QRectF toView(const QRectF &listFrame, double listHeight) const;

    std::vector<VXListEntryView *> m_entries;
    VXColorView *m_lastLine = nullptr;
    QString m_lastLineColorName;
    QString m_entryDenomination = QStringLiteral("entry");
    QPointer<VXListEntryView> m_selectedEntry;
    QPointer<VXListEntryView> m_draggedEntry;
    std::shared_ptr<platform::foundation::Timer> m_updateTimer;
    qsizetype m_fixed = 0;
    qsizetype m_indexBeforeDrag = 0;
    std::weak_ptr<VXListViewDelegate> m_delegate;
    bool m_scrollToSelected = false;
    int m_updateBehavior = 0;
    int m_defaultBehavior = nextPass;
    int m_runningAnimations = 0;
    // The undo manager steps were registered with, so they can be dropped when the list goes.
    QPointer<platform::foundation::UndoManager> m_undoManager;
    bool m_inLayout = false;
};
