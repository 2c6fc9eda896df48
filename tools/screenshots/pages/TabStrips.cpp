// Connected tab strips under a content area: plain (two shapes with separators), rounded, with a
// top line, and with a disabled tab; each selected tab opens into the area above it.
#include "Tessarine/foundation/QVXPalette.h"
#include "Tessarine/views/VXConnectingTabs.h"

#include "platform/animation/Layer.h"
#include "platform/appkit/View.h"
#include "platform/imaging/QColorBridge.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

Tessarine::VXConnectingTabs *strip(qint64 selected, bool rounded, bool topLine, QList<qint64> disabled)
{
    auto *tabs = new Tessarine::VXConnectingTabs;
    tabs->setFixedSize(360, 26);
    tabs->setTabNames({QStringLiteral("Photos"), QStringLiteral("Texts"), QStringLiteral("Effects"),
                       QStringLiteral("Export")});
    tabs->setSelectedIndex(selected);
    tabs->setRoundedTabs(rounded);
    tabs->setShowTopLine(topLine);
    tabs->setDisabledTabs(disabled);
    return tabs;
}

}  // namespace

QWidget *tabStrips()
{
    auto *page = new platform::appkit::View;
    auto *layout = new QVBoxLayout(page);
    layout->setSpacing(4);
    const struct {
        const char *title;
        Tessarine::VXConnectingTabs *tabs;
    } rows[] = {
        {"plain", strip(1, false, false, {})},
        {"rounded", strip(2, true, false, {})},
        {"top line", strip(0, false, true, {})},
        {"disabled tab (Export)", strip(1, true, true, {3})},
    };
    for (const auto &row : rows) {
        layout->addWidget(new QLabel(QString::fromLatin1(row.title)));
        layout->addWidget(row.tabs);
    }
    page->layer().setBackgroundColor(
        platform::imaging::toQColor(Tessarine::QVXPalette::shared().color(QStringLiteral("windowBackground"))));
    return page;
}
