// The export panel's desktop picture and sharing rows.
#include "application/export/LMExportController.h"


#include "application/export/LMBackgroundExport.h"
#include "application/export/LMDesktopServices.h"
#include "application/holders/LMHolderRenderer.h"
#include "application/holders/LMImageholderModel.h"
#include "application/windows/LMThemeController.h"

#include "library/compositing/VXArtisticExtend.h"
#include "library/controls/VXButton.h"
#include "library/controls/VXPopupButton.h"
#include "library/foundation/VXAlert.h"
#include "library/foundation/VXImageWriter.h"
#include "library/foundation/VXTempCleaner.h"
#include "library/resources/LocalizedText.h"
#include "platform/appkit/Menu.h"
#include "platform/foundation/MainQueue.h"
#include "platform/imaging/Image.h"

#include <QCheckBox>
#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>

#include <cmath>

namespace {

const QString wallpaperProblem = QStringLiteral("Problem creating Wallpaper");

// Multiplying by 50 before rounding makes ratios count as equal when they differ by less than
// 0.01. 1.60 and 1.605 give 0.25, which rounds to 0 and matches; 1.60 and 1.62 give 1 and do not.
bool nearlyEqual(double r, double q)
{
    return std::round(50 * r - 50 * q) == 0;
}

// The coarse test accepts differences below 0.25. A 1.6 canvas on a 1.778 screen gives 0.356,
// which rounds to 0 and counts as equal; a square canvas on that screen gives 1.556, which rounds
// to 2 and does not.
bool equalAtCoarseGrain(double r, double q)
{
    return std::round(2 * r - 2 * q) == 0;
}

double ratioOf(const QSize &size)
{
    // The cast comes before the division, so 1920 by 1080 yields 1.778 and not the integer 1.
    return double(size.width()) / size.height();
}

// An index outside the list, including the -1 that selectedScreen() gives when nothing is
// selected, falls back to the primary screen. The result is null when there is no screen at all,
// so callers test it.
QScreen *screenAt(int index)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (index >= 0 && index < screens.size())
        return screens.at(index);
    return QGuiApplication::primaryScreen();
}

}  // namespace

std::pair<bool, bool> LMExportController::enhanceState(double canvasRatio, const QSize &screen)
{
    const double q = ratioOf(screen);
    if (nearlyEqual(canvasRatio, q))
        return {false, false};
    return {true, !equalAtCoarseGrain(canvasRatio, q)};
}

LMExportController::WallpaperPlan LMExportController::wallpaperPlan(double canvasRatio, const QSize &screen, bool enhance)
{
    // Ratios that are far apart take the inside size even with the box cleared, so a square canvas
    // on a 1.778 screen is never sized by sizeOutside. A 1.6 canvas there takes the outside size
    // unless enhance is on.
    const bool inside = !equalAtCoarseGrain(canvasRatio, ratioOf(screen)) || enhance;
    return {inside ? sizeInside(screen, canvasRatio) : sizeOutside(screen, canvasRatio), enhance, inside};
}

// Returns the program's folder inside the pictures folder, making it when it is absent. Each
// failure has already raised its own alert when nullopt comes back, so the caller just stops.
std::optional<QString> LMExportController::wallpaperFolder(const QString &picturesFolder)
{
    const QString folder = QDir(picturesFolder).filePath(QStringLiteral("Quorvanta"));
    const QFileInfo existing(folder);
    if (existing.exists() && !existing.isDir()) {
        // A plain file in the folder's place is renamed with ".error" added, which keeps its
        // content. If that second name is taken too, nothing is renamed or overwritten and the
        // alert names the obstacle.
        const QString aside = folder + QStringLiteral(".error");
        if (QFileInfo::exists(aside) || !QFile::rename(folder, aside)) {
            VXRunAlert(wallpaperProblem,
                       VXLocalizedControlString(QStringLiteral("Your Picture folder includes a non-folder with the name 'Quorvanta' and I cannot rename it for this reason: %@"))
                           .arg(QFileInfo::exists(aside) ? QStringLiteral("%1 exists").arg(aside) : QStringLiteral("the rename failed")));
            return std::nullopt;
        }
    }
    // A new QFileInfo is built here because the earlier one can still hold what it read before the
    // rename.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        VXRunAlert(wallpaperProblem,
                   VXLocalizedControlString(QStringLiteral("Quorvanta Folder could not be found because: %@")).arg(folder));
        return std::nullopt;
    }
    return folder;
}

// Rebuilds the screen menu from the screens present now and puts the selection back on the primary
// one. A choice made earlier is not carried over.
void LMExportController::updateWallpaperEntry()
{
    if (!m_wallpaperScreenSelection)
        return;
    auto *menu = new platform::appkit::Menu(QStringLiteral("Screens"), m_wallpaperScreenSelection);
    const QList<QScreen *> screens = QGuiApplication::screens();
    QAction *primary = nullptr;
    for (int index = 0; index < screens.size(); ++index) {
        QAction *item = menu->addAction(QStringLiteral("%1 %2").arg(QVXExtension::localized(QStringLiteral("Screen"))).arg(index + 1));
        // The tag is the position in QGuiApplication::screens(); selectedScreen() reads it back
        // and screenAt() looks it up in the same list.
        item->setProperty("tag", index);
        if (screens[index] == QGuiApplication::primaryScreen())
            primary = item;
    }
    // The old menu is fetched before it is replaced and deleted later, from the event loop, once
    // the button already holds the new menu and selection.
    platform::appkit::Menu *previous = m_wallpaperScreenSelection->popupMenu();
    m_wallpaperScreenSelection->setPopupMenu(menu);
    m_wallpaperScreenSelection->setSelectedItem(primary);
    if (previous)
        previous->deleteLater();
    // Only where the desktop sets a picture per screen is there a choice to make.
    m_wallpaperScreenSelection->setVisible(screens.size() > 1 && LMDesktopServices::shared().canChooseScreen());
    // Comes last because it reads the selection that was just set.
    updateWallpaperEnhance();
}

int LMExportController::selectedScreen() const
{
    QAction *item = m_wallpaperScreenSelection ? m_wallpaperScreenSelection->selectedItem() : nullptr;
    return item ? item->property("tag").toInt() : -1;
}

void LMExportController::updateWallpaperEnhance()
{
    const QScreen *screen = screenAt(selectedScreen());
    if (!screen)
        return;
    // The box is reset to the suggestion for this canvas and screen, replacing what the user had
    // ticked. It is cleared when hidden as well, since saveWallpaper() reads isChecked() without
    // asking whether the box is visible.
    const auto [shown, on] = enhanceState(m_theme->aspectRatio(), screen->geometry().size());
    m_wallpaperEnhance->setVisible(shown);
    m_wallpaperEnhance->setChecked(on);
}

// Works out the plan, finds the folder and a free file name, then hands the rendering to the
// background export. The desktop picture is set from the export's callback, so this method returns
// before the desktop changes.
void LMExportController::saveWallpaper()
{
    const QScreen *screen = screenAt(selectedScreen());
    if (!screen)
        return;
    // The index is looked up from the screen actually used, so a selection of -1 becomes the
    // primary screen's real position before it goes to the desktop services.
    const int screenIndex = int(QGuiApplication::screens().indexOf(const_cast<QScreen *>(screen)));
    const QSize screenSize = screen->geometry().size();
    const WallpaperPlan plan = wallpaperPlan(m_theme->aspectRatio(), screenSize, m_wallpaperEnhance->isChecked());
    QString error;
    const std::optional<QString> pictures = LMDesktopServices::shared().picturesFolder(&error);
    if (!pictures) {
        VXRunAlert(wallpaperProblem, VXLocalizedControlString(QStringLiteral("Picture Folder could not be found because: %@")).arg(error));
        return;
    }
    const std::optional<QString> folder = wallpaperFolder(*pictures);
    if (!folder)
        return;
    const QString file = VXImageWriter::uniqueFileURL(m_theme->fileBaseName() + QStringLiteral(".jpg"), *folder);
    const LMThemeController::Render render = m_theme->imageWithSize(plan.pictureSize, false, [] {});
    const std::shared_ptr<LMImageholderModel> canvas = m_theme->canvasModel();
    const bool extended = plan.extend && canvas;
    // Taken here, from the canvas as it is now; the picture is made on the export's worker.
    const platform::imaging::Image background =
        extended ? LMHolderRenderer::finalBackground(*canvas, QSizeF(screenSize), false) : platform::imaging::Image();
    // Everything the closure needs is captured by value and it does not touch the controller,
    // because it runs on the worker while the canvas and the panel may go on changing.
    const auto picture = [render, extended, background]() -> platform::imaging::Image {
        // A missing render function gives a null image, which skips the extending step and is
        // returned as it is.
        const platform::imaging::Image image = render ? render() : platform::imaging::Image();
        if (!extended || image.isNull())
            return image;
        VXArtisticExtend extend;
        extend.setValue(VXFilter::imageKey, QVariant::fromValue(image));
        extend.setValue(VXFilter::backgroundKey, QVariant::fromValue(background));
        return extend.outputImage();
    };
    // The announced size must agree with what the closure makes: the whole screen when the
    // background is extended round the picture, otherwise the planned picture size.
    exportInBackground(m_wallpaperButton, picture, extended ? screenSize : plan.pictureSize, file, true,
                       [this, file, screenIndex, unscaled = plan.unscaled] { setDesktopPicture(file, screenIndex, unscaled); });
}

void LMExportController::setDesktopPicture(const QString &file, int screen, bool unscaled)
{
    QWidget *documentWindow = m_theme->view() ? m_theme->view()->window() : nullptr;
    if (documentWindow && documentWindow->isFullScreen()) {
        // The desktop is hidden behind a full-screen window: set the picture once it shows.
        m_wallpaperSetBlock = [this, file, screen, unscaled] { setDesktopPicture(file, screen, unscaled); };
        m_fullScreenWindow = documentWindow;
        documentWindow->installEventFilter(this);
        documentWindow->showNormal();
        return;
    }
    QString failure;
    if (!LMDesktopServices::shared().setDesktopPicture(file, screen, unscaled, &failure))
        VXRunAlert(wallpaperProblem, VXLocalizedControlString(QStringLiteral("Could not set Desktop for this reason: %@")).arg(failure));
}

// Watches the document window for two things: a hide that ends the running exports, and the end of
// full screen, which releases the waiting desktop picture.
bool LMExportController::eventFilter(QObject *watched, QEvent *event)
{
    // The document closing hides its window (a window the desktop minimises is no hide of the
    // program's): its exports stop, and none leaves a file.
    if (watched == documentWindow() && event->type() == QEvent::Hide && !event->spontaneous())
        for (LMBackgroundExport *job : runningExports())
            job->cancel();
    // The first comparison also proves the pointer is set before it is used. State changes that
    // leave the window in full screen are passed over, and the wait goes on.
    if (watched == m_fullScreenWindow && event->type() == QEvent::WindowStateChange && !m_fullScreenWindow->isFullScreen()) {
        m_fullScreenWindow->removeEventFilter(this);
        m_fullScreenWindow = nullptr;
        // The waiting call is taken out and the members are cleared before it is queued. It runs
        // after this event is done and enters setDesktopPicture() afresh, which can store a new
        // wait if the window is full screen again.
        const std::function<void()> setPicture = std::move(m_wallpaperSetBlock);
        m_wallpaperSetBlock = {};
        if (setPicture)
            platform::foundation::MainQueue::async(setPicture, this);
    }
    // The events are only observed here; the base class still decides whether they are consumed.
    return VXViewController::eventFilter(watched, event);
}

// --- Sharing ---

QString LMExportController::sharedText() const
{
    return QVXExtension::localized(QStringLiteral("%@ created with Quorvanta")).arg(m_theme->displayName());
}

// Returns a list of its own, so fillSharingContainer() can delete the buttons while walking it.
// Every direct VXButton child counts as a service button, so any other button put straight into
// the container would be deleted too.
QList<VXButton *> LMExportController::sharingButtons() const
{
    return m_mountainContainer ? m_mountainContainer->findChildren<VXButton *>(Qt::FindDirectChildrenOnly) : QList<VXButton *>();
}

// A new size makes the prepared file out of date, so this enables the button that
// generateSharing() disables when it finishes.
void LMExportController::selectSharingSize(QObject *)
{
    m_mountainGenerate->setEnabled(true);
}

// Writes the pixel sizes for the current canvas ratio into the menu titles. An item's position is
// its size choice, the same number generateSharing() takes from the selected index.
void LMExportController::updateSharingSizeTitles()
{
    platform::appkit::Menu *menu = m_mountainSizeButton ? m_mountainSizeButton->popupMenu() : nullptr;
    if (!menu)
        return;
    const QList<QAction *> items = menu->actions();
    for (int choice = 0; choice < items.size(); ++choice) {
        QAction *item = items[choice];
        // The interface file's title holds the places of the width and the height.
        if (!item->property("titleFormat").isValid())
            item->setProperty("titleFormat", item->text());
        const QSize size = sizeForChoice(choice, m_theme->aspectRatio());
        item->setText(item->property("titleFormat").toString().arg(size.width()).arg(size.height()));
    }
    m_mountainSizeButton->setSelectedItem(m_mountainSizeButton->selectedItem());
}

void LMExportController::generateSharing(bool showsProgress)
{
    // No selection gives -1, which is raised to 0, the first size.
    const int choice = std::max(0, m_mountainSizeButton->selectedIndex());
    const QSize size = sizeForChoice(choice, m_theme->aspectRatio());
    // The file serves mail and other applications; the clipboard takes the bitmap.
    const std::optional<QString> file =
        VXTempCleaner::sharedTempCleaner().fileURLForName(m_theme->fileBaseName() + QStringLiteral(".jpg"));
    if (!file)
        return;
    exportInBackground(m_mountainGenerate, m_theme->imageWithSize(size, false, [] {}), size, *file, showsProgress,
                       [this, file = *file] {
                           // The path is stored first because the image is read back from it.
                           // perfomShare() later uses both, so the bitmap and the file show the
                           // same written picture.
                           m_sharedFile = file;
                           m_sharedImage = QImage(m_sharedFile);
                           m_mountainMessage->hide();
                           fillSharingContainer();
                           // Prepared once, it is prepared again only for another size.
                           m_mountainGenerate->setEnabled(false);
                       });
}

// Rebuilds the identifiers and the buttons together, as each button's tag is an index into
// m_mountainServices. The container must already have a layout.
void LMExportController::fillSharingContainer()
{
    m_mountainServices.clear();
    for (VXButton *service : sharingButtons())
        delete service;
    const QList<LMDesktopServices::ShareService> services = LMDesktopServices::shared().sharingServices();
    for (qsizetype index = 0; index < services.size(); ++index) {
        const LMDesktopServices::ShareService &service = services.at(index);
        m_mountainServices.append(service.identifier);
        auto *button = new VXButton(m_mountainContainer);
        button->setName(QStringLiteral("ExportShare"));
        button->setTitle(service.title);
        if (!service.image.isNull())
            button->setImage(service.image);
        button->setProperty("tag", int(index));
        button->setTarget(this);
        button->setAction(QStringLiteral("perfomShare:"));
        button->setMinimumHeight(36);
        m_mountainContainer->layout()->addWidget(button);
        button->show();
    }
}

void LMExportController::perfomShare(QObject *sender)
{
    // A null sender becomes -1 and is ignored, as is a tag beyond the current list of services.
    const int index = sender ? sender->property("tag").toInt() : -1;
    if (index < 0 || index >= m_mountainServices.size())
        return;
    QString error;
    if (!LMDesktopServices::shared().share(m_mountainServices.at(index), m_sharedImage, m_sharedFile, sharedText(), &error))
        VXRunAlert(QStringLiteral("Share Problem"), VXLocalizedControlString(QStringLiteral("Could not share the picture: %@")).arg(error));
}
