// The canvas in the document window of the blank widescreen template, a real photo on it:
// - the pointer over an empty image holder, which shows the drop badge, with the photo dimmed
//   and blurred as the backdrop around the canvas;
// - the crop-factor sheet the canvas opens for a photo whose camera wrote no 35 mm focal length,
//   drawn where it stands, at the top of the window.
#include "CanvasPages.h"

#include "application/holders/LMCanvasView.h"
#include "application/windows/LMDocument.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/windows/LMThemeController.h"

#include "library/effects/LibraryFilters.h"
#include "library/effects/VXCropFactorController.h"
#include "library/foundation/VXCachedImage.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/CameraPhoto.h"

#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QSplitter>
#include <QTemporaryDir>
#include <QWidget>

namespace {

const QString photoPath = QStringLiteral(QUORVANTA_EFFECT_FIXTURES "/photo.jpg");

struct Shown {
    QWidget *window = nullptr;
    LMThemeController *theme = nullptr;
    LMHolder *emptyHolder = nullptr;
};

Shown documentWithPhoto(const QString &photo)
{
    registerLibraryFilters();
    LMPlaceholderView::registerWithFactory();
    std::shared_ptr<LMDocument> document =
        LMDocument::documentWithTemplate(LMThemeController::blankWidescreenTemplate(), nullptr);
    if (!document)
        return {};
    LMThemeController &theme = *document->theme();
    LMHolder *empty = theme.addPlaceHolderWithSettings({{QStringLiteral("image.name"), QStringLiteral("NoImage")},
                                                        {QStringLiteral("location.x"), 0.7},
                                                        {QStringLiteral("location.y"), 0.5},
                                                        {QStringLiteral("size.width"), 0.35},
                                                        {QStringLiteral("size.height"), 0.5},
                                                        {QStringLiteral("rotation.y"), -15.0}},
                                                       theme.loadBundle());
    document->makeWindows();
    QWidget *window = document->window();
    window->resize(1100, 720);
    if (auto *splitter = window->findChild<QSplitter *>(QStringLiteral("splitter")))
        splitter->setSizes({780, 320});
    window->show();
    QCoreApplication::processEvents();
    if (LMCanvasView *canvas = theme.canvasView())
        canvas->loadImage(VXCachedImage::cachedImageURL(photo,
                                                        VXCachedImage::CacheStrategy::DropAfterFiveMinutes), photo);
    waitForThemeTextures(theme);
    // The screenshot program deletes the window; the document stays until the program ends.
    new std::shared_ptr<LMDocument>(document);
    return {window, &theme, empty};
}

}  // namespace

QWidget *canvasHoverAndBackdrop()
{
    const Shown shown = documentWithPhoto(photoPath);
    auto *holder = dynamic_cast<LMPlaceholderView *>(shown.emptyHolder);
    if (!holder)
        return shown.window;
    // The pointer comes to rest over the empty holder.
    const QPointF at = QRectF(holder->rect()).center();
    QMouseEvent move(QEvent::MouseMove, at, holder->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(holder, &move);
    waitForThemeTextures(*shown.theme);
    return shown.window;
}

QWidget *cameraCropFactorSheet()
{
    static QTemporaryDir folder;
    const QString camera = QStringLiteral("Compact Z 100");
    const QString photo = QDir(folder.path()).filePath(QStringLiteral("compact.jpg"));
    testsupport::writeCameraPhoto(photoPath, photo, {camera, 6.0, 0, 0});
    // A camera whose factor is known asks nothing.
    platform::foundation::UserDefaults &defaults = platform::foundation::UserDefaults::standard();
    QVariantMap factors = defaults.dictionaryForKey(LMCanvasView::cropFactorsDefaultsKey);
    if (factors.remove(camera) > 0)
        defaults.setObject(factors, LMCanvasView::cropFactorsDefaultsKey);

    const Shown shown = documentWithPhoto(photo);
    LMCanvasView *canvas = shown.theme ? shown.theme->canvasView() : nullptr;
    VXCropFactorController *sheet = canvas ? canvas->cropFactorSheet() : nullptr;
    if (!sheet)
        return shown.window;
    // A sheet is a window of its own: its picture is drawn inside the document window, where the
    // sheet stands, at the top and in the middle.
    QWidget *sheetWindow = sheet->window();
    sheetWindow->setParent(shown.window, Qt::Widget);
    sheetWindow->move((shown.window->width() - sheetWindow->width()) / 2, 0);
    sheetWindow->setAutoFillBackground(true);
    sheetWindow->show();
    QCoreApplication::processEvents();
    return shown.window;
}
