// The crop sheet with a wide photograph, a square crop and its explanation.
#include "SamplePhoto.h"

#include "library/panels/VXCropController.h"
#include "library/panels/VXCropView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

QWidget *cropSheet()
{
    static QTemporaryDir folder;
    const QString description = QDir(folder.path()).filePath(QStringLiteral("Description.html"));
    QFile file(description);
    if (file.open(QIODevice::WriteOnly))
        file.write("<h3>Choose the part to keep</h3><p>Drag the clear square over the photo. The part in the "
                   "dark stays out of the picture.</p><p>The square keeps the proportions of the placeholder.</p>");
    file.close();

    // The sheet sits in a frame that owns it and its controller; the program deletes the frame.
    auto *frame = new QWidget;
    auto *controller = new VXCropController(frame);
    QWidget *window = controller->window();
    frame->resize(window->size());
    window->setParent(frame);
    controller->setImage(samplePhoto(800, 500, QColor(60, 110, 160), QColor(240, 190, 120)));
    controller->setCropRatio(1.0);
    controller->setDescriptionFile(description);
    controller->cropView()->updateCropRectForCenter(QPointF(0.62, 0.5));
    frame->show();
    QApplication::processEvents();
    return frame;
}
