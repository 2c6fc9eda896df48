// Editing a theme in its window through the menus as the person does it: what the Edit, Arrange
// and Insert menus offer for the selected row and what their commands and keys do, the canvas's
// description field, the clipboard within and between documents, copy drags and snap guides.
// Merging holders and the final render are in ThemeMergeAndRenderTest.cpp.
#include "ThemeEditingFixture.h"

#include "application/holders/LMCanvasView.h"
#include "application/windows/LMMiniToolbar.h"
#include "application/windows/LMWindowController.h"

#include "library/controls/VXLineView.h"
#include "library/foundation/VXTempCleaner.h"
#include "library/resources/LocalizedText.h"

#include "platform/appkit/OpenSavePanel.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/controls/TextView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PrivateTemporaryDirectory.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"

#include <array>

using namespace applicationtest;
using platform::appkit::Pasteboard;
using platform::foundation::UserDefaults;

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
        // A text holder shows its words, no image to remove.
        {1, "removePlaceholderImage:", true},   {3, "removePlaceholderImage:", false},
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
