// The image catalogue's drawer open over a canvas, showing sample backgrounds with their
// thumbnails.
#include "EventLoopWait.h"
#include "SamplePhoto.h"

#include "library/controls/VXButton.h"
#include "library/panels/VXImageCatalog.h"
#include "library/panels/VXWindowDrawer.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

namespace {

// A folder of sample images with their "-thumb" files, kept while the program runs.
QString sampleFolder(const QString &name, const QList<std::pair<QColor, QColor>> &colours)
{
    // Static, so both categories share one root and the files outlast this call. A plain local
    // would delete the folder on return, before the catalogue could read the pictures.
    static QTemporaryDir root;
    const QString folder = QDir(root.path()).filePath(name);
    QDir().mkpath(folder);
    int index = 1;
    for (const auto &[from, to] : colours) {
        // The index appears twice, first padded to three digits: the first "Sky" picture is
        // "QVX-B#001#Sky 1" before its ending.
        const QString base = QStringLiteral("%1/QVX-B#%2#%3 %4").arg(folder).arg(index, 3, 10, QLatin1Char('0')).arg(name).arg(index);
        samplePhoto(640, 400, from, to).save(base + QStringLiteral(".jpg"));
        // The thumbnail shares the picture's base name and differs only by "-thumb". It is a
        // quarter of the size in each direction, so the proportions match.
        samplePhoto(160, 100, from, to).save(base + QStringLiteral("-thumb.jpg"));
        ++index;
    }
    return folder;
}

}  // namespace

QWidget *imageCatalogDrawer()
{
    auto *window = new QWidget;
    window->resize(820, 520);
    auto *canvas = new QWidget(window);
    canvas->setGeometry(0, 0, 820, 520);
    canvas->setAutoFillBackground(true);
    // A palette made from one colour uses it for the window role as well, and that is what the
    // automatic background fill paints.
    canvas->setPalette(QPalette(QColor(120, 120, 128)));
    // The window is shown and its first events are handled before the catalogue is attached to it.
    window->show();
    QApplication::processEvents();

    auto *catalog = new VXImageCatalog(window);
    // The folder is filled while the arguments are evaluated, so the pictures are already on disk
    // when the category is added.
    catalog->addCategory(QStringLiteral("Backgrounds"),
                         sampleFolder(QStringLiteral("Sky"), {{QColor(40, 90, 170), QColor(240, 200, 150)},
                                                              {QColor(20, 30, 60), QColor(200, 80, 60)},
                                                              {QColor(80, 160, 120), QColor(230, 230, 180)},
                                                              {QColor(150, 60, 140), QColor(250, 170, 90)},
                                                              {QColor(30, 120, 180), QColor(180, 230, 250)}}));
    catalog->addCategory(QStringLiteral("Objects"),
                         sampleFolder(QStringLiteral("Star"), {{QColor(250, 200, 40), QColor(250, 120, 40)}}));
    catalog->showRight(true, canvas, nullptr);
    catalog->changeGridSize(catalog->outlet<VXButton>(QStringLiteral("twoRows")));
    // Gives animations and queued work one second to run before the page is returned.
    runEventLoopFor(1.0);
    return window;
}
