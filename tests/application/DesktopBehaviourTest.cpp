#include "ChooserDoubleClick.h"
#include "DocumentControllerFixture.h"
#include "MenuChoice.h"
#include "NextModalDialog.h"
#include "PanelAnswers.h"

#include "application/holders/LMCanvasDrop.h"
#include "application/holders/LMCanvasView.h"
#include "application/windows/LMDocument.h"
#include "application/windows/LMDocumentController.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/windows/LMTemplateWindowController.h"
#include "application/holders/LMTextholderView.h"
#include "application/windows/LMThemeController.h"

#include "library/effects/LibraryFilters.h"
#include "library/help/VXAboutBoxController.h"
#include "library/help/VXInformationCatalog.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/OpenSavePanel.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/WindowPlacement.h"
#include "platform/foundation/EventLoopSpinning.h"
#include "platform/foundation/UserDefaults.h"
#include "support/DropEvents.h"
#include "support/TestData.h"
#include "support/VisibleClick.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace applicationtest;
using platform::appkit::Alert;
using platform::appkit::WindowPlacement;
using platform::foundation::UserDefaults;

namespace {

QAction *menuItem(QMainWindow *window, const char *name)
{
    return window->menuBar()->findChild<QAction *>(QLatin1String(name));
}

class DesktopBehaviourTest : public DocumentControllerFixture {
protected:
    void SetUp() override
    {
        registerLibraryFilters();
        LMPlaceholderView::registerWithFactory();
        LMTextholderView::registerWithFactory();
        // An earlier test may have copied something: the clipboard starts empty, as at login.
        QApplication::clipboard()->clear();
        DocumentControllerFixture::SetUp();
        controller->setProgramExit([this](int status) { exitStatus = status; });
        // The program as it starts: the chooser alone.
        controller->finishLaunching({});
    }
    void TearDown() override
    {
        DocumentControllerFixture::TearDown();
        LMPlaceholderFactory::setImageHolderMaker({});
        LMPlaceholderFactory::setTextHolderMaker({});
        QApplication::clipboard()->clear();
    }
    // A green picture of 40 × 30 pixels on the clipboard as image data, as a browser or an image
    // editor copies it.
    static void copyPictureData()
    {
        QImage green(40, 30, QImage::Format_RGB32);
        green.fill(Qt::green);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        green.save(&buffer, "PNG");
        auto *data = new QMimeData;
        data->setData(QStringLiteral("image/png"), png);
        QApplication::clipboard()->setMimeData(data);
    }
    // A camera photo, holiday.jpg, on the clipboard as a copied file; answers whether it could be.
    bool copyPhotoFile()
    {
        const QString photo = folder.filePath(QStringLiteral("holiday.jpg"));
        if (!QFile::exists(photo) && !QFile::copy(testsupport::testDataPath(QStringLiteral("camera-focal-and-model.jpg")), photo))
            return false;
        auto *files = new QMimeData;
        files->setUrls({QUrl::fromLocalFile(photo)});
        QApplication::clipboard()->setMimeData(files);
        return true;
    }
    // "Blank - Classical" as the person opens it: a double click on it in the chooser, which the
    // program starts with and shows again once its last document has closed.
    QMainWindow *openClassical()
    {
        LMDocument *document = openFromChooser(*controller, QStringLiteral("Blank - Classical"));
        if (!document)
            return nullptr;
        auto *window = qobject_cast<QMainWindow *>(document->window());
        window->resize(1100, 720);
        settleEvents();
        return window;
    }
    // The key pressed in the window, once it is in front and has the keyboard.
    static void pressInWindow(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window->windowHandle(), key, modifiers);
    }
    // Ctrl+Q in a window without the menu bar, opened from the Help menu of the unsaved document:
    // the program asks once for the document, the person answers Don't Save, and it ends.
    void quitFromWindowWithoutMenuBar(const char *helpItem, const std::function<QWidget *()> &shownWindow)
    {
        presenter.asksOnScreen = true;
        QMainWindow *document = openClassical();
        ASSERT_TRUE(document);
        chooseFromMenu(document, QStringLiteral("menuHelp"), menuItem(document, helpItem));
        ASSERT_TRUE(testsupport::spinEventLoopUntil([&shownWindow] { return shownWindow() && shownWindow()->isVisible(); }));
        QWidget *window = shownWindow();
        ASSERT_FALSE(window->findChild<QMenuBar *>());
        NextModalDialog<Alert> question([](Alert *alert) { EXPECT_TRUE(clickAlertButton(alert, QStringLiteral("Don't Save"))); });
        pressInWindow(window, Qt::Key_Q);
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return exitStatus.has_value(); }));
        EXPECT_TRUE(question.shown());
        EXPECT_EQ(*exitStatus, 0);
        EXPECT_EQ(presenter.saveQuestions.size(), 1);
        EXPECT_TRUE(controller->documents().empty());
        // Escape puts the help window away, as a person closes it; its controller may let the
        // window go once it is closed.
        const QPointer<QWidget> helpWindow(window);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
        EXPECT_TRUE(testsupport::spinEventLoopUntil([helpWindow] { return !helpWindow || !helpWindow->isVisible(); }));
    }

    std::optional<int> exitStatus;
};

}  // namespace

TEST_F(DesktopBehaviourTest, WithTheChooserAloneOnlyTheProgramsOwnCommandsAreOffered)
{
    LMTemplateWindowController *chooser = controller->templateWindowController();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([chooser] { return chooser->isVisible(); }));
    auto *window = qobject_cast<QMainWindow *>(chooser->window());
    ASSERT_TRUE(window);
    // Shown enabled or not while the menu is open; closed, the items take their keys again.
    const struct {
        const char *menu;
        const char *item;
        bool enabled;
    } items[] = {
        {"menuFile", "actionClose", false}, {"menuFile", "actionSave", false}, {"menuFile", "actionSaveAs", false},
        {"menuFile", "actionRevert", false}, {"menuFile", "actionExport", false}, {"menuFile", "actionPrint", false},
        {"menuFile", "actionNew", true}, {"menuFile", "actionNewBlankClassic", true}, {"menuFile", "actionOpen", true},
        {"menuFile", "actionQuit", true}, {"menuEdit", "actionUndo", false}, {"menuEdit", "actionPaste", false},
        {"menuEdit", "actionPreferences", true},
    };
    for (const auto &entry : items)
        EXPECT_EQ(seenInMenu(window, QString::fromLatin1(entry.menu), menuItem(window, entry.item)).enabled, entry.enabled)
            << entry.item;
    // Their keys do nothing either: the chooser stays.
    window->activateWindow();
    QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    settleEvents();
    EXPECT_TRUE(chooser->isVisible());
}

TEST_F(DesktopBehaviourTest, QuitAsksOnceForTheUnsavedDocumentAndEndsTheProgram)
{
    presenter.asksOnScreen = true;
    QMainWindow *window = openClassical();
    ASSERT_TRUE(window);
    ASSERT_TRUE(onlyDocument()->isDocumentEdited());
    NextModalDialog<Alert> question([](Alert *alert) { EXPECT_TRUE(clickAlertButton(alert, QStringLiteral("Don't Save"))); });
    chooseFromMenu(window, QStringLiteral("menuFile"), menuItem(window, "actionQuit"));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return exitStatus.has_value(); }));
    EXPECT_TRUE(question.shown());
    EXPECT_EQ(*exitStatus, 0);
    EXPECT_EQ(presenter.saveQuestions.size(), 1);
    EXPECT_TRUE(controller->documents().empty());
    settleEvents();
    // The chooser does not come back while the program ends.
    EXPECT_FALSE(controller->templateWindowController()->isVisible());
}

TEST_F(DesktopBehaviourTest, QuitCancelledInTheQuestionKeepsEverything)
{
    presenter.asksOnScreen = true;
    QMainWindow *window = openClassical();
    ASSERT_TRUE(window);
    NextModalDialog<Alert> question([](Alert *alert) { EXPECT_TRUE(clickAlertButton(alert, QStringLiteral("Cancel"))); });
    chooseFromMenu(window, QStringLiteral("menuFile"), menuItem(window, "actionQuit"));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&question] { return question.shown() && !QApplication::activeModalWidget(); }));
    settleEvents();
    EXPECT_FALSE(exitStatus.has_value());
    EXPECT_EQ(presenter.saveQuestions.size(), 1);
    ASSERT_TRUE(onlyDocument());
    EXPECT_TRUE(window->isVisible());
}

// Windows without the menu bar, opened from the Help menu: Ctrl+Q in them quits all the same,
// after the question for the unsaved document.
TEST_F(DesktopBehaviourTest, QuitsKeyEndsTheProgramFromTheHelpCatalogue)
{
    quitFromWindowWithoutMenuBar("actionShowHelp", [] { return VXInformationCatalog::sharedInformationCatalog().window(); });
}

TEST_F(DesktopBehaviourTest, QuitsKeyEndsTheProgramFromTheAboutBox)
{
    quitFromWindowWithoutMenuBar("actionAbout", [] { return VXAboutBoxController::sharedAboutBox()->window(); });
}

TEST_F(DesktopBehaviourTest, APhotoOnTheClipboardIsPastedIntoTheSelectedHolderOrAsANewOne)
{
    QMainWindow *window = openClassical();
    ASSERT_TRUE(window);
    LMThemeController *theme = onlyDocument()->theme();
    QAction *paste = menuItem(window, "actionPaste");
    ASSERT_TRUE(paste);
    const auto pasteOffered = [window, paste] { return seenInMenu(window, QStringLiteral("menuEdit"), paste).enabled; };
    EXPECT_FALSE(pasteOffered()) << "nothing to paste yet";

    copyPictureData();
    EXPECT_TRUE(pasteOffered());

    // With no picture holder selected, the photo comes as a new holder on top.
    ASSERT_EQ(theme->selectedHolder(), nullptr);
    const size_t before = theme->holders().size();
    chooseFromMenu(window, QStringLiteral("menuEdit"), paste);
    settleEvents();
    ASSERT_EQ(theme->holders().size(), before + 1);
    auto *added = dynamic_cast<LMBasicImageholderView *>(theme->holders().back().get());
    ASSERT_TRUE(added);
    EXPECT_EQ(added->imageExtent().size(), QSizeF(40, 30));
    EXPECT_EQ(added->displayName(), QStringLiteral("Pasted Image"));

    // A copied file goes into the selected holder: the new one is.
    ASSERT_TRUE(copyPhotoFile());
    ASSERT_EQ(theme->selectedHolder(), theme->holders().back().get());
    // A click on it keeps it selected.
    LMCanvasView *canvas = theme->canvasView();
    auto *placed = dynamic_cast<QWidget *>(added);
    ASSERT_TRUE(placed);
    ASSERT_TRUE(clickVisible(canvas, placed->mapTo(canvas, placed->rect().center())));
    settleEvents();
    ASSERT_EQ(theme->selectedHolder(), theme->holders().back().get());
    chooseFromMenu(window, QStringLiteral("menuEdit"), paste);
    settleEvents();
    EXPECT_EQ(theme->holders().size(), before + 1);
    EXPECT_EQ(added->displayName(), QStringLiteral("holiday"));

    // One undo step, Edit › Undo, takes the photo back out.
    QApplication::setActiveWindow(window);
    settleEvents();
    chooseFromMenu(window, QStringLiteral("menuEdit"), menuItem(window, "actionUndo"));
    settleEvents();
    EXPECT_EQ(added->displayName(), QStringLiteral("Pasted Image"));
}

// A photo pasted into a holder that stands for a cloud photo lets that go with the picture, and
// Edit › Undo brings both back in one step.
TEST_F(DesktopBehaviourTest, APhotoPastedOverACloudPhotoLetsItGoAndEditUndoBringsItBack)
{
    QMainWindow *window = openClassical();
    ASSERT_TRUE(window);
    LMThemeController *theme = onlyDocument()->theme();
    QAction *paste = menuItem(window, "actionPaste");
    ASSERT_TRUE(paste);

    // A holder of its own, on top in the middle of the canvas: a photo pasted with none selected.
    copyPictureData();
    chooseFromMenu(window, QStringLiteral("menuEdit"), paste);
    settleEvents();
    auto *added = dynamic_cast<LMBasicImageholderView *>(theme->holders().back().get());
    ASSERT_TRUE(added);
    ASSERT_EQ(theme->selectedHolder(), added);

    // A cloud photo dropped on it.
    QMimeData cloud;
    platform::appkit::Pasteboard cloudData(&cloud);
    ASSERT_TRUE(cloudData.setPropertyList(QStringLiteral("cloud-9"), LMCanvasDrop::cloudIdentifierType));
    ASSERT_TRUE(dragAndDrop(*theme->canvasView(), cloud));
    settleEvents();
    const auto model = std::dynamic_pointer_cast<LMImageholderModel>(theme->modelOf(added));
    ASSERT_TRUE(model);
    ASSERT_EQ(model->cloudIdentifier(), QStringLiteral("cloud-9"));

    // A copied file pasted into it, still selected.
    ASSERT_TRUE(copyPhotoFile());
    ASSERT_EQ(theme->selectedHolder(), added);
    chooseFromMenu(window, QStringLiteral("menuEdit"), paste);
    settleEvents();
    EXPECT_EQ(added->displayName(), QStringLiteral("holiday"));
    EXPECT_TRUE(model->cloudIdentifier().isEmpty());

    QApplication::setActiveWindow(window);
    settleEvents();
    chooseFromMenu(window, QStringLiteral("menuEdit"), menuItem(window, "actionUndo"));
    settleEvents();
    EXPECT_EQ(added->displayName(), QStringLiteral("Pasted Image"));
    EXPECT_EQ(model->cloudIdentifier(), QStringLiteral("cloud-9"));
}

TEST_F(DesktopBehaviourTest, TheCanvasTakesTheRoomAndTheListKeepsItsRememberedWidth)
{
    const QString key = QStringLiteral("DocumentListWidth");
    UserDefaults::standard().removeObject(key);
    QMainWindow *window = openClassical();
    ASSERT_TRUE(window);
    auto *splitter = window->findChild<QSplitter *>(QStringLiteral("splitter"));
    ASSERT_TRUE(splitter);
    window->resize(900, 600);
    settleEvents();
    const int listWidth = splitter->widget(1)->width();
    const int canvasWidth = splitter->widget(0)->width();
    EXPECT_GT(canvasWidth, listWidth);
    window->resize(1400, 800);
    settleEvents();
    EXPECT_EQ(splitter->widget(1)->width(), listWidth);
    EXPECT_EQ(splitter->widget(0)->width(), canvasWidth + 500);

    // The person drags the divider 60 pixels to the left: the next window keeps that width.
    QSplitterHandle *handle = splitter->handle(1);
    const QPoint grip = handle->rect().center();
    ASSERT_TRUE(dragVisible(handle, grip, grip - QPoint(60, 0), 1));
    settleEvents();
    const int dragged = splitter->widget(1)->width();
    EXPECT_EQ(dragged, listWidth + 60);
    // Closed by Ctrl+W, the unsaved template let go in the question.
    presenter.asksOnScreen = true;
    {
        NextModalDialog<Alert> question([](Alert *alert) { EXPECT_TRUE(clickAlertButton(alert, QStringLiteral("Don't Save"))); });
        pressInWindow(window, Qt::Key_W);
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return controller->documents().empty(); }));
        EXPECT_TRUE(question.shown());
    }
    window = openClassical();
    ASSERT_TRUE(window);
    splitter = window->findChild<QSplitter *>(QStringLiteral("splitter"));
    EXPECT_EQ(splitter->widget(1)->width(), dragged);
    UserDefaults::standard().removeObject(key);
}

// Windows of 1100 × 720 (the document's) and 460 × 330 (the preferences') on the screens the
// program meets, with a title bar of 30 pixels.
TEST(WindowPlacementTest, FramesLieWhollyOnTheScreen)
{
    const QMargins decoration(4, 30, 4, 4);
    const struct {
        QRect available;
        QRect asked;
        QRect expected;
    } cases[] = {
        // Where it was last, already on the screen: unchanged.
        {QRect(0, 0, 1920, 1200), QRect(300, 200, 1100, 720), QRect(300, 200, 1100, 720)},
        // Running off the bottom: moved up, the size kept.
        {QRect(0, 0, 1920, 1200), QRect(300, 495, 1100, 720), QRect(300, 476, 1100, 720)},
        // Left and above the screen: moved in, title bar included.
        {QRect(0, 0, 1280, 800), QRect(-50, -10, 460, 330), QRect(4, 30, 460, 330)},
        // Larger than a small screen: shrunk to it.
        {QRect(0, 0, 1280, 800), QRect(100, 100, 1400, 900), QRect(4, 30, 1272, 766)},
        // A second screen beside the first.
        {QRect(1920, 0, 1280, 800), QRect(3100, 700, 460, 330), QRect(2736, 466, 460, 330)},
    };
    for (const auto &c : cases) {
        const QRect placed = WindowPlacement::frameInside(c.asked, decoration, c.available);
        EXPECT_EQ(placed, c.expected) << c.asked.x() << "," << c.asked.y();
        EXPECT_TRUE(c.available.contains(placed.marginsAdded(decoration)));
    }
    EXPECT_EQ(WindowPlacement::frameCentred(QSize(1100, 720), decoration, QRect(0, 0, 1920, 1200)),
              QRect(410, 253, 1100, 720));
    EXPECT_EQ(WindowPlacement::frameCentred(QSize(1100, 720), decoration, QRect(0, 0, 1280, 800)),
              QRect(90, 53, 1100, 720));
}

// The save question and the other alerts open over their window, centred on it, not in the
// screen's corner.
TEST(WindowPlacementTest, AnAlertOpensCentredOverItsWindow)
{
    WindowPlacement placement;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QMainWindow window;
    window.resize(700, 500);
    window.move(screen.topLeft() + QPoint(250, 120));
    window.show();
    settleEvents();
    platform::appkit::Alert alert(&window);
    alert.setMessageText(QStringLiteral("Do you want to save the changes made to the document “Untitled”?"));
    alert.addButton(QStringLiteral("Save"));
    QRect seen;
    QTimer::singleShot(300, &alert, [&alert, &seen] {
        seen = alert.geometry();
        QTest::keyClick(alert.windowHandle(), Qt::Key_Return);
    });
    EXPECT_EQ(alert.runModal(), platform::appkit::Alert::firstButton);
    const QRect over = window.geometry();
    EXPECT_LE(std::abs(seen.center().x() - over.center().x()), 2) << seen.x() << "," << seen.y();
    EXPECT_TRUE(over.contains(seen.topLeft())) << seen.x() << "," << seen.y();
    EXPECT_TRUE(screen.contains(seen));
}

TEST(WindowPlacementTest, AWindowOpensCentredAndThenWhereItWasLast)
{
    const QString name = QStringLiteral("placementProbeWindow");
    UserDefaults::standard().removeObject(WindowPlacement::frameKey(name));
    WindowPlacement placement;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    {
        QMainWindow window;
        window.setObjectName(name);
        window.resize(300, 200);
        window.show();
        settleEvents();
        EXPECT_TRUE(screen.contains(window.frameGeometry())) << window.frameGeometry().x() << "," << window.frameGeometry().y() << " in " << screen.width() << "x" << screen.height();
        EXPECT_LE(std::abs(window.frameGeometry().center().x() - screen.center().x()), 5) << window.frameGeometry().x() << "," << window.frameGeometry().y() << " " << window.width();
        window.move(screen.topLeft() + QPoint(40, 50));
        settleEvents();
        window.hide();
    }
    QMainWindow again;
    again.setObjectName(name);
    again.resize(300, 200);
    again.show();
    settleEvents();
    EXPECT_EQ(again.pos(), screen.topLeft() + QPoint(40, 50));
    again.hide();
    UserDefaults::standard().removeObject(WindowPlacement::frameKey(name));
}

// A name typed with "/" into the save panel, where no such folder is: the panel says a name
// cannot hold it and names the folder it saves in, and stays for another name.
TEST_F(DesktopBehaviourTest, TheSavePanelRefusesANameHoldingASlashAndNamesItsFolder)
{
    QMainWindow *window = openClassical();
    ASSERT_TRUE(window);
    UserDefaults::standard().setObject(folder.path(), platform::appkit::OpenSavePanel::lastFolderKey);
    QString told;
    NextModalDialog<platform::appkit::Alert> refusal([&told](platform::appkit::Alert *alert) {
        told = alert->messageText() + QLatin1Char('\n') + alert->informativeText();
        QTest::keyClick(alert, Qt::Key_Return);
    });
    const auto typeName = [](QLineEdit *field, const QString &name) {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, name);
        QTest::keyClick(field, Qt::Key_Return);
    };
    bool stayed = false;
    const auto answer = whenShown([] { return qobject_cast<platform::appkit::OpenSavePanel *>(QApplication::activeModalWidget()); },
                                  [&](QWidget *panel) {
                                      auto *field = panel->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                                      ASSERT_TRUE(field);
                                      field->setFocus();
                                      typeName(field, QStringLiteral("Trip 3/4"));
                                      stayed = panel->isVisible();
                                      typeName(field, QStringLiteral("Trip 3 of 4"));
                                  });
    chooseFromMenu(window, QStringLiteral("menuFile"), menuItem(window, "actionSave"));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return answer->answered; }));
    ASSERT_TRUE(refusal.shown());
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(told.contains(QStringLiteral("“Trip 3/4”"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("A name cannot hold “/”"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("“%1”").arg(QDir::toNativeSeparators(folder.path())))) << told.toStdString();
    // The second name is saved in that folder, with nothing to report.
    const QString saved = folder.filePath(QStringLiteral("Trip 3 of 4.Quorvanta"));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return QFileInfo::exists(saved + QStringLiteral("/Description.plist")); }));
    EXPECT_TRUE(presenter.errors.empty());
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("Trip 3"))));
}
