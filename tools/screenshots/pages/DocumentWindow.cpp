// The document window of a theme made from the blank widescreen template: the canvas in its
// backdrop with two placed image holders showing photos and the front one selected (its row open
// in the holder list), and a text holder; the theme's description in the field under the list;
// once with the add bar open, once with it closed, filling screens of 1280 × 800 and 1920 × 1200;
// once with the selected holder editing its picture, once with its row open on the placement page;
// once with nothing selected and the keyboard on the canvas, brought there by Tab.
#include "CanvasPages.h"
#include "EventLoopWait.h"
#include "SamplePhoto.h"

#include "application/holders/LMCanvasView.h"
#include "application/windows/LMDocument.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/holders/LMTextholderView.h"
#include "application/scene/LMTextureRenderer.h"
#include "application/windows/LMThemeController.h"

#include "platform/controls/TabView.h"
#include "platform/foundation/PrivateTemporaryDirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QSize>
#include <QSplitter>
#include <QWidget>

#include <vector>

namespace {

QVariantMap placedImageHolder(double x, double y, double width, double height, double turn)
{
    return {{QStringLiteral("image.name"), QStringLiteral("NoImage")},
            {QStringLiteral("location.x"), x},
            {QStringLiteral("location.y"), y},
            {QStringLiteral("size.width"), width},
            {QStringLiteral("size.height"), height},
            {QStringLiteral("rotation.z"), turn}};
}

enum class Look { plain, contentEditing, placement, canvasWithKeyboard };

QWidget *documentWindow(bool toolbarOpen, Look look = Look::plain, const QSize &size = QSize(1100, 720),
                        bool keepSplit = false)
{
    // Image holders as the program makes them: placed, not kept as they were read.
    LMPlaceholderView::registerWithFactory();
    LMTextholderView::registerWithFactory();
    std::shared_ptr<LMDocument> document =
        LMDocument::documentWithTemplate(LMThemeController::blankWidescreenTemplate(), nullptr);
    if (!document)
        return nullptr;
    LMThemeController &theme = *document->theme();
    const QString bundle = theme.loadBundle();
    LMHolder *back = theme.addPlaceHolderWithSettings(placedImageHolder(0.32, 0.55, 0.4, 0.55, 8), bundle);
    LMHolder *front = theme.addPlaceHolderWithSettings(placedImageHolder(0.68, 0.45, 0.35, 0.5, 352), bundle);
    theme.addPlaceHolderWithSettings({{QStringLiteral("text"), QStringLiteral("Summer")}}, bundle);
    theme.setToolbarOpen(toolbarOpen);
    document->makeWindows();
    QWidget *window = document->window();
    window->resize(size);
    if (auto *splitter = window->findChild<QSplitter *>(QStringLiteral("splitter")); splitter && !keepSplit)
        splitter->setSizes({780, 320});
    if (LMCanvasView *canvas = theme.canvasView())
        canvas->setDescriptionString(QStringLiteral("Summer at the lake, two photos and a title"));
    // Photos as the open panel brings them; their pictures are rendered like any other.
    const QString folder = platform::foundation::PrivateTemporaryDirectory::path().value_or(QDir::tempPath());
    const struct {
        LMHolder *holder;
        QString name;
        QColor from, to;
    } photos[] = {{back, QStringLiteral("Lake"), QColor(0x2f, 0x6f, 0xb5), QColor(0xf2, 0xc1, 0x4e)},
                  {front, QStringLiteral("Jetty"), QColor(0xc4, 0x3d, 0x5a), QColor(0x6c, 0xc2, 0x8e)}};
    for (const auto &photo : photos) {
        if (auto *placed = dynamic_cast<LMPlaceholderView *>(photo.holder)) {
            const QString path = QDir(folder).filePath(photo.name + QStringLiteral(".png"));
            samplePhoto(600, 400, photo.from, photo.to).save(path);
            placed->openPanelDidEnd(1, path);
        }
    }
    // Shown before the selection, so that the holder list has its width when the row opens.
    window->show();
    QCoreApplication::processEvents();
    if (look == Look::canvasWithKeyboard) {
        if (LMCanvasView *canvas = theme.canvasView())
            canvas->setFocus(Qt::TabFocusReason);
    } else {
        theme.selectPlaceholder(front);
    }
    QCoreApplication::processEvents();
    if (auto *selected = dynamic_cast<LMPlaceholderView *>(front)) {
        if (look == Look::contentEditing) {
            // The picture's ring and the pressed "Edit" button instead of the holder's ring.
            selected->setContentEditing(true);
            QCoreApplication::processEvents();
        } else if (look == Look::placement) {
            // The selected holder's open row on its placement page, the holder turned and raised
            // by it.
            selected->setRotationY(-20);
            selected->setPositionZ(0.1);
            QWidget *panel = selected->settingsView();
            if (auto *tabs = panel ? panel->findChild<platform::controls::TabView *>(QStringLiteral("settingsTabs")) : nullptr)
                tabs->selectItem(1);
            selected->updateLayout();
        }
    }
    // The row opens, animated, to the height of the holder's settings panel.
    runEventLoopFor(1.0);
    waitForThemeTextures(theme);
    // The screenshot program deletes the window; the document stays until the program ends.
    new std::shared_ptr<LMDocument>(document);
    return window;
}

}  // namespace

QWidget *documentWindow()
{
    return documentWindow(true);
}

QWidget *documentWindowToolbarClosed()
{
    return documentWindow(false);
}

// The window filling a laptop's and a desktop's screen (less the title bar): the canvas takes the
// room, the holder list keeps its width.
QWidget *documentWindowSmallScreen()
{
    return documentWindow(true, Look::plain, QSize(1272, 766), true);
}

QWidget *documentWindowLargeScreen()
{
    return documentWindow(true, Look::plain, QSize(1912, 1166), true);
}

QWidget *documentWindowContentEditing()
{
    return documentWindow(true, Look::contentEditing);
}

QWidget *documentWindowPlacement()
{
    return documentWindow(true, Look::placement);
}

QWidget *documentWindowCanvasWithKeyboard()
{
    return documentWindow(true, Look::canvasWithKeyboard);
}
