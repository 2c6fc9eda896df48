// The frame material editor showing a shipped material with two shades, and the brushed silver
// one.
#include "library/frames/VXFrameCatalog.h"
#include "library/frames/VXMaterialBuilder.h"
#include "platform/controls/TableView.h"

#include <QWidget>

namespace {

// The editor with the shipped material of that identifier chosen in its list.
QWidget *materialBuilderShowing(const QString &frameID)
{
    auto *page = new QWidget;
    page->resize(876, 520);
    page->setAutoFillBackground(true);
    auto *builder = new VXMaterialBuilder(VXFrameCatalog::sharedUserFrameCatalog(), VXFrameCatalog::sharedFrameCatalog(), page);
    if (QWidget *window = builder->window()) {
        window->setParent(page);
        window->move(10, 10);
        window->show();
        // Chosen in the list, as the user does.
        const int row = int(VXFrameCatalog::sharedUserFrameCatalog().frameIDs().size()
                            + VXFrameCatalog::sharedFrameCatalog().frameIDs().indexOf(frameID));
        if (auto *list = builder->outlet<platform::controls::TableView>(QStringLiteral("frameList")))
            list->selectRow(row);
        builder->updateLayout(VXMaterialBuilder::layoutAtOnce);
    }
    return page;
}

}  // namespace

QWidget *materialBuilderPage()
{
    return materialBuilderShowing(QStringLiteral("FRM-F#030#Leather-Scalloped"));
}

// "Metal - Brushed Silver", laid with the "Marble" texture.
QWidget *materialBuilderBrushedSilver()
{
    return materialBuilderShowing(QStringLiteral("FRM-F#021#Metal-Silver"));
}
