// An effect list as an image holder shows it: three basic entries stacked from the bottom up, the
// middle one hovered (its buttons shown and its long title cut beside the copy button), the top
// one switched off (title struck through) and the lowest one with a settings view.
#include "library/browsers/VXBasicListEntryView.h"
#include "library/browsers/VXListView.h"
#include "library/controls/VXButton.h"
#include "library/controls/VXDragButton.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace {

VXBasicListEntryView *effectEntry(const QString &title)
{
    auto *entry = new VXBasicListEntryView(43);
    entry->setTitle(title);
    return entry;
}

void showHovered(VXBasicListEntryView *entry)
{
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(entry, &enter);
    // The page shows the settled look, not the fade.
    for (platform::appkit::View *button : {static_cast<platform::appkit::View *>(entry->dragButton()),
                                           static_cast<platform::appkit::View *>(entry->removeButton()),
                                           static_cast<platform::appkit::View *>(entry->entryCopyButton()),
                                           static_cast<platform::appkit::View *>(entry->entryPasteButton())})
        button->setAlphaValue(1);
}

}  // namespace

QWidget *animatedList()
{
    auto *page = new QWidget;
    page->resize(349, 300);
    auto *list = new VXListView(page);
    list->setEntryDenomination(QStringLiteral("Effect"));
    list->setGeometry(0, 20, 349, 0);

    auto *blur = effectEntry(QStringLiteral("Gaussian Blur"));
    auto *settings = new QLabel(QStringLiteral("Radius  12 px"));
    settings->resize(260, 60);
    blur->setContentView(settings);
    auto *shadow = effectEntry(QStringLiteral("Drop Shadow with a Soft Long Edge All Around"));
    auto *sepia = effectEntry(QStringLiteral("Sepia Tone"));
    list->addListEntry(blur);
    list->addListEntry(shadow);
    list->addListEntry(sepia);
    sepia->setIsEnabled(false);
    list->updateListLayout(VXListView::immediate);
    showHovered(shadow);
    return page;
}
