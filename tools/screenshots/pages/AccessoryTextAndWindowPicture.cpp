// The accessory text over the picture that a view saves of its window: the window cropped around
// the view, the view circled in red.
#include "Tessarine/foundation/QVXPalette.h"
#include "Tessarine/views/VXAccessoryText.h"
#include "Tessarine/views/ViewExtension.h"

#include "platform/animation/Layer.h"
#include "platform/appkit/View.h"
#include "platform/imaging/QColorBridge.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

QColor paletteColour(const char *name)
{
    return platform::imaging::toQColor(Tessarine::QVXPalette::shared().color(QString::fromLatin1(name)));
}

// A small window with a few panels and a button, pictured by the button itself.
QPixmap savedWindowPicture()
{
    platform::appkit::View window;
    window.resize(420, 260);
    window.layer().setBackgroundColor(paletteColour("windowBackground"));
    const struct {
        QRect frame;
        const char *colour;
    } panels[] = {{{20, 20, 180, 220}, "controlBackground"}, {{220, 20, 180, 150}, "shadedBackground"}};
    for (const auto &panel : panels) {
        auto *view = new platform::appkit::View(&window);
        view->setGeometry(panel.frame);
        view->layer().setBackgroundColor(paletteColour(panel.colour));
        view->layer().setCornerRadius(6);
    }
    auto *button = new QPushButton(QStringLiteral("Export…"), &window);
    button->setGeometry(300, 200, 100, 28);
    window.show();
    QApplication::processEvents();

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("window.jpg"));
    Tessarine::saveImageShowingInWindow(button, path, false);
    const QDeadlineTimer deadline(3000);
    while (!QFile::exists(path) && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return QPixmap(path);
}

}  // namespace

QWidget *accessoryTextAndWindowPicture()
{
    auto *page = new platform::appkit::View;
    auto *layout = new QVBoxLayout(page);
    auto *message = new Tessarine::VXAccessoryText;
    message->setMessage(QStringLiteral("No photos yet: drop images on the placeholders to fill them."));
    message->setMinimumSize(message->intrinsicContentSize().toSize());
    layout->addWidget(message);
    auto *picture = new QLabel;
    picture->setPixmap(savedWindowPicture());
    layout->addWidget(picture);
    page->layer().setBackgroundColor(paletteColour("windowBackground"));
    return page;
}
