// The frame material editor showing a shipped material with two shades.
#include "library/effects/VXFrameCatalog.h"
#include "library/effects/VXMaterialBuilder.h"

#include <QWidget>

QWidget *materialBuilderPage()
{
    auto *page = new QWidget;
    page->resize(876, 520);
    page->setAutoFillBackground(true);
    auto *builder = new VXMaterialBuilder(VXFrameCatalog::sharedUserFrameCatalog(), VXFrameCatalog::sharedFrameCatalog(), page);
    if (QWidget *window = builder->window()) {
        window->setParent(page);
        window->move(10, 10);
        window->show();
        builder->showFrameWithName(QStringLiteral("FRM-F#030#Leather-Scalloped"));
        builder->updateLayout(VXMaterialBuilder::layoutAtOnce);
    }
    return page;
}
