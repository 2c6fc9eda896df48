// The snapshot viewer's window on the second of three captured pictures.
#include "Tessarine/views/ViewClasses.h"
#include "Tessarine/views/VXSnapshotController.h"

#include "SamplePhoto.h"

#include <QVBoxLayout>
#include <QWidget>

QWidget *snapshotViewer()
{
    using Tessarine::VXSnapshotController;
    Tessarine::registerViewClasses();
    // The page holds both the controller and its window, so that deleting the page ends both
    // (a controller deletes only a window without a parent).
    auto *page = new QWidget;
    auto *controller = new VXSnapshotController(page);
    QWidget *window = controller->window();
    if (!window)
        return page;
    window->setParent(page);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(window);
    controller->addSnapShot(platform::appkit::Image::fromBitmap(samplePhoto(320, 200, Qt::darkBlue, Qt::cyan)),
                            QStringLiteral("Canvas"), VXSnapshotController::SourceType::layer);
    controller->addSnapShot(platform::appkit::Image::fromBitmap(samplePhoto(640, 480, QColor(160, 60, 40), Qt::yellow)),
                            QStringLiteral("Holder"), VXSnapshotController::SourceType::ciImage);
    controller->addSnapShot(platform::appkit::Image::fromBitmap(samplePhoto(100, 50, Qt::darkGreen, Qt::white)),
                            QStringLiteral("Thumbnail"), VXSnapshotController::SourceType::nsImage);
    page->resize(460, 400);
    controller->setIndex(1);
    return page;
}
