// The snapshot viewer's window on the second of three captured pictures.
#include "Tessarine/views/VXSnapshotController.h"

#include "SamplePhoto.h"

#include <QWidget>

QWidget *snapshotViewer()
{
    using Tessarine::VXSnapshotController;
    // The controller lives as long as its window, which the program deletes.
    auto *controller = new VXSnapshotController;
    QWidget *window = controller->window();
    if (!window)
        return new QWidget;
    controller->setParent(window);
    controller->addSnapShot(platform::appkit::Image::fromBitmap(samplePhoto(320, 200, Qt::darkBlue, Qt::cyan)),
                            QStringLiteral("Canvas"), VXSnapshotController::SourceType::layer);
    controller->addSnapShot(platform::appkit::Image::fromBitmap(samplePhoto(640, 480, QColor(160, 60, 40), Qt::yellow)),
                            QStringLiteral("Holder"), VXSnapshotController::SourceType::ciImage);
    controller->addSnapShot(platform::appkit::Image::fromBitmap(samplePhoto(100, 50, Qt::darkGreen, Qt::white)),
                            QStringLiteral("Thumbnail"), VXSnapshotController::SourceType::nsImage);
    controller->setIndex(1);
    window->resize(460, 400);
    return window;
}
