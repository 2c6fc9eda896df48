// An object holder on a canvas that asked for a new picture: the shared image catalogue slides out
// over the document on its "Objects" category, the holder being its one delegate.
#include "CanvasPages.h"
#include "EventLoopWait.h"
#include "SamplePhoto.h"

#include "application/holders/LMCanvasView.h"
#include "application/scene/LMEnvironment.h"
#include "application/package/LMImageLocator.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/windows/LMThemeController.h"

#include "library/foundation/VXCachedImage.h"

#include <QWidget>

QWidget *holderCatalogue()
{
    QWidget *window = nullptr;
    LMCanvasView *canvas = canvasPage(window);
    LMEnvironment *environment = canvas->environment();
    // The theme lives as long as the program: the pages end with it.
    auto *theme = new LMThemeController;
    theme->setIsProtected(false);
    canvas->setTheme(theme);
    canvas->setImage(VXCachedImage::cachedNSImage(samplePhoto(1500, 1000, QColor(200, 190, 170), QColor(120, 140, 160)),
                                                  VXCachedImage::CacheStrategy::DropAfterFiveMinutes));

    auto *holder = new LMPlaceholderView(theme);
    holder->setUndoEnabled(false);
    holder->setEnvironment(environment);
    holder->setPosition({0.3, 0.5});
    holder->setSize({0.36, 0.5});
    holder->setRotationZ(-5);
    holder->setIndex(0);
    holder->setImage(VXCachedImage::cachedNSImage(samplePhoto(600, 450, QColor(230, 180, 60), QColor(200, 90, 40)),
                                                  VXCachedImage::CacheStrategy::DropAfterFiveMinutes));
    holder->setImageLocation(LMImageLocator::object);
    holder->setParent(canvas);
    canvas->reorderPlaceholder();
    window->show();
    waitForHolderRenders({holder, canvas});

    holder->setIsActive(true);
    holder->setControlsLayer(canvas->controlsLayer());
    canvas->setSelectedPlaceholder(holder);
    holder->updateLayout();
    holder->askForNewImage();
    runEventLoopFor(1.0);
    return window;
}
