// The export panel's openable entries: each export kind by its name, the first open on its
// settings.
#include "application/export/LMExportEntryView.h"

#include "library/browsers/VXListView.h"
#include "platform/foundation/Clock.h"

#include <QApplication>
#include <QLabel>

QWidget *exportEntries()
{
    // The opening runs to its end on a clock of our own before the picture.
    static platform::foundation::ManualClock clock(1000);
    platform::foundation::Clock::setCurrent(&clock);
    auto *window = new QWidget;
    window->resize(349, 320);
    auto *list = new VXListView(window);
    list->setGeometry(0, 0, 349, 0);
    static const auto delegate = std::make_shared<VXListViewDelegate>();
    list->setDelegate(delegate);
    QList<LMExportEntryView *> entries;
    for (const char *name : {"Save to Disk", "Open in Application", "Desktop Picture", "Share"}) {
        auto *content = new QLabel(QStringLiteral("The settings of “%1”.").arg(QLatin1String(name)));
        content->setMargin(12);
        content->resize(349, 90);
        entries << new LMExportEntryView(QLatin1String(name), content);
        list->addListEntry(entries.last());
    }
    list->setSelectedEntry(entries.first());
    for (int step = 1; step <= 20; ++step) {
        clock.setNow(1000 + step * 0.05);
        QApplication::processEvents();
    }
    list->updateListLayout(VXListView::immediate);
    platform::foundation::Clock::setCurrent(nullptr);
    return window;
}
