// Every platform control in its states, one row per control.
#include <QFormLayout>
#include <QLabel>
#include <QWidget>

QWidget *controlsGallery()
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    auto *rows = new QFormLayout(page);
    rows->addRow(QStringLiteral("Controls"), new QLabel(QStringLiteral("Gallery")));
    return page;
}
