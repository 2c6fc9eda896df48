#include "WindowPage.h"

#include <QVBoxLayout>
#include <QWidget>

QWidget *pageHoldingWindow(QObject *controller, QWidget *window)
{
    auto *page = new QWidget;
    controller->setParent(page);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    if (window) {
        page->resize(window->size());
        window->setParent(page);
        layout->addWidget(window);
    }
    return page;
}
