#include "ChooserDoubleClick.h"
#include "DocumentControllerFixture.h"
#include "ExportAndPrintByMenus.h"
#include "FakeDesktopServices.h"
#include "MenuChoice.h"
#include "NextModalDialog.h"
#include "PainterWarnings.h"
#include "PanelAnswers.h"

#include "application/windows/LMDocument.h"
#include "application/windows/LMDocumentController.h"
#include "application/export/LMExportController.h"
#include "application/export/LMLinuxDesktopServices.h"
#include "application/windows/LMListEntry.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/scene/LMShadowView.h"
// After the placed holder, whose class it needs complete.
#include "application/holders/LMCanvasView.h"
#include "application/windows/LMTemplateWindowController.h"
#include "application/scene/LMTextureRenderer.h"
#include "application/holders/LMTextholderView.h"

#include "Tessarine/views/VXListViewController.h"
#include "library/browsers/VXListView.h"
#include "library/browsers/VXRowView.h"
#include "library/controls/VXButton.h"
#include "library/interface/VXChildSupportWindow.h"
#include "library/panels/VXWindowDrawer.h"
#include "library/effects/LibraryFilters.h"
#include "library/foundation/VXAlert.h"
#include "library/views/VX3DLayer.h"
#include "platform/animation/Layer.h"
#include "platform/controls/TabView.h"
#include "platform/controls/TextField.h"
#include "platform/foundation/EventLoopSpinning.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/imaging/ImageMetadata.h"
#include "support/TestData.h"

#include <QApplication>
#include <QClipboard>
#include <QImageReader>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPdfDocument>
#include <QPushButton>
#include <QStyleFactory>
#include <QTabBar>
#include <QTest>

using namespace applicationtest;
using platform::foundation::UserDefaults;

namespace {

// The window as the person sees it, in the light and the dark look, under build/screenshots.
void photograph(QWidget *window, const QString &step)
{
    const QString folder = QStringLiteral(QUORVANTA_SCREENSHOT_FOLDER);
    QDir().mkpath(folder);
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(45, 45, 48));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 32));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(60, 60, 64));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    for (const auto &[look, palette] : {std::pair{QStringLiteral("light"), light}, std::pair{QStringLiteral("dark"), dark}}) {
        QApplication::setPalette(palette);
        QCoreApplication::processEvents();
        window->grab().save(QStringLiteral("%1/road-%2-%3.png").arg(folder, step, look));
    }
    QApplication::setPalette(light);
    QCoreApplication::processEvents();
}

class MainRoadTest : public DocumentControllerFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        registerLibraryFilters();
        LMPlaceholderView::registerWithFactory();
        LMTextholderView::registerWithFactory();
        UserDefaults::standard().setBool(false, LMExportController::autoOpenSharingKey);
        auto fake = std::make_unique<FakeDesktopServices>();
        services = fake.get();
        services->pictures = folder.filePath(QStringLiteral("Pictures"));
        QDir().mkpath(services->pictures);
        LMDesktopServices::setShared(std::move(fake));
        DocumentControllerFixture::SetUp();
    }
    void TearDown() override
    {
        DocumentControllerFixture::TearDown();
        LMDesktopServices::setShared(nullptr);
        UserDefaults::standard().removeObject(LMExportController::autoOpenSharingKey);
        LMPlaceholderFactory::setImageHolderMaker({});
        LMPlaceholderFactory::setTextHolderMaker({});
    }
    // Opens the template by a double click on its item in the chooser.
    void openFromChooser(const QString &context)
    {
        ASSERT_TRUE(doubleClickInChooser(*controller, context));
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return onlyDocument(); }));
        settleEvents();
    }

    FakeDesktopServices *services = nullptr;
};

}  // namespace

TEST_F(MainRoadTest, FromTheChooserToExportPrintAndBack)
{
    const PainterWarnings painterWarnings;
    // Launch: the chooser and nothing else.
    controller->finishLaunching({});
    LMTemplateWindowController *chooser = controller->templateWindowController();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([chooser] { return chooser->isVisible(); }));
    chooser->window()->resize(980, 640);
    settleEvents();
    photograph(chooser->window(), QStringLiteral("01-chooser"));

    // A template by double click.
    const QString classical = shippedTemplate(QStringLiteral("Blank - Classical"));
    ASSERT_FALSE(classical.isEmpty());
    openFromChooser(classical);
    LMDocument *document = onlyDocument();
    ASSERT_TRUE(document);
    auto *window = qobject_cast<QMainWindow *>(document->window());
    ASSERT_TRUE(window);
    window->resize(1100, 720);
    settleEvents();
    EXPECT_FALSE(chooser->isVisible());
    photograph(window, QStringLiteral("02-template-opened"));

    // An image holder from the tool bar, then a camera photo turned by its EXIF orientation 6
    // dropped on it: it stands upright.
    LMThemeController *theme = document->theme();
    auto *addImage = window->findChild<QWidget *>(QStringLiteral("addImageButton"));
    ASSERT_TRUE(addImage);
    const size_t before = theme->holders().size();
    // The template keeps its tool bar open: the add button is there once the bar has opened.
    ASSERT_TRUE(testsupport::spinEventLoopUntil([addImage] { return bool(isClickable(addImage)); })) << isClickable(addImage);
    ASSERT_TRUE(clickVisible(addImage));
    settleEvents();
    ASSERT_EQ(theme->holders().size(), before + 1);
    auto *holder = dynamic_cast<LMPlaceholderView *>(theme->holders().back().get());
    ASSERT_TRUE(holder);
    const QString photo = folder.filePath(QStringLiteral("camera.jpg"));
    ASSERT_TRUE(QFile::copy(testsupport::testDataPath(QStringLiteral("turned6.jpg")), photo));
    LMCanvasView *canvas = theme->canvasView();
    const QPoint overHolder = holder->mapTo(canvas, holder->rect().center());
    const qint64 emptyPicture = holder->imageLayer()->contents().cacheKey();
    EXPECT_TRUE(dropFile(canvas, overHolder, photo));
    EXPECT_EQ(holder->imageExtent().size(), QSizeF(60, 40));
    // The drop sets the picture at once, but its texture is rendered off the main thread: the
    // picture is taken once the holder's layer shows it.
    ASSERT_TRUE(testsupport::spinEventLoopUntil([holder, emptyPicture] {
        return holder->imageLayer()->contents().cacheKey() != emptyPicture && !holder->renderer().isBusy();
    }));
    settleEvents();
    photograph(window, QStringLiteral("03-photo-dropped"));

    // The holder moved by the mouse and turned in 3D.
    const double x = holder->positionX();
    const std::vector<std::shared_ptr<platform::animation::Layer>> scene = canvas->layer3D()->sublayers();
    // The canvas takes the pointer and hands it to the holder under it. The first click makes
    // it the active holder; a press past the double-click interval, left of the content
    // editing ring in the middle, takes it along.
    const QPoint grab = holder->mapTo(canvas, holder->rect().center() - QPoint(holder->width() / 3, 0));
    ASSERT_TRUE(clickVisible(canvas, grab));
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    ASSERT_TRUE(dragVisible(canvas, grab, grab + QPoint(60, 0), 5));
    settleEvents();
    EXPECT_GT(holder->positionX(), x);
    // The drag's copy of the holder is gone again: the scene holds the same layers as before.
    EXPECT_EQ(canvas->layer3D()->sublayers(), scene);
    // Turned in 3D by the holder's settings: its row opened by a click beside its title, the
    // Placement tab clicked, the turns typed.
    auto *row = dynamic_cast<LMListEntry *>(theme->placeholderList()->entryForContext(holder));
    ASSERT_TRUE(row);
    if (theme->placeholderList()->selectedEntry() != row) {
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        ASSERT_TRUE(clickVisible(row->rowView(), QPoint(12, row->rowView()->height() / 2)));
    }
    ASSERT_TRUE(testsupport::spinEventLoopUntil([row] { return row->contentView() && row->contentView()->isVisible(); }));
    settleEvents();
    auto *tabs = row->contentView()->findChild<platform::controls::TabView *>(QStringLiteral("settingsTabs"));
    ASSERT_TRUE(tabs);
    auto *tabBar = tabs->findChild<QTabBar *>();
    ASSERT_TRUE(tabBar && tabBar->count() == 2);
    ASSERT_TRUE(clickVisible(tabBar, tabBar->tabRect(1).center()));
    settleEvents();
    for (const auto &[name, typed] : {std::pair{"rotationYTF", "25"}, std::pair{"rotationXTF", "-10"}}) {
        auto *field = row->contentView()->findChild<platform::controls::TextField *>(QLatin1String(name));
        ASSERT_TRUE(field) << name;
        ASSERT_TRUE(typeIntoField(&field->editor(), QLatin1String(typed))) << name;
        settleEvents();
    }
    EXPECT_NEAR(holder->rotationY(), 25, 1e-9);
    EXPECT_NEAR(holder->rotationX(), 350, 1e-9);
    settleEvents();
    photograph(window, QStringLiteral("04-moved-and-turned"));

    // An effect from the Effects menu, for the holder the person selects: a click on the empty
    // backdrop selects nothing, a click on the holder selects it.
    auto *backdrop = window->findChild<LMShadowView *>();
    ASSERT_TRUE(backdrop);
    ASSERT_TRUE(clickVisible(backdrop, QPoint(4, 4)));
    settleEvents();
    ASSERT_EQ(theme->selectedHolder(), nullptr);
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    ASSERT_TRUE(clickVisible(canvas, holder->mapTo(canvas, holder->rect().center() - QPoint(holder->width() / 3, 0))));
    settleEvents();
    ASSERT_EQ(theme->selectedHolder(), static_cast<LMHolder *>(holder));
    auto *effects = window->menuBar()->findChild<QMenu *>(QStringLiteral("effectMenu"));
    ASSERT_TRUE(effects && !effects->actions().isEmpty());
    const size_t effectsBefore = holder->effectsChain().size();
    chooseFromMenu(window, QStringLiteral("effectMenu"), effects->actions().first());
    settleEvents();
    EXPECT_EQ(holder->effectsChain().size(), effectsBefore + 1);
    photograph(window, QStringLiteral("05-effect"));

    // Saved by File › Save into the save panel, closed, and reopened from the recent documents the
    // save put it in.
    const QString saved = folder.filePath(QStringLiteral("Road.Quorvanta"));
    {
        const auto answer = typeIntoNextPanel(saved);
        QApplication::setActiveWindow(window);
        chooseFromMenu(window, QStringLiteral("menuFile"), window->menuBar()->findChild<QAction *>(QStringLiteral("actionSave")));
        ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return answer->answered; })) << "no save panel";
    }
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&] {
        return QFileInfo::exists(saved + QStringLiteral("/Description.plist")) && !document->isDocumentEdited();
    }));
    settleEvents();
    QApplication::setActiveWindow(window);
    chooseFromMenu(window, QStringLiteral("menuFile"), window->menuBar()->findChild<QAction *>(QStringLiteral("actionClose")));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return controller->documents().empty(); }));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([chooser] { return chooser->isVisible(); }));
    settleEvents();
    ASSERT_TRUE(clickThePile(*chooser));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([chooser] { return !chooser->templatesAreVisible() && !chooser->runningAnimation(); }));
    settleEvents();
    photograph(chooser->window(), QStringLiteral("06-recent-documents"));
    openFromChooser(QFileInfo(saved).absoluteFilePath());
    document = onlyDocument();
    ASSERT_TRUE(document);
    window = qobject_cast<QMainWindow *>(document->window());
    window->resize(1100, 720);
    theme = document->theme();
    EXPECT_EQ(theme->holders().size(), before + 1);
    settleEvents();
    photograph(window, QStringLiteral("07-reopened"));

    // Export to disk through the panel, read back.
    const QString exported = folder.filePath(QStringLiteral("Road.jpg"));
    ASSERT_TRUE(exportToDiskByMenu(window, theme, exported));
    LMExportController *panel = theme->exportController();
    EXPECT_EQ(QImageReader(exported).size(), LMExportController::sizeForChoice(2, 1.5));
    EXPECT_EQ(platform::imaging::ImageMetadata::read(exported)->value(QStringLiteral("Orientation")).toInt(), 1);
    photograph(panel->view()->window(), QStringLiteral("08-export-panel"));

    // The desktop picture.
    ASSERT_TRUE(clickVisible(panel->wallpaperEntry()->header()));
    settleEvents(30);
    auto *wallpaperButton = panel->view()->findChild<QPushButton *>(QStringLiteral("wallpaperButton"));
    ASSERT_TRUE(clickVisible(wallpaperButton));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return !services->desktopPictures.isEmpty(); }));
    EXPECT_TRUE(QFileInfo::exists(services->desktopPictures[0].file));
    photograph(panel->view()->window(), QStringLiteral("09-desktop-picture"));

    // Shared to the clipboard through the desktop's own service.
    LMDesktopServices::setShared(std::make_unique<LMLinuxDesktopServices>());
    services = nullptr;
    ASSERT_TRUE(clickVisible(panel->mountainEntry()->header()));
    settleEvents(30);
    auto *generate = panel->view()->findChild<QPushButton *>(QStringLiteral("mountainGenerate"));
    ASSERT_TRUE(clickVisible(generate));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([panel] { return !panel->sharingButtons().isEmpty(); }));
    settleEvents();
    VXButton *copy = panel->sharingButtons().first();
    ASSERT_TRUE(clickVisible(copy));
    settleEvents();
    const QMimeData *clipboard = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(clipboard);
    EXPECT_TRUE(clipboard->hasImage());
    EXPECT_EQ(clipboard->text(), panel->sharedText());
    photograph(panel->view()->window(), QStringLiteral("10-shared"));

    // Printed by File › Print… into a PDF file, chosen in the print panel, read back.
    const QString pdf = folder.filePath(QStringLiteral("Road.pdf"));
    ASSERT_TRUE(printIntoPdfByMenu(window, pdf));
    QPdfDocument read;
    ASSERT_EQ(read.load(pdf), QPdfDocument::Error::None);
    EXPECT_EQ(read.pageCount(), 1);
    photograph(window, QStringLiteral("11-printed"));
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(painterWarnings.isEmpty()) << painterWarnings.text().toStdString();
}
