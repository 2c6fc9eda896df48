// Holders as the person edits them, three canvases side by side: the selected holder with its
// resize handles and ring, the same holder editing its picture (the picture's ring instead), and
// a protected holder that was clicked, with the lock hint and its "Unlock" button.
#include "SamplePhoto.h"

#include "application/holders/LMCanvasView.h"
#include "application/scene/LMEnvironment.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/scene/LMTextureRenderer.h"
#include "application/windows/LMThemeController.h"

#include "library/foundation/VXCachedImage.h"

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QThread>
#include <QWidget>

namespace {

struct Stage {
    LMCanvasView *canvas;
    LMPlaceholderView *holder;
};

Stage stage(QWidget *window, LMEnvironment *environment, LMThemeController *theme, double turn)
{
    auto *area = new QWidget(window);
    window->layout()->addWidget(area);
    auto *canvas = new LMCanvasView(area);
    canvas->setTheme(theme);
    canvas->setEnvironment(environment);
    canvas->setUndoEnabled(false);
    canvas->setAspectRatio(1.25);
    canvas->setImage(VXCachedImage::cachedNSImage(samplePhoto(1000, 800, QColor(60, 90, 130), QColor(150, 170, 190)),
                                                  VXCachedImage::CacheStrategy::DropAfterFiveMinutes));
    auto *holder = new LMPlaceholderView(theme);
    holder->setUndoEnabled(false);
    holder->setEnvironment(environment);
    holder->setPosition({0.5, 0.5});
    holder->setSize({0.5, 0.55});
    holder->setRotationZ(turn);
    holder->setRotationY(-12);
    holder->setImage(VXCachedImage::cachedNSImage(samplePhoto(600, 480, QColor(210, 120, 70), QColor(250, 220, 120)),
                                                  VXCachedImage::CacheStrategy::DropAfterFiveMinutes));
    holder->setParent(canvas);
    return {canvas, holder};
}

void select(const Stage &stage)
{
    stage.holder->setIsActive(true);
    stage.holder->setControlsLayer(stage.canvas->controlsLayer());
    stage.canvas->setSelectedPlaceholder(stage.holder);
    stage.holder->updateLayout();
}

}  // namespace

QWidget *holderEditing()
{
    auto *window = new QWidget;
    window->resize(1260, 380);
    new QHBoxLayout(window);
    auto *environment = new LMEnvironment;
    // The themes live as long as the program: the pages end with it.
    auto *theme = new LMThemeController;
    theme->setIsProtected(false);
    auto *protectedTheme = new LMThemeController;
    protectedTheme->setIsProtected(true);

    const Stage selected = stage(window, environment, theme, 8);
    const Stage editing = stage(window, environment, theme, -6);
    const Stage locked = stage(window, environment, protectedTheme, 4);
    locked.holder->setIsProtected(true);
    window->show();

    std::vector<Stage> stages{selected, editing, locked};
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 1500) {
        QCoreApplication::processEvents();
        for (const Stage &s : stages) {
            if (s.holder->renderer().isBusy())
                s.holder->waitForRender();
            if (s.canvas->renderer().isBusy())
                s.canvas->waitForRender();
        }
        QThread::msleep(20);
    }
    select(selected);
    select(editing);
    editing.holder->setContentEditing(true);
    // The lock hint shows below right of the pointer, here resting on the locked holder.
    QCursor::setPos(locked.canvas->mapToGlobal(locked.canvas->rect().center() - QPoint(60, 40)));
    locked.holder->setShowsLock(true);
    for (int pass = 0; pass < 10; ++pass)
        QCoreApplication::processEvents();
    return window;
}
