#include "DocumentControllerFixture.h"
#include "HolderFixtures.h"
#include "MenuChoice.h"
#include "NextModalDialog.h"
#include "PanelAnswers.h"
#include "support/VisibleClick.h"
#include "support/WheelIntoSight.h"

#include "application/holders/LMCanvasView.h"
#include "application/holders/LMHolderRenderer.h"
#include "application/windows/LMDocument.h"
#include "application/editing/LMHolderMerge.h"
#include "application/windows/LMMiniToolbar.h"
#include "application/package/LMPlaceholderFactory.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/scene/LMShadowView.h"
#include "application/holders/LMTextholderView.h"
#include "application/windows/LMThemeController.h"
#include "application/windows/LMWindowController.h"

#include "library/browsers/VXListView.h"
#include "library/browsers/VXOpenableListEntryView.h"
#include "library/browsers/VXRowView.h"
#include "library/compositing/ProjectionFunctions.h"
#include "library/controls/VXLineView.h"
#include "library/effects/LibraryFilters.h"
#include "library/effects/VX3DGLRenderer.h"
#include "library/foundation/ImageRecipeBitmaps.h"
#include "library/foundation/VXTempCleaner.h"
#include "library/help/VXImagePreviewer.h"
#include "library/resources/LocalizedText.h"

#include "platform/animation/Transform3D.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Menu.h"
#include "platform/appkit/OpenSavePanel.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/controls/TextView.h"
#include "platform/foundation/EventLoopSpinning.h"
#include "platform/imaging/Context.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PrivateTemporaryDirectory.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QApplication>
#include <QTest>
#include <QCoreApplication>
#include <QMainWindow>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QPushButton>
#include <QTransform>
#include <QPointer>

#include <cmath>
#include <cstdio>
#include <numbers>

using namespace applicationtest;
using platform::appkit::Menu;
using platform::appkit::Pasteboard;
using platform::foundation::UserDefaults;
using platform::imaging::Image;

namespace {

const QString userImage = QStringLiteral("QRX-I#001#UserImage.png");

QVariantMap placedImage(const QString &name, const QString &title, QPointF centre, QSizeF size)
{
    return {{QStringLiteral("image.name"), name},
            {QStringLiteral("displayName"), title},
            {QStringLiteral("location.x"), centre.x()},
            {QStringLiteral("location.y"), centre.y()},
            {QStringLiteral("size.width"), size.width()},
            {QStringLiteral("size.height"), size.height()}};
}

void pump()
{
    for (int pass = 0; pass < 5; ++pass)
        QCoreApplication::processEvents();
}

// A 3:2 template shown in its window: rows 1 and 2 are a red and a blue image holder (the blue
// one under a user image name, with an effect), row 3 a text holder.
class ThemeEditingTest : public applicationtest::DocumentControllerFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        DocumentControllerFixture::SetUp();
        registerLibraryFilters();
        LMPlaceholderView::registerWithFactory();
        LMTextholderView::registerWithFactory();
        package = folder.filePath(QStringLiteral("Three.Quorvanta"));
        writeThreeHolders(package);
        // The program as it starts, with its chooser, from which the package is opened.
        controller->finishLaunching({});
        document = open();
        ASSERT_TRUE(document);
        theme = document->theme();
    }
    void TearDown() override
    {
        // A merge shows its pictures in the shared image previewer, whose window, left open,
        // would stand over the next test's windows and take their pointer.
        VXImagePreviewer &previewer = VXImagePreviewer::sharedImagePreviewer();
        if (previewer.isWindowLoaded())
            previewer.forceCloseWindow();
        document.reset();
        DocumentControllerFixture::TearDown();
        LMPlaceholderFactory::setImageHolderMaker({});
        LMPlaceholderFactory::setTextHolderMaker({});
    }

    // The package of the fixture, or one like it at another place.
    static void writeThreeHolders(const QString &location)
    {
        QVariantMap front = placedImage(userImage, QStringLiteral("Front"), {0.6, 0.5}, {0.3, 0.3});
        front.insert(QStringLiteral("effects"), QVariantList{QVariantMap{{QStringLiteral("name"), QStringLiteral("Invert")}}});
        const QVariantList holders{placedImage(QStringLiteral("Back.png"), QStringLiteral("Back"), {0.4, 0.5}, {0.3, 0.3}),
                                   front, textHolder(QStringLiteral("Words"))};
        writePackage(location, QVariantMap{{QStringLiteral("CanvasSetting"), QVariantMap{{QStringLiteral("aspectRatio"), 1.5}}},
                                           {QStringLiteral("Placeholders"), holders}});
        holdertest::writePicture(location + QStringLiteral("/Back.png"), QSize(300, 200), Qt::red);
        holdertest::writePicture(location + QLatin1Char('/') + userImage, QSize(300, 200), Qt::blue);
    }

    // The package opened as the person opens it: Ctrl+O in the window in front (the chooser, or
    // the document already open) and its name typed into the open panel.
    std::shared_ptr<LMDocument> open(const QString &location)
    {
        const size_t before = controller->documents().size();
        if (before == 0)
            testsupport::spinEventLoopUntil([this] { return chooserWindow() != nullptr; });
        QWidget *front = before == 0 ? chooserWindow() : controller->documents().back()->window();
        EXPECT_TRUE(front) << "no window to open the package from";
        if (!front)
            return nullptr;
        {
            const auto answer = typeIntoNextPanel(location);
            front->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(front));
            QTest::keyClick(front->windowHandle(), Qt::Key_O, Qt::ControlModifier);
            EXPECT_TRUE(testsupport::spinEventLoopUntil([&answer] { return answer->answered; })) << "no open panel";
        }
        if (!testsupport::spinEventLoopUntil([this, before] { return controller->documents().size() == before + 1; }))
            return nullptr;
        auto opened = std::dynamic_pointer_cast<LMDocument>(controller->documents().back());
        // The size a person would have dragged the window to.
        opened->window()->resize(900, 700);
        pump();
        return opened;
    }
    std::shared_ptr<LMDocument> open() { return open(package); }

    // Closes the fixture's document by Ctrl+W, to open the package again from the chooser that
    // comes back.
    void closeDocument()
    {
        QWidget *window = document->window();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window->windowHandle(), Qt::Key_W, Qt::ControlModifier);
        document.reset();
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return controller->documents().empty() && chooserWindow(); }));
    }
    LMHolder *row(qsizetype index) const
    {
        return index == 0 ? theme->canvasHolder() : theme->holders().at(static_cast<size_t>(index - 1)).get();
    }
    LMPlaceholderView *placed(qsizetype index) const { return dynamic_cast<LMPlaceholderView *>(row(index)); }
    // The menu bar's item that sends the action.
    QAction *menuItemFor(const QString &action) const
    {
        auto *window = qobject_cast<QMainWindow *>(document->window());
        for (QAction *item : window->menuBar()->findChildren<QAction *>())
            if (item->property("action").toString() == action || Menu::actionName(item) == action)
                return item;
        return nullptr;
    }
    // The item of the action as the person sees it in its open menu: whether it is offered, and
    // its title, check mark and tool tip, which the menu's validation set as it opened.
    struct Seen {
        bool enabled = false;
        QString text;
        Menu::State state = Menu::State::Off;
        QString toolTip;
    };
    Seen seen(const char *action)
    {
        QAction *item = menuItemFor(QLatin1String(action));
        EXPECT_NE(item, nullptr) << "no menu item sends " << action;
        if (!item)
            return {};
        QMenu *menu = nullptr;
        for (QObject *holder : item->associatedObjects())
            if (auto *shown = qobject_cast<QMenu *>(holder); shown && !menu)
                menu = shown;
        EXPECT_NE(menu, nullptr) << action;
        if (!menu)
            return {};
        auto *window = qobject_cast<QMainWindow *>(document->window());
        QApplication::setActiveWindow(window);
        pump();
        const applicationtest::MenuItemSeen shown = applicationtest::seenInMenu(window, menu->objectName(), item);
        pump();
        QApplication::setActiveWindow(window);
        pump();
        // An action without a tool tip of its own answers its title as one.
        QString title = item->text();
        title.remove(QLatin1Char('&'));
        const QString toolTip = item->toolTip() == title ? QString() : item->toolTip();
        return {shown.enabled, shown.text, Menu::state(item), toolTip};
    }
    // The item of the window's menu bar chosen as the person chooses it: a click on the menu's
    // title, then on the item.
    void choose(const QString &menu, const QString &item)
    {
        auto *window = qobject_cast<QMainWindow *>(document->window());
        ASSERT_NE(window, nullptr);
        QApplication::setActiveWindow(window);
        pump();
        applicationtest::chooseFromMenu(window, menu, window->menuBar()->findChild<QAction *>(item));
        pump();
    }
    // The key pressed in the document's window (the fixture's by default), where its keyboard
    // focus is.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, LMDocument *in = nullptr)
    {
        QWidget *window = (in ? in : document.get())->window();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window->windowHandle(), key, modifiers);
        pump();
    }
    // Arrange › Merge chosen on the selected holder and its question answered by the button of
    // that title ("Continue" or "Cancel"); the question asked, empty when none was.
    QString mergeByTheMenu(const QString &answer)
    {
        QString asked;
        bool answered = false;
        NextModalDialog<platform::appkit::Alert> question([&](platform::appkit::Alert *shown) {
            asked = shown->informativeText();
            EXPECT_TRUE(clickAlertButton(shown, answer));
            answered = true;
        });
        choose(QStringLiteral("menuArrange"), QStringLiteral("actionMerge"));
        EXPECT_TRUE(testsupport::spinEventLoopUntil([&answered] { return answered; })) << "no question to merge";
        testsupport::spinEventLoopUntil([] { return QApplication::activeModalWidget() == nullptr; });
        pump();
        return asked;
    }
    // The Edit menu's "Edit Description", chosen as the person chooses it.
    void chooseEditDescription()
    {
        auto *window = qobject_cast<QMainWindow *>(document->window());
        ASSERT_NE(window, nullptr);
        QAction *item = window->menuBar()->findChild<QAction *>(QStringLiteral("actionEditDescription"));
        ASSERT_NE(item, nullptr) << "the Edit menu has no Edit Description";
        EXPECT_EQ(applicationtest::shownTitle(item), QStringLiteral("Edit Description"));
        applicationtest::chooseFromMenu(window, QStringLiteral("menuEdit"), item);
        pump();
        QApplication::setActiveWindow(window);
        pump();
    }
    // Arrange › Merge for the selected holder, and Continue clicked in the alert it brings: the
    // alert's message, once the merged holder has taken the two holders' place (empty when no
    // alert came or the merge did not happen).
    QString mergeThroughMenu()
    {
        QString asked;
        NextModalDialog<platform::appkit::Alert> alert([&asked](platform::appkit::Alert *shown) {
            QPushButton *proceed = shown->buttons().value(0);
            ASSERT_TRUE(proceed);
            ASSERT_EQ(proceed->text(), QStringLiteral("Continue"));
            asked = shown->informativeText();
            ASSERT_TRUE(clickVisible(proceed, proceed->rect().center()));
        });
        const size_t before = theme->holders().size();
        auto *window = qobject_cast<QMainWindow *>(document->window());
        applicationtest::chooseFromMenu(window, QStringLiteral("menuArrange"), menuItemFor(QStringLiteral("mergePlaceholder:")));
        if (!testsupport::spinEventLoopUntil([this, before] { return theme->holders().size() == before - 1; }) || !alert.shown())
            return {};
        return asked;
    }
    // Selects as the person does: a click on the row's title (a row already selected stays so),
    // or for nothing (-1) a click on the empty backdrop around the canvas.
    void select(qsizetype index)
    {
        if (index < 0) {
            auto *backdrop = document->window()->findChild<LMShadowView *>();
            ASSERT_TRUE(backdrop);
            ASSERT_TRUE(clickVisible(backdrop, QPoint(4, 4)));
            pump();
            ASSERT_EQ(theme->selectedHolder(), nullptr);
            return;
        }
        VXListView *list = theme->placeholderList();
        auto *entry = dynamic_cast<VXOpenableListEntryView *>(list->entryAtIndex(index));
        ASSERT_TRUE(entry);
        if (list->selectedEntry() != entry) {
            // Not taken for the second click of a double click, which renames.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            const QPoint onTitle = entry->rowView()->titleRect().center().toPoint();
            ASSERT_TRUE(wheelIntoSight(entry->rowView(), onTitle));
            ASSERT_TRUE(clickVisible(entry->rowView(), onTitle));
            // A click on an editable title waits whether a second one follows.
            ASSERT_TRUE(testsupport::spinEventLoopUntil([list, entry] { return list->selectedEntry() == entry; }));
        }
        ASSERT_EQ(theme->selectedHolder(), row(index));
    }

    QString package;
    std::shared_ptr<LMDocument> document;
    LMThemeController *theme = nullptr;
};


}  // namespace

TEST_F(ThemeEditingTest, TheValidationTableEnablesWhatTheSelectedRowAllows)
{
    struct Case {
        qsizetype row;  // -1: nothing selected
        const char *action;
        bool enabled;
    };
    const std::vector<Case> cases = {
        {0, "delete:", false},       {0, "moveHolderToFront:", false},   {0, "moveHolderForward:", false},
        {0, "moveHolderBackward:", false},      {0, "moveHolderToBack:", false},    {0, "removePlaceholderImage:", true},
        {0, "mergePlaceholder:", false},        {1, "moveHolderToBack:", false},    {1, "moveHolderBackward:", false},
        {1, "mergePlaceholder:", false},        {1, "moveHolderForward:", true},    {1, "moveHolderToFront:", true},
        {1, "delete:", true},        {1, "showImageLoadDialog:", true},  {2, "moveHolderBackward:", true},
        {2, "mergePlaceholder:", true},         {3, "moveHolderForward:", false},   {3, "moveHolderToFront:", false},
        {3, "moveHolderToBack:", true},         {3, "showImageLoadDialog:", false}, {3, "showImageCatalog:", false},
        {3, "toggleTextAutoAdapt:", true},      {1, "toggleTextAutoAdapt:", false}, {3, "toggleContentEditing:", true},
        {-1, "removePlaceholderImage:", false}, {-1, "addEffectFromMenu:", false},  {-1, "togglePlaceholderProtection:", false},
        {-1, "toggleImageholderFlip:", false},  {-1, "delete:", false},  {-1, "copyAllEffects:", false},
        {-1, "toggleToolbar:", true},           {-1, "toggleAutoTransparency:", true}, {-1, "showHelp:", true},
        {2, "copyAllEffects:", true},           {1, "copyAllEffects:", false},
    };
    for (const Case &entry : cases) {
        select(entry.row);
        EXPECT_EQ(seen(entry.action).enabled, entry.enabled) << entry.action << " with row " << entry.row;
    }
}

TEST_F(ThemeEditingTest, TheMergeItemNamesTheTwoHoldersOnlyWhenItCanMerge)
{
    select(2);
    const Seen mergeable = seen("mergePlaceholder:");
    ASSERT_TRUE(mergeable.enabled);
    EXPECT_EQ(mergeable.text, QStringLiteral("Merge 'Front' onto 'Back'"));
    select(1);
    const Seen first = seen("mergePlaceholder:");
    EXPECT_FALSE(first.enabled);
    EXPECT_EQ(first.text, QStringLiteral("Merge Placeholders"));
}

TEST_F(ThemeEditingTest, TogglesShowTheirStateAndToolTips)
{
    // Arrange › Fit Box to Text on the text holder, which fits its box at first: checked, off,
    // then on again.
    select(3);
    auto *text = dynamic_cast<LMTextholderView *>(row(3));
    ASSERT_TRUE(text);
    const bool steps[] = {true, false, true};
    for (std::size_t step = 0; step < std::size(steps); ++step) {
        const bool fits = steps[step];
        if (step > 0)
            choose(QStringLiteral("menuArrange"), QStringLiteral("actionTextAutoAdapt"));
        ASSERT_EQ(text->autoAdjust(), fits) << "step " << step;
        const Seen adapt = seen("toggleTextAutoAdapt:");
        EXPECT_TRUE(adapt.enabled);
        EXPECT_EQ(adapt.state, fits ? Menu::State::On : Menu::State::Off);
        EXPECT_EQ(adapt.toolTip, QVXExtension::localized(QStringLiteral("TextAudoAdaptToolTip")));
    }
    select(1);
    const Seen adapt = seen("toggleTextAutoAdapt:");
    EXPECT_FALSE(adapt.enabled);
    EXPECT_EQ(adapt.state, Menu::State::Off);
    EXPECT_TRUE(adapt.toolTip.isEmpty());

    // Arrange › Flip Image on the picture holder.
    choose(QStringLiteral("menuArrange"), QStringLiteral("actionFlipImage"));
    ASSERT_TRUE(placed(1)->imageFlipped());
    const Seen flip = seen("toggleImageholderFlip:");
    EXPECT_TRUE(flip.enabled);
    EXPECT_EQ(flip.state, Menu::State::On);

    // The menus show the tool bar item as the document does, checked while the bar is closed,
    // and let single holders be protected only in a protected theme with the tool bar closed.
    // The template is protected as it opens, with the bar open; the bar is closed and then the
    // protection lifted by the Arrange menu.
    ASSERT_TRUE(theme->isToolbarOpen());
    ASSERT_TRUE(theme->isProtected());
    const Seen toolbar = seen("toggleToolbar:");
    EXPECT_TRUE(toolbar.enabled);
    EXPECT_EQ(toolbar.state, Menu::State::Off);
    Seen protection = seen("togglePlaceholderProtection:");
    EXPECT_FALSE(protection.enabled);
    EXPECT_EQ(protection.toolTip, QVXExtension::localized(QStringLiteral("ThemeIsUnprotectedByEditingToolTip")));
    choose(QStringLiteral("menuArrange"), QStringLiteral("actionToolbar"));
    ASSERT_FALSE(theme->isToolbarOpen());
    protection = seen("togglePlaceholderProtection:");
    EXPECT_TRUE(protection.enabled);
    EXPECT_TRUE(protection.toolTip.isEmpty());
    choose(QStringLiteral("menuArrange"), QStringLiteral("actionProtectTemplate"));
    ASSERT_FALSE(theme->isProtected());
    protection = seen("togglePlaceholderProtection:");
    EXPECT_FALSE(protection.enabled);
    EXPECT_EQ(protection.toolTip, QVXExtension::localized(QStringLiteral("ThemeIsUnprotectedToolTip")));
}

TEST_F(ThemeEditingTest, AutoTransparencyFlipsTheDefaultAndTellsTheWindows)
{
    UserDefaults &defaults = UserDefaults::standard();
    const bool before = defaults.boolForKey(LMWindowController::autoTransparencyKey);
    std::vector<bool> heard;
    QObject observer;
    platform::foundation::NotificationCenter::defaultCenter().addObserver(
        LMWindowController::autoTransparencyChangedNotification, theme,
        [&heard](const platform::foundation::Notification &note) {
            heard.push_back(note.userInfo().value(LMWindowController::autoTransparencyKey).toBool());
        },
        &observer);
    choose(QStringLiteral("menuArrange"), QStringLiteral("actionAutoTransparency"));
    EXPECT_EQ(defaults.boolForKey(LMWindowController::autoTransparencyKey), !before);
    choose(QStringLiteral("menuArrange"), QStringLiteral("actionAutoTransparency"));
    EXPECT_EQ(defaults.boolForKey(LMWindowController::autoTransparencyKey), before);
    EXPECT_EQ(heard, (std::vector<bool>{!before, before}));

    const Seen toggle = seen("toggleAutoTransparency:");
    EXPECT_TRUE(toggle.enabled);
    EXPECT_EQ(toggle.toolTip, QVXExtension::localized(QStringLiteral("AutoTransparencyToolTip")));
}

TEST_F(ThemeEditingTest, CommandsOnTheSelectedRowMoveItAndUndo)
{
    LMHolder *back = row(1);
    select(1);
    choose(QStringLiteral("menuArrange"), QStringLiteral("actionMoveToFront"));
    EXPECT_EQ(theme->indexForPlaceholder(back), 3);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(theme->indexForPlaceholder(back), 1);
    // Arrange › Bring Forward by its key, and Ctrl+Z.
    press(Qt::Key_BracketRight, Qt::ControlModifier);
    EXPECT_EQ(theme->indexForPlaceholder(back), 2);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(theme->indexForPlaceholder(back), 1);

    // Without a selection, or on the canvas, the keys of the commands change nothing.
    const struct {
        qsizetype row;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{-1, Qt::Key_Delete, {}},
                {-1, Qt::Key_BracketRight, Qt::ControlModifier | Qt::ShiftModifier},
                {0, Qt::Key_Delete, {}},
                {0, Qt::Key_BracketRight, Qt::ControlModifier}};
    for (const auto &each : keys) {
        select(each.row);
        press(each.key, each.modifiers);
        EXPECT_EQ(theme->holders().size(), 3u) << each.key << " with row " << each.row;
        EXPECT_EQ(theme->indexForPlaceholder(back), 1) << each.key << " with row " << each.row;
    }
}

// Whatever sends them, the commands themselves refuse to work without a holder selected or on
// the canvas.
TEST_F(ThemeEditingTest, TheCommandsThemselvesChangeNothingWithoutAHolder)
{
    LMHolder *back = row(1);
    select(-1);
    QAction effect;
    effect.setProperty("tag", 0);
    theme->addEffectFromMenu(&effect);
    theme->deletePlaceholder(nullptr);
    theme->moveHolderToFront(nullptr);
    select(0);
    theme->deletePlaceholder(nullptr);
    theme->moveHolderForward(nullptr);
    EXPECT_EQ(theme->holders().size(), 3u);
    EXPECT_EQ(theme->indexForPlaceholder(back), 1);
}

TEST_F(ThemeEditingTest, PictureSourcesAndContentEditingReachOnlyASelectedPictureHolder)
{
    const auto panels = [this] { return document->window()->findChildren<platform::appkit::OpenSavePanel *>().size(); };
    // A text holder has no picture to choose.
    select(3);
    EXPECT_FALSE(seen("showImageCatalog:").enabled);
    EXPECT_FALSE(seen("showImageLoadDialog:").enabled);
    EXPECT_EQ(LMBasicImageholderView::imageCatalogDelegate(), nullptr);
    EXPECT_EQ(panels(), 0);

    // Insert › Picture Catalogue opens the catalogue for the picture holder, and closes it again.
    select(1);
    choose(QStringLiteral("menuInsert"), QStringLiteral("actionImageCatalog"));
    EXPECT_EQ(LMBasicImageholderView::imageCatalogDelegate(), row(1));
    choose(QStringLiteral("menuInsert"), QStringLiteral("actionImageCatalog"));
    EXPECT_EQ(LMBasicImageholderView::imageCatalogDelegate(), nullptr);

    // Insert › Choose Picture… opens the open panel over the window, put away by Escape.
    {
        qsizetype panelsShown = 0;
        const auto answer = whenShown(
            []() -> QWidget * {
                auto *panel = qobject_cast<platform::appkit::OpenSavePanel *>(QApplication::activeModalWidget());
                return panel && panel->isActiveWindow() ? panel : nullptr;
            },
            [&panelsShown, &panels](QWidget *panel) {
                panelsShown = panels();
                QTest::keyClick(panel, Qt::Key_Escape);
            });
        choose(QStringLiteral("menuInsert"), QStringLiteral("actionLoadImage"));
        ASSERT_TRUE(testsupport::spinEventLoopUntil([&answer] { return answer->answered; })) << "no open panel";
        EXPECT_EQ(panelsShown, 1);
    }
    ASSERT_TRUE(testsupport::spinEventLoopUntil([] { return QApplication::activeModalWidget() == nullptr; }));
    pump();

    // Insert › Edit Picture in Holder turns the holder's content editing on and off, checked in
    // the menu while on.
    const struct {
        bool editing;
        Menu::State state;
    } steps[] = {{true, Menu::State::On}, {false, Menu::State::Off}};
    for (const auto &step : steps) {
        choose(QStringLiteral("menuInsert"), QStringLiteral("actionContentEditing"));
        EXPECT_EQ(placed(1)->contentEditing(), step.editing);
        const Seen editing = seen("toggleContentEditing:");
        EXPECT_TRUE(editing.enabled);
        EXPECT_EQ(editing.state, step.state);
    }
    select(0);
    const Seen onCanvas = seen("toggleContentEditing:");
    EXPECT_FALSE(onCanvas.enabled);
    EXPECT_EQ(onCanvas.state, Menu::State::Off);
    select(-1);
    EXPECT_FALSE(seen("showImageCatalog:").enabled);
    EXPECT_FALSE(seen("toggleContentEditing:").enabled);
    EXPECT_EQ(LMBasicImageholderView::imageCatalogDelegate(), nullptr);
}

TEST_F(ThemeEditingTest, EditingTheDescriptionOpensTheToolBarAndFocusesTheCanvasField)
{
    LMMiniToolbar *bar = theme->windowController()->toolbar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isOpen());
    // Arrange › Edit Bar closes the tool bar.
    choose(QStringLiteral("menuArrange"), QStringLiteral("actionToolbar"));
    EXPECT_FALSE(bar->isOpen());
    EXPECT_FALSE(theme->isToolbarOpen());

    auto *canvas = dynamic_cast<LMCanvasView *>(theme->canvasHolder());
    ASSERT_NE(canvas, nullptr);
    auto *field = document->window()->findChild<platform::controls::TextView *>(QStringLiteral("descriptionView"));
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(canvas->descriptionView(), field);
    select(1);
    chooseEditDescription();
    pump();
    EXPECT_TRUE(bar->isOpen());
    EXPECT_TRUE(theme->isToolbarOpen());
    EXPECT_TRUE(canvas->isActive());
    EXPECT_EQ(QApplication::focusWidget(), field);
}

TEST_F(ThemeEditingTest, TheWindowsDescriptionFieldShowsAndEditsTheThemesDescriptionInOneUndoStep)
{
    closeDocument();
    const QVariantList holders{placedImage(QStringLiteral("Back.png"), QStringLiteral("Back"), {0.4, 0.5}, {0.3, 0.3})};
    writePackage(package, QVariantMap{{QStringLiteral("CanvasSetting"), QVariantMap{{QStringLiteral("aspectRatio"), 1.5}}},
                                      {QStringLiteral("Placeholders"), holders},
                                      {QStringLiteral("Description"), QStringLiteral("Lakeside")}});
    document = open();
    ASSERT_TRUE(document);
    theme = document->theme();
    auto *field = document->window()->findChild<platform::controls::TextView *>(QStringLiteral("descriptionView"));
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(theme->canvasView()->descriptionView(), field);
    EXPECT_EQ(field->string(), QStringLiteral("Lakeside"));
    document->undoManager()->removeAllActions();

    document->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(document->window(), 1000));
    select(1);
    chooseEditDescription();
    pump();
    ASSERT_EQ(QApplication::focusWidget(), field);
    field->moveCursor(QTextCursor::End);
    QTest::keyClicks(field, QStringLiteral(" at dawn"));
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClicks(field, QStringLiteral("Mist"));
    EXPECT_EQ(theme->descriptionString(), QStringLiteral("Lakeside at dawn\nMist"));
    pump();
    EXPECT_TRUE(document->undoManager()->canUndo());
    EXPECT_TRUE(document->isDocumentEdited());
    QVariantMap resources;
    EXPECT_EQ(theme->saveDescriptionWithResources(resources, true).value(QStringLiteral("Description")),
              QStringLiteral("Lakeside at dawn\nMist"));

    // Leaving the field by Tab ends the step: one Ctrl+Z takes back the whole typing, Ctrl+Shift+Z
    // brings it again.
    press(Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), field);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(theme->descriptionString(), QStringLiteral("Lakeside"));
    EXPECT_EQ(field->string(), QStringLiteral("Lakeside"));
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(field->string(), QStringLiteral("Lakeside at dawn\nMist"));
}

TEST_F(ThemeEditingTest, PasteIsOfferedOnlyWithACopiedHolder)
{
    Pasteboard::general().clearContents();
    EXPECT_FALSE(seen("paste:").enabled);
    select(2);
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(seen("paste:").enabled);
    // Another program's clipboard content under the holders' type, but not a holder.
    Pasteboard::general().clearContents();
    Pasteboard::general().setPropertyList(QVariantList{1}, LMThemeController::placeholderPasteboardType);
    EXPECT_FALSE(seen("paste:").enabled);
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(theme->holders().size(), 3u);
    // Nor does the command itself paste it, whoever sends it.
    theme->paste(nullptr);
    EXPECT_EQ(theme->holders().size(), 3u);
}

TEST_F(ThemeEditingTest, AHolderCopiedInOneDocumentIsPastedOnTopOfAnotherWithItsImageAndEffects)
{
    const QString otherPackage = folder.filePath(QStringLiteral("Other.Quorvanta"));
    writeThreeHolders(otherPackage);
    // The other document has another picture under the same user image name.
    holdertest::writePicture(otherPackage + QLatin1Char('/') + userImage, QSize(300, 200), Qt::green);
    std::shared_ptr<LMDocument> other = open(otherPackage);
    ASSERT_TRUE(other);
    LMThemeController *target = other->theme();
    // Ctrl+C on the selected holder of the first window, brought back to the front.
    document->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(document->window()));
    select(2);
    press(Qt::Key_C, Qt::ControlModifier);

    // The image files wait in the program's private copy folder until the program quits.
    const QString copied = LMThemeController::copyFolder() + QLatin1Char('/') + userImage;
    EXPECT_TRUE(LMThemeController::copyFolder().startsWith(*platform::foundation::PrivateTemporaryDirectory::path()));
    EXPECT_TRUE(QFileInfo::exists(copied));
    EXPECT_TRUE(VXTempCleaner::sharedTempCleaner().registeredPaths().contains(copied));

    // Ctrl+V twice in the other window.
    press(Qt::Key_V, Qt::ControlModifier, other.get());
    press(Qt::Key_V, Qt::ControlModifier, other.get());
    ASSERT_EQ(target->holders().size(), 5u);
    QStringList names;
    for (size_t index : {3u, 4u}) {
        auto *pasted = dynamic_cast<LMPlaceholderView *>(target->holders().at(index).get());
        ASSERT_TRUE(pasted);
        ASSERT_EQ(pasted->effectsChain().size(), 1u);
        EXPECT_EQ(pasted->effectsChain().front()->name(), QStringLiteral("Invert"));
        const QImage shown = pasted->image()->nsImage();
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown.pixelColor(10, 10).rgb(), QColor(Qt::blue).rgb());
        // The same template's holder stands where the copied one stood: each paste steps aside
        // from what stands there, the second from the first.
        EXPECT_GT(pasted->position().x(), 0.6);
        names.append(pasted->imageName());
    }
    EXPECT_NE(dynamic_cast<LMPlaceholderView *>(target->holders().at(3).get())->position(),
              dynamic_cast<LMPlaceholderView *>(target->holders().at(4).get())->position());
    // The target's own holder has that user image name already, for another picture: the pasted
    // picture gets a new name, which the second paste of it keeps, so the package stores it once.
    EXPECT_EQ(dynamic_cast<LMPlaceholderView *>(target->holders().at(1).get())->imageName(), userImage);
    EXPECT_FALSE(names.contains(userImage));
    EXPECT_EQ(names.at(0), names.at(1));

    // What quitting does: the copy folder is left empty.
    VXTempCleaner::sharedTempCleaner().flush();
    EXPECT_FALSE(QFileInfo::exists(copied));
    EXPECT_TRUE(QDir(LMThemeController::copyFolder()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST_F(ThemeEditingTest, APastedDescriptionIsReadWithItsKindsCheckedLikeAPackages)
{
    // Any program can fill the clipboard.
    Pasteboard::general().clearContents();
    Pasteboard::general().setPropertyList(QVariantMap{{QStringLiteral("effects"), QStringLiteral("not a list")},
                                                      {QStringLiteral("location.x"), QStringLiteral("far")},
                                                      {QStringLiteral("image.name"), QVariantList{1}}},
                                          LMThemeController::placeholderPasteboardType);
    press(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(theme->holders().size(), 4u);
    auto *pasted = placed(4);
    ASSERT_TRUE(pasted);
    EXPECT_TRUE(pasted->effectsChain().empty());
    EXPECT_DOUBLE_EQ(pasted->position().x(), 0.5);
}

TEST_F(ThemeEditingTest, ACopyDragLeavesTheDuplicateAtTheDropPointBehindTheHolder)
{
    LMHolder *back = row(1);
    LMHolder *copy = theme->duplicate(back, {0.2, 0.3});
    ASSERT_TRUE(copy);
    EXPECT_EQ(theme->indexForPlaceholder(copy), 1);
    EXPECT_EQ(theme->indexForPlaceholder(back), 2);
    auto *placedCopy = dynamic_cast<LMPlaceholderView *>(copy);
    ASSERT_TRUE(placedCopy);
    EXPECT_EQ(placedCopy->position(), QPointF(0.2, 0.3));
    EXPECT_EQ(placedCopy->displayName(), QStringLiteral("Back"));
}

TEST_F(ThemeEditingTest, SnapGuidesShowOverTheCanvasUntilSnappingIsDone)
{
    VXLineView *lines = VXLineView::sharedLineSnapView();
    theme->doneSnapping();
    EXPECT_NE(lines->parentWidget(), theme->canvasView()->parentWidget());

    auto *front = placed(2);
    front->setDragging(true);
    const std::array<QPointF, 5> points = front->snapPointsForCenter({0.502, 0.5});
    const LMSnapping::Result snap = theme->closest(points.data(), points.size());
    EXPECT_EQ(snap.indexX, 0u);
    EXPECT_DOUBLE_EQ(snap.x, 0.5);
    theme->showSnaps(points.data(), points.size());
    EXPECT_EQ(lines->parentWidget(), theme->canvasView()->parentWidget());
    EXPECT_EQ(lines->lines().size(), 10);
    theme->doneSnapping();
    EXPECT_TRUE(lines->lines().isEmpty());
    EXPECT_EQ(lines->parentWidget(), nullptr);
    front->setDragging(false);
}

TEST(HolderMerge, DepthAndTurnsAreNamedOnceTheyShowAtTheirRounding)
{
    struct Case {
        double depthS, depthB, turnsS, turnsB;
        bool depth, turns;
    };
    const std::vector<Case> cases = {
        {0.004, 0, 0, 0, false, false}, {0.005, 0, 0, 0, true, false},  {-0.003, 0.003, 0, 0, true, false},
        {0, 0, 0.04, 0, false, false},  {0, 0, 0.03, 0.02, false, true}, {0.1, 0, 10, 0, true, true},
    };
    for (const Case &entry : cases) {
        const QString ignored = LMHolderMerge::ignoredAttributes(entry.depthS, entry.depthB, entry.turnsS, entry.turnsB);
        EXPECT_EQ(ignored.contains(QStringLiteral("Depth Position")), entry.depth) << entry.depthS;
        EXPECT_EQ(ignored.contains(QStringLiteral("3D Rotations")), entry.turns) << entry.turnsS;
    }
}

TEST_F(ThemeEditingTest, TwoSideBySideHoldersMergeIntoOneCoveringTheirUnionInOneUndoStep)
{
    LMHolder *back = row(1);
    LMHolder *front = row(2);
    placed(2)->setPosition({0.7, 0.5});
    document->undoManager()->removeAllActions();
    select(2);
    const QString asked = mergeByTheMenu(QStringLiteral("Continue"));
    EXPECT_TRUE(asked.contains(QStringLiteral("'Front'\n'Back'")));
    EXPECT_FALSE(asked.contains(QVXExtension::localized(QStringLiteral("Depth Position"))));
    ASSERT_EQ(theme->holders().size(), 2u);
    auto *merged = placed(1);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->displayName(), QStringLiteral("Back + Front"));
    EXPECT_NEAR(merged->position().x(), 0.55, 0.01);
    EXPECT_NEAR(merged->position().y(), 0.5, 0.01);
    EXPECT_NEAR(merged->size().width(), 0.6, 0.01);
    EXPECT_NEAR(merged->size().height(), 0.3, 0.01);
    EXPECT_EQ(merged->rotationZ(), 0);
    EXPECT_NE(merged->imageName(), userImage);

    press(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(theme->holders().size(), 3u);
    EXPECT_EQ(row(1), back);
    EXPECT_EQ(row(2), front);
}

// The text holder on top, merged through the Arrange menu and its alert: it is named by its text
// everywhere, and the merge is made at the mean of its own full-resolution canvas width and the
// picture holder's.
TEST_F(ThemeEditingTest, ATextHolderMergedThroughTheMenuIsNamedByItsTextAndMadeAtItsOwnSize)
{
    auto *words = dynamic_cast<LMTextholderView *>(row(3));
    ASSERT_TRUE(words);
    words->setPosition({0.6, 0.7});
    const double pictureWidth = placed(2)->maxCanvasWidth();
    ASSERT_LT(pictureWidth, 4800);
    select(3);
    EXPECT_EQ(seen("mergePlaceholder:").text, QStringLiteral("Merge 'Words' onto 'Front'"));

    const QString asked = mergeThroughMenu();
    ASSERT_EQ(theme->holders().size(), 2u);
    EXPECT_TRUE(asked.contains(QStringLiteral("'Words'\n'Front'"))) << asked.toStdString();

    auto *merged = placed(2);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->displayName(), QStringLiteral("Front + Words"));
    const VXCachedImage::Pointer picture = merged->image();
    ASSERT_TRUE(picture);
    const double canvasWidth = (4800 + pictureWidth) / 2;
    EXPECT_NEAR(picture->nsImage().width(), merged->size().width() * canvasWidth, 0.02 * canvasWidth);
}

TEST_F(ThemeEditingTest, ATurnedHolderMergesTurnedIntoAnUnturnedHolder)
{
    // The front holder turned by its description, as a saved document keeps it.
    closeDocument();
    QVariantMap turned = placedImage(QStringLiteral("Back.png"), QStringLiteral("Front"), {0.7, 0.5}, {0.2, 0.2});
    turned.insert(QStringLiteral("rotation.z"), 45.0);
    writePackage(package, QVariantMap{{QStringLiteral("CanvasSetting"), QVariantMap{{QStringLiteral("aspectRatio"), 1.5}}},
                                      {QStringLiteral("Placeholders"),
                                       QVariantList{placedImage(QStringLiteral("Back.png"), QStringLiteral("Back"), {0.3, 0.5}, {0.2, 0.2}),
                                                    turned, textHolder(QStringLiteral("Words"))}}});
    document = open();
    ASSERT_TRUE(document);
    theme = document->theme();
    ASSERT_EQ(placed(2)->rotationZ(), 45);
    select(2);
    mergeByTheMenu(QStringLiteral("Continue"));
    ASSERT_EQ(theme->holders().size(), 2u);
    // 0.2 x 0.2 of a 3:2 canvas turned by 45 degrees is 0.2357 wide and 0.3536 high.
    EXPECT_NEAR(placed(1)->size().width(), 0.7 + 0.2357 / 2 - 0.2, 0.01);
    EXPECT_NEAR(placed(1)->size().height(), 0.3536, 0.01);
    EXPECT_EQ(placed(1)->rotationZ(), 0);
}

// Two photos side by side on the 3:2 canvas, each filling a holder of its own shape, merged
// through the Arrange menu and its alert: the merged picture keeps every pixel of both photos,
// neither is shrunk.
TEST_F(ThemeEditingTest, PhotosMergedOnAWideCanvasKeepTheirFullResolution)
{
    closeDocument();
    writePackage(package, QVariantMap{{QStringLiteral("CanvasSetting"), QVariantMap{{QStringLiteral("aspectRatio"), 1.5}}},
                                      {QStringLiteral("Placeholders"),
                                       QVariantList{placedImage(QStringLiteral("Left.jpg"), QStringLiteral("Left"), {0.35, 0.5}, {0.3, 0.3}),
                                                    placedImage(QStringLiteral("Right.jpg"), QStringLiteral("Right"), {0.65, 0.5}, {0.3, 0.3})}}});
    // 300 × 200 photos without transparency, so they fill their holders, 0.3 of a 3:2 canvas
    // each way: shown whole at their own size on a canvas 1000 pixels wide.
    holdertest::writePicture(package + QStringLiteral("/Left.jpg"), QSize(300, 200), Qt::red);
    holdertest::writePicture(package + QStringLiteral("/Right.jpg"), QSize(300, 200), Qt::blue);
    document = open();
    ASSERT_TRUE(document);
    theme = document->theme();
    ASSERT_EQ(theme->holders().size(), 2u);
    select(2);

    EXPECT_FALSE(mergeThroughMenu().isEmpty());
    ASSERT_EQ(theme->holders().size(), 1u);

    auto *merged = placed(1);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->displayName(), QStringLiteral("Left + Right"));
    EXPECT_NEAR(merged->size().width(), 0.6, 0.01);
    EXPECT_NEAR(merged->size().height(), 0.3, 0.01);
    const VXCachedImage::Pointer picture = merged->image();
    ASSERT_TRUE(picture);
    const QSizeF pixels = picture->pixelSize();
    EXPECT_NEAR(pixels.width(), 600, 2);
    EXPECT_NEAR(pixels.height(), 200, 2);
}

TEST_F(ThemeEditingTest, AHolderBroughtToTheFrontByTheMenuIsSavedAndMergedAsTheFrontOne)
{
    LMHolder *back = row(1);
    select(1);
    auto *window = qobject_cast<QMainWindow *>(document->window());
    applicationtest::chooseFromMenu(window, QStringLiteral("menuArrange"), menuItemFor(QStringLiteral("moveHolderToFront:")));
    ASSERT_EQ(theme->indexForPlaceholder(back), 3);

    QVariantMap resources;
    const QVariantList saved = theme->saveDescriptionWithResources(resources, true).value(QStringLiteral("Placeholders")).toList();
    QStringList order;
    for (const QVariant &holder : saved)
        order.append(holder.toMap().value(QStringLiteral("displayName")).toString());
    ASSERT_EQ(order.size(), 3);
    EXPECT_EQ(order.first(), QStringLiteral("Front"));
    EXPECT_EQ(order.last(), QStringLiteral("Back"));

    const QString asked = mergeByTheMenu(QStringLiteral("Cancel"));
    EXPECT_TRUE(asked.contains(QStringLiteral("'Back'\n'Words'"))) << asked.toStdString();
    EXPECT_EQ(theme->holders().size(), 3u);
}

TEST_F(ThemeEditingTest, ACancelledOrImpossibleMergeChangesNothing)
{
    document->undoManager()->removeAllActions();
    select(2);
    EXPECT_FALSE(mergeByTheMenu(QStringLiteral("Cancel")).isEmpty());
    // The back holder has none behind it to merge onto.
    select(1);
    EXPECT_FALSE(seen("mergePlaceholder:").enabled);
    EXPECT_EQ(theme->holders().size(), 3u);
    EXPECT_FALSE(document->undoManager()->canUndo());
}

TEST_F(ThemeEditingTest, TheMergeShowsBothPlacedImagesAndTheMergedOneInThePreviewerOnlyWhenItGoesAhead)
{
    VXImagePreviewer &previewer = VXImagePreviewer::sharedImagePreviewer();
    previewer.setHistorySize(10);
    previewer.clearHistory();
    placed(2)->setPosition({0.7, 0.5});
    document->undoManager()->removeAllActions();
    select(2);
    mergeByTheMenu(QStringLiteral("Cancel"));
    EXPECT_EQ(previewer.count(), 0);
    EXPECT_EQ(theme->holders().size(), 3u);
    EXPECT_FALSE(document->undoManager()->canUndo());

    mergeByTheMenu(QStringLiteral("Continue"));
    ASSERT_EQ(previewer.count(), 4);
    const QStringList names{QStringLiteral("Merge"), QStringLiteral("Target"), QStringLiteral("Result"), QStringLiteral("Merged Image")};
    for (int index = 0; index < 4; ++index) {
        previewer.setIndex(index);
        EXPECT_TRUE(previewer.currentName().startsWith(names[index] + QStringLiteral(" ("))) << previewer.currentName().toStdString();
    }
    // The merged picture: Back's red on the left, Front's inverted blue on the right.
    const QImage merged = previewer.currentImage();
    ASSERT_FALSE(merged.isNull());
    EXPECT_NEAR(double(merged.width()) / merged.height(), 0.6 / 0.3 * 1.5, 0.05);
    const QColor left = merged.pixelColor(merged.width() / 8, merged.height() / 2);
    const QColor right = merged.pixelColor(merged.width() * 7 / 8, merged.height() / 2);
    EXPECT_GT(left.red(), 200);
    EXPECT_LT(left.green(), 60);
    EXPECT_GT(right.red(), 200);
    EXPECT_GT(right.green(), 200);
    EXPECT_LT(right.blue(), 60);
    previewer.setIndex(2);
    EXPECT_EQ(previewer.currentImage(), merged);
    previewer.clearHistory();
}

TEST(FinalRender, ASizeHasTheCanvasRatioWhenOneSideRoundsFromTheOther)
{
    struct Case {
        QSizeF size;
        double ratio;
        bool same;
    };
    const std::vector<Case> cases = {
        {{866, 577}, 1.5, true},  {{4000, 2667}, 1.5, true}, {{1024, 683}, 1.5, true}, {{8000, 5333.33}, 1.5, true},
        {{1000, 1000}, 1.5, false}, {{900, 577}, 1.5, false}, {{768, 1024}, 0.75, true}, {{1024, 768}, 0.75, false},
    };
    for (const Case &entry : cases)
        EXPECT_EQ(LMThemeController::hasRatio(entry.size, entry.ratio), entry.same) << entry.size.width() << " x " << entry.size.height();
}

TEST(FinalRender, PrintImagesAreAtLeast8000OnEachSideAndOfTheCanvasShape)
{
    struct Case {
        QSizeF maxSize;
        double ratio;
        QSizeF printed;
    };
    const std::vector<Case> cases = {
        {{600, 800}, 1.5, {8000, 8000 / 1.5}},
        {{9000, 12000}, 0.75, {9000, 12000}},
        {{12000, 9000}, 0.75, {9000, 12000}},
        {{600, 800}, 1, {8000, 8000}},
    };
    for (const Case &entry : cases) {
        const QSizeF printed = LMThemeController::printImageSize(entry.maxSize, entry.ratio);
        EXPECT_NEAR(printed.width(), entry.printed.width(), 1e-6) << entry.maxSize.width();
        EXPECT_NEAR(printed.height(), entry.printed.height(), 1e-6) << entry.maxSize.width();
    }
}

TEST_F(ThemeEditingTest, RendersOfTwoPixelsOrLessGiveNothingAndNeverUnblock)
{
    int unblocked = 0;
    EXPECT_FALSE(theme->imageWithSize({2, 1000}, false, [&] { ++unblocked; }));
    EXPECT_FALSE(theme->imageWithSize({1000, 2}, false, [&] { ++unblocked; }));
    EXPECT_EQ(unblocked, 0);
    EXPECT_TRUE(theme->imageWithSize({30, 20}, true, [&] { ++unblocked; }));
    EXPECT_EQ(unblocked, 1);
}

TEST_F(ThemeEditingTest, OnlyARenderOfAnotherShapeChangesTheCanvas)
{
    document->undoManager()->removeAllActions();
    ASSERT_TRUE(theme->imageWithSize({866, 577}, true));
    ASSERT_TRUE(theme->imageWithSize({4000, 2667}, true));
    EXPECT_DOUBLE_EQ(theme->aspectRatio(), 1.5);
    EXPECT_DOUBLE_EQ(theme->canvasView()->aspectRatio(), 1.5);
    EXPECT_FALSE(document->undoManager()->canUndo());
    ASSERT_TRUE(theme->imageWithSize({500, 500}, true));
    EXPECT_DOUBLE_EQ(theme->aspectRatio(), 1.0);
    EXPECT_DOUBLE_EQ(theme->canvasView()->aspectRatio(), 1.0);
}

TEST_F(ThemeEditingTest, TheLastRowIsOnTopAndNoIntensityLeavesTheRenderUnsharpened)
{
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setObject(0.0, QStringLiteral("ExportSharpenIntensity"));
    defaults.setObject(2.0, QStringLiteral("ExportSharpenPixel"));
    const QSizeF size(300, 200);
    const QImage plain = QVXExtension::nsImage(theme->imageWithSize(size, false)());
    ASSERT_EQ(plain.size(), QSize(300, 200));
    // Back alone is red (below the text's letters, whose soft edges blend as on the canvas);
    // where Front (blue, inverted by its effect) lies over it, it shows.
    const QColor backOnly = plain.pixelColor(100, 122);
    const QColor overlap = plain.pixelColor(150, 100);
    EXPECT_GT(backOnly.red(), 200);
    EXPECT_LT(backOnly.green(), 60);
    EXPECT_GT(overlap.red(), 200);
    EXPECT_GT(overlap.green(), 200);
    EXPECT_LT(overlap.blue(), 60);

    // The same sprites, at the final render's quality, drawn by the export renderer itself.
    VX3DGLRenderer renderer;
    // The canvas's field of view is vertical, the renderer's horizontal.
    renderer.setDepthFactor(theme->canvasView()->depthFactor() / theme->canvasView()->aspectRatio());
    for (const auto &holder : theme->holders()) {
        auto &placedHolder = dynamic_cast<LMPlaceholderView &>(*holder);
        renderer.addSprite(placedHolder.infoForCanvasSize(size, LMBasicImageholderView::Scaling::highQuality));
    }
    // The canvas shows the mark of its empty background; the final render leaves it white.
    const Image background = LMHolderRenderer::finalBackground(*theme->canvasModel(), size, true);
    const QImage reference = QVXExtension::nsImage(renderer.imageWithSize(size, background, false));
    EXPECT_EQ(plain, reference);

    defaults.setObject(1.0, QStringLiteral("ExportSharpenIntensity"));
    const QImage sharpened = QVXExtension::nsImage(theme->imageWithSize(size, false)());
    EXPECT_NE(sharpened, plain);
    defaults.removeObject(QStringLiteral("ExportSharpenIntensity"));
    defaults.removeObject(QStringLiteral("ExportSharpenPixel"));
}

namespace {

// A photo-like picture: gradients with fine detail and no hard edges, saved as a JPEG.
void writePhoto(const QString &path, int seed)
{
    QImage photo(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(int(127 + 120 * std::sin((x + seed * 17) / 9.0) * std::cos(y / 13.0)),
                                      x * 255 / photo.width(), y * 160 / photo.height() + seed * 90));
    photo.save(path, "JPG", 95);
}

// Where a sprite's picture corners land in pixels of a w x h output, top left first, clockwise,
// each from the sprite's turned plane through the canvas's projection.
QPolygonF projectedCorners(const QVariantMap &sprite, QSizeF output, double depthFactor)
{
    const auto value = [&sprite](const char *key) { return sprite.value(QString::fromLatin1(key)).toDouble(); };
    // Turned as the canvas turns its holders.
    const platform::animation::Transform3D rotation =
        VXRotationTransform(value("rotation.x"), value("rotation.y"), value("rotation.z"));
    const double width = value("size.width"), height = value("size.height");
    const double a = value("anchorPoint.x"), b = value("anchorPoint.y");
    const VXPoint3D pivot{value("location.x") + width * a / 2, value("location.y") + height * b / 2, value("location.z")};
    QPolygonF corners;
    for (const auto &[su, sv] : {std::pair{-1, 1}, {1, 1}, {1, -1}, {-1, -1}}) {
        const VXPoint3D offset = VXTransformPlaneVector(rotation, width * (su - a) / 2, height * (sv - b) / 2);
        const QPointF unit = VXProjectPoint({pivot.x + offset.x, pivot.y + offset.y, pivot.z + offset.z}, depthFactor,
                                            output.width() / output.height());
        corners << QPointF(unit.x() * output.width(), (1 - unit.y()) * output.height());
    }
    return corners;
}

}  // namespace

TEST_F(ThemeEditingTest, AFinalRenderOfPhotosMatchesTheirPicturesMappedOntoTheProjectedCorners)
{
    closeDocument();
    QVariantMap flat = placedImage(QStringLiteral("Lake.jpg"), QStringLiteral("Lake"), {0.32, 0.45}, {0.4, 0.4});
    QVariantMap turned = placedImage(QStringLiteral("Hill.jpg"), QStringLiteral("Hill"), {0.66, 0.55}, {0.4, 0.4});
    turned.insert({{QStringLiteral("rotation.x"), -15.0}, {QStringLiteral("rotation.y"), 35.0}, {QStringLiteral("rotation.z"), 10.0},
                   {QStringLiteral("location.z"), 0.1}});
    writePackage(package, QVariantMap{{QStringLiteral("CanvasSetting"), QVariantMap{{QStringLiteral("aspectRatio"), 1.5}}},
                                      {QStringLiteral("Placeholders"), QVariantList{flat, turned}}});
    writePhoto(package + QStringLiteral("/Lake.jpg"), 0);
    writePhoto(package + QStringLiteral("/Hill.jpg"), 1);
    document = open();
    ASSERT_TRUE(document);
    theme = document->theme();
    ASSERT_EQ(theme->holders().size(), 2u);

    UserDefaults &defaults = UserDefaults::standard();
    defaults.setObject(0.0, QStringLiteral("ExportSharpenIntensity"));
    const QSizeF size(600, 400);
    const QImage rendered = QVXExtension::nsImage(theme->imageWithSize(size, false)()).convertToFormat(QImage::Format_RGB32);
    defaults.removeObject(QStringLiteral("ExportSharpenIntensity"));
    ASSERT_EQ(rendered.size(), QSize(600, 400));

    // The reference: the canvas's background, then each holder's finished picture mapped by the
    // homography that takes its rectangle to its projected corners.
    QImage reference =
        QVXExtension::nsImage(LMHolderRenderer::finalBackground(*theme->canvasModel(), size, false)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(reference.size(), rendered.size());
    QPainter painter(&reference);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    QPainterPath edges;
    for (const auto &holder : theme->holders()) {
        auto &placedHolder = dynamic_cast<LMPlaceholderView &>(*holder);
        const QVariantMap sprite = placedHolder.infoForCanvasSize(size, LMBasicImageholderView::Scaling::highQuality);
        // The renderer shows the picture at one output pixel per picture pixel across the quad.
        const QSizeF quad(sprite.value(QStringLiteral("size.width")).toDouble() * size.width() / 2,
                          sprite.value(QStringLiteral("size.height")).toDouble() * size.width() / 2);
        // The picture over the whole quad: its extent comes out a hair short of whole pixels
        // (159.999995 rows for 160), which a conversion to whole pixels would cut to one row less.
        const QImage picture =
            platform::imaging::Context().render(sprite.value(QStringLiteral("image")).value<Image>(), QRectF(QPointF(), quad));
        ASSERT_FALSE(picture.isNull());
        const QPolygonF corners =
            projectedCorners(sprite, size, theme->canvasView()->depthFactor() / theme->canvasView()->aspectRatio());
        QTransform mapping;
        ASSERT_TRUE(QTransform::quadToQuad(QPolygonF(QRectF(QPointF(), quad)).mid(0, 4), corners, mapping));
        painter.setTransform(mapping);
        painter.drawImage(QRectF(QPointF(), quad), picture, QRectF(QPointF(), quad));
        painter.resetTransform();
        QPolygonF closed = corners;
        closed << corners.first();
        edges.addPolygon(closed);
    }
    painter.end();
    // Tolerances: RMSE of all channels at most 4 of 255; away from the quads' edges (where
    // antialiasing may differ by a pixel's coverage) no channel differs by more than 32.
    QPainterPathStroker stroker;
    stroker.setWidth(4);
    const QPainterPath edgeBand = stroker.createStroke(edges);
    double squares = 0;
    int worst = 0;
    for (int y = 0; y < rendered.height(); ++y) {
        for (int x = 0; x < rendered.width(); ++x) {
            const QRgb a = rendered.pixel(x, y), b = reference.pixel(x, y);
            const int differences[] = {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)};
            for (int d : differences)
                squares += d * d;
            if (!edgeBand.contains(QPointF(x + 0.5, y + 0.5)))
                for (int d : differences)
                    worst = std::max(worst, std::abs(d));
        }
    }
    const double rmse = std::sqrt(squares / (3.0 * rendered.width() * rendered.height()));
    EXPECT_LE(rmse, 4.0);
    EXPECT_LE(worst, 32);
    std::printf("final render against projected corners: RMSE %.2f, worst channel %d\n", rmse, worst);
}

TEST_F(ThemeEditingTest, ASaveWhileHoldersChangeWritesThePreviewOfTheCapturedState)
{
    const platform::appkit::Document::WriteJob job =
        document->prepareWriting(LMDocument::typeName, platform::appkit::Document::SaveOperation::save);
    // The person goes on editing while the package is written.
    theme->placeholderShouldDelete(row(2));
    theme->placeholderShouldDelete(row(1));
    const QString location = folder.filePath(QStringLiteral("Saved.Quorvanta"));
    ASSERT_FALSE(job(location));
    const QImage preview(location + QStringLiteral("/QuickLook/Preview.jpg"));
    ASSERT_EQ(preview.size(), QSize(1024, 683));
    // Back's red, below the text's letters.
    const QColor back = preview.pixelColor(341, 417);
    EXPECT_GT(back.red(), 180);
    EXPECT_LT(back.green(), 80);
}
