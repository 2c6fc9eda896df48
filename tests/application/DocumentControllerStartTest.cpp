#include "ChooserDoubleClick.h"
#include "DocumentControllerFixture.h"
#include "MenuChoice.h"
#include "NextModalDialog.h"
#include "PanelAnswers.h"

#include "application/windows/LMDocument.h"
#include "application/windows/LMDocumentController.h"
#include "application/windows/LMTemplatePreviewController.h"
#include "application/windows/LMTemplateWindowController.h"

#include "Tessarine/controls/VXFocusRing.h"
#include "library/browsers/VXGridItem.h"
#include "library/browsers/VXGridViewController.h"
#include "library/browsers/VXImageView.h"
#include "library/browsers/VXListView.h"
#include "library/browsers/VXStackView.h"
#include "library/effects/VXEffectsCatalog.h"
#include "library/foundation/VXAlert.h"

#include "platform/appkit/Alert.h"
#include "platform/foundation/EventLoopSpinning.h"
#include "platform/foundation/UserDefaults.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

using namespace applicationtest;
using platform::appkit::DocumentError;

namespace {

class DocumentControllerStartTest : public DocumentControllerFixture {
protected:
    LMTemplateWindowController *chooser() { return controller->templateWindowController(); }
    // The program started: its chooser shown and the active window, as a person finds it.
    QWidget *launchedChooser()
    {
        controller->finishLaunching({});
        return activeChooser();
    }
    // The chooser, once shown, made the active window.
    QWidget *activeChooser()
    {
        EXPECT_TRUE(testsupport::spinEventLoopUntil([this] { return chooser()->isVisible(); }));
        QWidget *window = chooser()->window();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        settleEvents();
        return window;
    }

    // The key pressed with Ctrl in the window, once it is the active one.
    static void pressWithControl(QWidget *window, Qt::Key key)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window->windowHandle(), key, Qt::ControlModifier);
    }
    // The first document closed by Ctrl+W, its changes let go by "Don't Save" in the question
    // when it asks one.
    void closeFirstByKey()
    {
        presenter.asksOnScreen = true;
        const size_t before = controller->documents().size();
        const bool edited = controller->documents()[0]->isDocumentEdited();
        NextModalDialog<platform::appkit::Alert> question(
            [](platform::appkit::Alert *alert) { EXPECT_TRUE(clickAlertButton(alert, QStringLiteral("Don't Save"))); });
        pressWithControl(controller->documents()[0]->window(), Qt::Key_W);
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this, before] { return controller->documents().size() == before - 1; }));
        EXPECT_EQ(question.shown(), edited);
        settleEvents();
    }
    // Shows the recent documents in the chooser as the person does, by a click on their pile.
    void showRecentDocuments()
    {
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return chooser()->isVisible(); }));
        settleEvents();
        ASSERT_TRUE(chooser()->templatesAreVisible());
        ASSERT_TRUE(clickThePile(*chooser()));
        ASSERT_TRUE(testsupport::spinEventLoopUntil(
            [this] { return !chooser()->templatesAreVisible() && !chooser()->runningAnimation(); }));
        settleEvents();
    }
};

}  // namespace

TEST_F(DocumentControllerStartTest, ALaunchWithoutDocumentsShowsTheChooserAndNoUntitledDocument)
{
    controller->finishLaunching({});
    EXPECT_TRUE(controller->documents().empty());
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return chooser()->isVisible(); }));
    EXPECT_TRUE(controller->documents().empty());

    // Asked for an untitled document without a template, the controller shows the chooser.
    DocumentError error;
    EXPECT_FALSE(controller->openUntitledDocumentAndDisplay(true, &error));
    EXPECT_EQ(error.domain, LMDocumentController::noTemplateDomain);
}

TEST_F(DocumentControllerStartTest, ALaunchOpeningADocumentShowsItsWindowAndNotTheChooser)
{
    const QString package = writePackage(folder.filePath(QStringLiteral("Mine.Quorvanta")), QVariantMap{});
    // Given as the package, or as its description, which is what a file manager hands over.
    for (const QString &given : {package, package + QStringLiteral("/Description.plist")}) {
        controller->finishLaunching({given});
        testsupport::runOnePass();
        testsupport::runOnePass();
        ASSERT_TRUE(onlyDocument()) << given.toStdString();
        EXPECT_EQ(onlyDocument()->fileLocation(), package);
        EXPECT_TRUE(onlyDocument()->window()->isVisible());
        EXPECT_FALSE(chooser()->isVisible());
        closeFirstByKey();
        EXPECT_TRUE(testsupport::spinEventLoopUntil([this] { return chooser()->isVisible(); }));
        // The next launch starts as the program does, with no window shown.
        chooser()->closeForHandOver();
    }
}

TEST_F(DocumentControllerStartTest, EachBlankTemplateCommandOpensAnEditedDocumentFromTheMenu)
{
    struct Case {
        const char *item;
        double ratio;
    };
    const std::vector<Case> cases = {{"actionNewBlankIPhone", 0.5625}, {"actionNewBlankIPad", 0.75},
                                     {"actionNewBlankClassic", 1.5},   {"actionNewBlankDesktop", 1.6},
                                     {"actionNewBlankWidescreen", 16.0 / 9.0}};
    // The program starts with the chooser; closing each document brings it back.
    controller->finishLaunching({});
    for (const Case &entry : cases) {
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return chooser()->isVisible(); })) << entry.item;
        auto *chooserWindow = qobject_cast<QMainWindow *>(chooser()->window());
        ASSERT_TRUE(chooserWindow);
        chooseFromMenu(chooserWindow, QStringLiteral("menuFile"),
                       chooserWindow->menuBar()->findChild<QAction *>(QString::fromLatin1(entry.item)));
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return onlyDocument(); })) << entry.item;
        LMDocument *document = onlyDocument();
        EXPECT_TRUE(document->isDocumentEdited()) << entry.item;
        EXPECT_TRUE(document->fileLocation().isEmpty());
        EXPECT_NEAR(document->theme()->aspectRatio(), entry.ratio, 1e-6) << entry.item;
        EXPECT_FALSE(chooser()->isVisible()) << entry.item;
        // The interface files loaded: the document window with its menu, the theme's list.
        auto *window = qobject_cast<QMainWindow *>(document->window());
        ASSERT_TRUE(window);
        EXPECT_EQ(window->objectName(), QStringLiteral("documentWindow"));
        EXPECT_TRUE(window->menuBar()->findChild<QAction *>(QStringLiteral("actionSave")));
        EXPECT_TRUE(window->findChild<VXListView *>(QStringLiteral("placeholdersList")));
        ASSERT_NO_FATAL_FAILURE(closeFirstByKey());
    }
}

TEST_F(DocumentControllerStartTest, ClosingTheLastDocumentBringsTheChooserBack)
{
    // Two documents opened by double clicks in the chooser, the second once Ctrl+N has brought
    // it back.
    controller->finishLaunching({});
    ASSERT_TRUE(openFromChooser(*controller, QStringLiteral("Blank - iPad")));
    pressWithControl(controller->documents()[0]->window(), Qt::Key_N);
    ASSERT_TRUE(openFromChooser(*controller, QStringLiteral("Blank - Desktop")));
    EXPECT_FALSE(chooser()->isVisible());
    // Each closed by Ctrl+W, its unsaved template let go in the question.
    closeFirstByKey();
    EXPECT_FALSE(chooser()->isVisible());
    closeFirstByKey();
    EXPECT_TRUE(testsupport::spinEventLoopUntil([this] { return chooser()->isVisible(); }));
}

// The chooser shows its recent documents by a click on their pile; a double click on one that is
// gone, then on one that is broken, each tells so in an alert answered by its button or by
// Return, and leaves the chooser open; the saved one then opens.
TEST_F(DocumentControllerStartTest, RecentDocumentsThatAreGoneOrBrokenLeaveTheChooserOpen)
{
    const QString saved = writePackage(folder.filePath(QStringLiteral("Saved.Quorvanta")), QVariantMap{});
    const QString broken = folder.filePath(QStringLiteral("Broken.Quorvanta"));
    QDir().mkpath(broken);
    const QString gone = folder.filePath(QStringLiteral("Gone.Quorvanta"));
    // Opened and noted earlier; the alerts are shown on the screen.
    for (const QString &recent : {gone, broken, saved})
        controller->noteNewRecentDocumentLocation(recent);
    VXSetAlertPresenter({});
    controller->finishLaunching({});
    ASSERT_NO_FATAL_FAILURE(showRecentDocuments());

    struct Failing {
        QString path;
        bool byReturn;
        const char *told;
    };
    const Failing failing[] = {{gone, false, "does not exist"}, {broken, true, "is broken"}};
    for (const Failing &each : failing) {
        QString told;
        bool answered = false;
        NextModalDialog<platform::appkit::Alert> alert([&](platform::appkit::Alert *shown) {
            told = shown->informativeText();
            if (each.byReturn)
                QTest::keyClick(shown, Qt::Key_Return);
            else
                EXPECT_TRUE(clickAlertButton(shown, QStringLiteral("OK")));
            answered = true;
        });
        ASSERT_TRUE(doubleClickInChooser(*controller, each.path)) << each.told;
        ASSERT_TRUE(testsupport::spinEventLoopUntil([&answered] { return answered; })) << "no alert that it " << each.told;
        ASSERT_TRUE(testsupport::spinEventLoopUntil([] { return QApplication::activeModalWidget() == nullptr; }));
        EXPECT_TRUE(told.contains(QString::fromLatin1(each.told))) << told.toStdString();
        EXPECT_TRUE(chooser()->isVisible());
        EXPECT_FALSE(chooser()->templatesAreVisible());
        EXPECT_TRUE(controller->documents().empty());
        settleEvents();
    }

    ASSERT_TRUE(doubleClickInChooser(*controller, saved));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return onlyDocument() != nullptr; }));
    EXPECT_EQ(onlyDocument()->fileLocation(), saved);
    EXPECT_FALSE(chooser()->isVisible());
    EXPECT_TRUE(chooser()->selectedURL().isEmpty());
}

TEST_F(DocumentControllerStartTest, TheEffectsMenuListsTheCatalogueInOrderWithTags)
{
    controller->finishLaunching({});
    ASSERT_TRUE(openFromChooser(*controller, QStringLiteral("Blank - Classical")));
    auto *window = qobject_cast<QMainWindow *>(onlyDocument()->window());
    auto *effects = window->menuBar()->findChild<QMenu *>(QStringLiteral("effectMenu"));
    ASSERT_TRUE(effects);
    const QStringList names = VXEffectsCatalog::sharedEffectsCatalog().sortedDisplayNames();
    ASSERT_FALSE(names.isEmpty());
    ASSERT_EQ(effects->actions().size(), names.size());
    ASSERT_TRUE(names.contains(QStringLiteral("Black & White")));
    for (qsizetype index = 0; index < names.size(); ++index) {
        // The shown text, without mnemonic markers: "Black & White" keeps its ampersand.
        EXPECT_EQ(effects->actions()[index]->iconText(), names[index]);
        EXPECT_EQ(effects->actions()[index]->property("tag").toInt(), index);
    }
}

// The chooser is used by keys alone: it opens with the keys on its grid; the first arrow selects
// the first template and the arrows move the selection (up and down by a row); Return opens the
// selected template; Tab and Shift+Tab leave the grid and come back; Escape puts the chooser away
// over an open document, and leaves it when it is the program's only window.
TEST_F(DocumentControllerStartTest, TheChooserIsUsedByKeysAlone)
{
    QWidget *window = launchedChooser();
    ASSERT_TRUE(window && window->isActiveWindow());
    VXGridViewController *grid = chooser()->gridViewController();
    ASSERT_TRUE(grid && grid->scrollView());
    EXPECT_EQ(QApplication::focusWidget(), grid->scrollView());
    const auto press = [](int key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        QTest::keyClick(focus, Qt::Key(key), modifiers);
        settleEvents(3);
    };
    const auto selectedIndex = [grid] { return grid->gridItemsInSection(0).indexOf(grid->selectedItem()); };

    // Nothing is chosen yet: Return opens nothing.
    press(Qt::Key_Return);
    EXPECT_TRUE(controller->documents().empty());
    EXPECT_TRUE(chooser()->isVisible());

    const QList<VXGridItem *> items = grid->gridItemsInSection(0);
    const qsizetype columns = grid->lastColumnCount();
    ASSERT_GE(items.size(), 3);
    ASSERT_GE(columns, 2);
    press(Qt::Key_Right);
    EXPECT_EQ(selectedIndex(), 0);
    press(Qt::Key_Right);
    EXPECT_EQ(selectedIndex(), 1);
    press(Qt::Key_Left);
    press(Qt::Key_Left);
    EXPECT_EQ(selectedIndex(), 0);
    press(Qt::Key_Down);
    EXPECT_EQ(selectedIndex(), std::min(columns, items.size() - 1));
    press(Qt::Key_Up);
    EXPECT_EQ(selectedIndex(), 0);
    press(Qt::Key_End);
    EXPECT_EQ(selectedIndex(), items.size() - 1);
    press(Qt::Key_Home);
    press(Qt::Key_Right);
    EXPECT_EQ(chooser()->selectedURL(), LMTemplateWindowController::urlFromContext(items.at(1)->context()));

    press(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), grid->scrollView());
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), grid->scrollView());

    // Escape with nothing open leaves the program its window.
    press(Qt::Key_Escape);
    EXPECT_TRUE(chooser()->isVisible());

    press(Qt::Key_Return);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return onlyDocument() != nullptr; }));
    EXPECT_EQ(onlyDocument()->fileLocation(), QString());
    EXPECT_FALSE(chooser()->isVisible());

    // Over the open document, File › New from Template… by its key, and Escape puts it away.
    QWidget *documentWindow = onlyDocument()->window();
    documentWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(documentWindow));
    press(Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return chooser()->isVisible(); }));
    chooser()->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(chooser()->window()));
    press(Qt::Key_Escape);
    EXPECT_FALSE(chooser()->isVisible());
    EXPECT_EQ(controller->documents().size(), 1U);
}

// The chooser's controls with the keyboard show it by their ring: the grid as the chooser opens,
// then each control Tab comes to (the chosen template's description, the Open button); Return
// there opens the chosen template, as on the grid.
TEST_F(DocumentControllerStartTest, TheChoosersControlWithTheKeyboardShowsItAndReturnOpensTheChoice)
{
    controller->finishLaunching({});
    for (const int tabs : {1, 2}) {
        SCOPED_TRACE(testing::Message() << tabs << " Tab");
        QWidget *window = activeChooser();
        ASSERT_TRUE(window && window->isActiveWindow());
        QWidget *grid = chooser()->gridViewController()->scrollView();
        ASSERT_TRUE(grid);
        grid->setFocus(Qt::TabFocusReason);
        QTest::keyClick(grid, Qt::Key_Right);
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return chooser()->hasSelection(); }));
        settleEvents(3);
        // The control as the window draws it, with what lies over it.
        const auto drawn = [window](QWidget *control) {
            return window->grab(QRect(control->mapTo(window, QPoint()), control->size())).toImage();
        };
        QImage before = drawn(grid);
        for (int tab = 0; tab < tabs; ++tab) {
            QWidget *left = QApplication::focusWidget();
            QTest::keyClick(left, Qt::Key_Tab);
            settleEvents(3);
            QWidget *next = QApplication::focusWidget();
            ASSERT_TRUE(next && next != left && window->isAncestorOf(next)) << describedWidget(next).toStdString();
            const auto *ring = next->findChild<Tessarine::VXFocusRing *>(QString(), Qt::FindDirectChildrenOnly);
            EXPECT_TRUE(ring && ring->shownSurface()) << describedWidget(next).toStdString() << " shows no ring";
            EXPECT_NE(drawn(left), before) << describedWidget(left).toStdString() << " looks the same with the keyboard and without";
            before = drawn(next);
        }
        const QString reached = describedWidget(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return onlyDocument() != nullptr; }))
            << "Return on " << reached.toStdString() << " opens nothing";
        EXPECT_FALSE(chooser()->isVisible());
        // Closed again, which brings the chooser back for the next round.
        closeFirstByKey();
    }
}

// The chooser holds its pictures no larger than it draws them: each template's and recent
// document's preview fits the larger of its grid cell and the pile, at the screen's pixel ratio,
// and still fills it; the selected template's preview fits its picture beside the grid.
TEST_F(DocumentControllerStartTest, TheChooserHoldsItsPicturesNoLargerThanItDrawsThem)
{
    const QString recent = writePackage(folder.filePath(QStringLiteral("Recent.Quorvanta")), QVariantMap{});
    ASSERT_TRUE(QDir().mkpath(recent + QStringLiteral("/QuickLook")));
    QImage large(2400, 1600, QImage::Format_RGB32);
    large.fill(Qt::red);
    ASSERT_TRUE(large.save(recent + QStringLiteral("/QuickLook/Preview.png")));
    platform::foundation::UserDefaults::standard().setObject(QStringList{recent},
                                                             platform::appkit::DocumentController::recentDocumentsKey);
    controller->finishLaunching({});
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] {
        if (!chooser()->isVisible() || chooser()->stackView()->gridItems().size() != 1)
            return false;
        const QImage preview = chooser()->stackView()->gridItems().front()->image();
        return !preview.isNull() && preview.pixel(0, 0) == qRgb(255, 0, 0);
    }));
    QWidget *window = chooser()->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    settleEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return chooser()->hasSelection(); }));

    const double ratio = window->devicePixelRatioF();
    // Within a pixel of rounding: not larger than the place, and as large as it in one direction.
    const auto fitsTightly = [ratio](const QImage &image, const QSizeF &drawn) {
        const QSizeF pixels = drawn * ratio;
        const bool within = image.width() <= pixels.width() + 1 && image.height() <= pixels.height() + 1;
        const bool fills = image.width() >= pixels.width() - 1 || image.height() >= pixels.height() - 1;
        return within && fills;
    };
    const QSizeF pile = chooser()->stackView()->baseRect().size();
    const QList<VXGridItem *> templates = chooser()->gridViewController()->gridItemsInSection(0);
    ASSERT_FALSE(templates.isEmpty());
    for (const VXGridItem *item : templates) {
        const QSizeF drawn = QSizeF(item->size()).expandedTo(pile);
        EXPECT_TRUE(fitsTightly(item->image(), drawn)) << item->title().toStdString() << " " << item->image().width()
                                                       << "x" << item->image().height();
    }
    const QImage recentPreview = chooser()->stackView()->gridItems().front()->image();
    EXPECT_TRUE(fitsTightly(recentPreview, pile)) << recentPreview.width() << "x" << recentPreview.height();

    const auto *picture = chooser()->selectedPreview()->view()->findChild<VXImageView *>(QStringLiteral("previewImageView"));
    ASSERT_TRUE(picture);
    EXPECT_TRUE(fitsTightly(picture->image(), picture->size())) << picture->image().width() << "x" << picture->image().height();
}
