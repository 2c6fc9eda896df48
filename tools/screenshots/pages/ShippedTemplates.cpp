// Every shipped template, filled with photos and drawn by the program's final render, under its
// title and shape: the review picture of the templates the chooser offers.
#include "TemplateRendering.h"

#include "application/ApplicationClasses.h"
#include "application/windows/LMTemplateWindowController.h"
#include "library/resources/LocalizedText.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWidget>

namespace {

constexpr int columns = 4;
constexpr int side = 240;

QWidget *tile(const QString &package, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    TemplateRendering rendering(package);
    auto *picture = new QLabel(box);
    picture->setFixedSize(side, side);
    picture->setAlignment(Qt::AlignCenter);
    if (rendering.isOpen()) {
        rendering.fillWithPhotos();
        picture->setPixmap(QPixmap::fromImage(rendering.render()).scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    const QString name = QFileInfo(package).completeBaseName();
    auto *title = new QLabel(QVXExtension::localizedForTable(name, QStringLiteral("Themes")), box);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);
    layout->addWidget(title);
    return box;
}

}  // namespace

QWidget *shippedTemplates()
{
    registerApplicationClasses();
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    const QStringList packages = LMTemplateWindowController::templatePackages();
    for (qsizetype index = 0; index < packages.size(); ++index)
        grid->addWidget(tile(packages[index], page), int(index / columns), int(index % columns));
    return page;
}
