// Placeholder lists as the document window shows them: openable entries with row headers (the
// effects of a holder as the subtitle), the middle one open with its settings below, one list in the light look and one in the dark look.
#include "library/foundation/NSBundle+ImageLookup.h"
#include "library/foundation/VXButton.h"
#include "library/foundation/VXDragButton.h"
#include "library/foundation/VXListView.h"
#include "library/foundation/VXOpenableListEntryView.h"
#include "library/foundation/VXRowView.h"
#include "platform/controls/AnimationContext.h"
#include "platform/controls/Animator.h"

#include <QLabel>
#include <QWidget>

namespace {

VXListView *holderList(QWidget *page, int x, bool dark)
{
    auto *list = new VXListView(page);
    list->setEntryDenomination(QStringLiteral("Element"));
    list->setGeometry(x, 10, 349, 0);
    const std::uint64_t features = VXListEntryView::removable | VXListEntryView::draggable |
                                   VXListEntryView::markable | VXListEntryView::editable |
                                   (dark ? VXListEntryView::darkLook : 0);
    const struct {
        QString title, icon, subtitle;
    } rows[] = {{QStringLiteral("Background"), QStringLiteral("UnitBgImage"), QString()},
                {QStringLiteral("Photo 1"), QStringLiteral("UnitImage"), QStringLiteral("Vignette • Sepia")},
                {QStringLiteral("Caption"), QStringLiteral("UnitText"), QStringLiteral("Drop Shadow")}};
    for (const auto &[title, icon, subtitle] : rows) {
        auto *entry = new VXOpenableListEntryView(features);
        entry->setTitle(title);
        entry->setSubtitle(subtitle);
        entry->rowView()->setIcon(QVXExtension::applicationImageNamed(icon));
        list->addListEntry(entry);
    }
    auto *open = list->entryAtIndex(1);
    auto *settings = new QLabel(QStringLiteral("  Position, size and effects of the photo"));
    settings->resize(349, 90);
    static_cast<VXOpenableListEntryView *>(open)->setContentView(settings);
    static_cast<VXOpenableListEntryView *>(list->entryAtIndex(2))->rowView()->setIsMarked(true);
    list->setDefaultBehavior(VXListView::immediate);
    list->setSelectedEntry(open);
    // The page shows the settled look: the fades the selection started are replaced by their end
    // values (a change made in a group without duration stops a running fade of that property).
    platform::controls::AnimationContext::beginGrouping();
    platform::controls::AnimationContext::current().setDuration(0);
    for (std::size_t index = 0; index < std::size(rows); ++index) {
        const VXRowView *row = static_cast<VXOpenableListEntryView *>(list->entryAtIndex(index))->rowView();
        const double shown = row->showElements() ? 1 : 0;
        platform::controls::Animator(row->removeButton()).setAlphaValue(shown);
        platform::controls::Animator(row->dragButton()).setAlphaValue(shown);
        platform::controls::Animator(row->markButton()).setAlphaValue(row->isMarked() ? 1 : shown);
    }
    platform::controls::AnimationContext::endGrouping();
    return list;
}

}  // namespace

QWidget *holderList()
{
    auto *page = new QWidget;
    page->resize(718, 280);
    holderList(page, 0, false);
    holderList(page, 369, true);
    return page;
}
