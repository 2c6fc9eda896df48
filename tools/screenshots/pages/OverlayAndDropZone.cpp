// A canvas with two placed holders: a photo under a wood overlay blended at full intensity by
// multiplication, and an empty holder, turned away a little, whose empty picture carries the drop
// badge that invites a photo.
#include "CanvasPages.h"
#include "SamplePhoto.h"

#include "application/holders/LMCanvasView.h"
#include "application/scene/LMEnvironment.h"
#include "application/holders/LMPlaceholderView.h"

#include "library/effects/LibraryFilters.h"
#include "library/foundation/VXCachedImage.h"

#include <QCoreApplication>
#include <QWidget>

QWidget *overlayAndDropZone()
{
    registerLibraryFilters();
    QWidget *window = nullptr;
    LMCanvasView *canvas = canvasPage(window);
    LMEnvironment *environment = canvas->environment();
    canvas->setImage(VXCachedImage::cachedNSImage(samplePhoto(1500, 1000, QColor(210, 200, 185), QColor(150, 160, 175)),
                                                  VXCachedImage::CacheStrategy::DropAfterFiveMinutes));

    auto *photo = new LMPlaceholderView;
    photo->setUndoEnabled(false);
    photo->setEnvironment(environment);
    photo->setPosition({0.3, 0.5});
    photo->setSize({0.36, 0.5});
    photo->setRotationZ(-4);
    photo->setIndex(0);
    photo->setImage(VXCachedImage::cachedNSImage(samplePhoto(600, 450, QColor(90, 160, 210), QColor(40, 110, 80)),
                                                 VXCachedImage::CacheStrategy::DropAfterFiveMinutes));
    photo->setOverlayBlendName(QStringLiteral("multiply"));
    photo->setOverlayIntensity(1.0);
    photo->setOverlayName(QStringLiteral("Textures/QVX-T#010#Wood-Light-Knots#S2#31-54-73.jpg"));
    photo->setParent(canvas);

    auto *empty = new LMPlaceholderView;
    empty->setUndoEnabled(false);
    empty->setEnvironment(environment);
    empty->setPosition({0.72, 0.5});
    empty->setSize({0.36, 0.5});
    empty->setIndex(1);
    empty->setRotationY(-18);
    empty->setImage(LMBasicImageholderView::emptyImage());
    empty->setImageType(4);
    empty->setParent(canvas);
    canvas->reorderPlaceholder();
    window->show();

    waitForHolderRenders({photo, empty, canvas});
    empty->showDropZone(true);
    QCoreApplication::processEvents();
    return window;
}
