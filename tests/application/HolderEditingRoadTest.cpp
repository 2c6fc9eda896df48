// Editing holders in the document window as the person does it: the rows' remove and drag
// buttons, the Edit, Insert and Arrange menus and the tool bar with their keys, the clipboard
// within a document and between documents, and the package saved with what was pasted. Every
// step is a mouse or key event on the real window's widgets; the holders worked on the canvas
// itself are in HolderCanvasEditingRoadTest.cpp.
#include "HolderEditingRoadFixture.h"
#include "WatermarkShape.h"

#include "application/scene/LMShadowView.h"
#include "application/package/LMTemplateCategories.h"

#include "library/controls/VXDragButton.h"
#include "library/panels/VXTextPanel.h"
#include "platform/controls/TextView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"

#include <QClipboard>
#include <QMenu>
#include <QScopeGuard>

using namespace applicationtest;

TEST_F(HolderEditingRoadTest, ARowsRemoveButtonTakesTheHolderOffTheCanvasAndUndoBringsItBack)
{
    LMDocument *document = open(package);
    ASSERT_TRUE(document);
    LMThemeController &theme = *document->theme();
    ASSERT_EQ(theme.holders().size(), 3U);
    const std::vector<LMHolder *> before = order(theme);
    LMPlaceholderView *middle = placed(theme, 1);

    LMListEntry *entry = row(theme, 2);
    ASSERT_TRUE(entry && entry->imageView() == middle);
    clickRow(entry);
    ASSERT_EQ(theme.selectedHolder(), middle);
    int selectionGone = 0;
    platform::foundation::NotificationCenter::defaultCenter().addObserver(
        LMThemeController::selectedHolderRemovedNotification, &theme,
        [&](const platform::foundation::Notification &notification) { selectionGone += notification.userInfo().isEmpty(); },
        &selectionGone);
    QWidget *remove = entry->rowView()->removeButton();
    ASSERT_TRUE(clickVisible(remove));
    settleEvents();
    platform::foundation::NotificationCenter::defaultCenter().removeObserver(&selectionGone);
    // The selected holder went: the window selects nothing.
    EXPECT_GE(selectionGone, 1);
    EXPECT_EQ(theme.selectedHolder(), nullptr);
    EXPECT_EQ(order(theme), (std::vector<LMHolder *>{before[0], before[2]}));
    EXPECT_EQ(canvasOrder(theme), order(theme));
    EXPECT_NE(middle->parentWidget(), theme.canvasView());
    EXPECT_EQ(theme.placeholderList()->entries().size(), 3U);
    // The next refresh of the list does not bring the row back.
    theme.reorderPlaceholders();
    EXPECT_EQ(theme.placeholderList()->entries().size(), 3U);

    key(document, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(order(theme), before);
    EXPECT_EQ(canvasOrder(theme), before);
    EXPECT_EQ(middle->parentWidget(), theme.canvasView());
    EXPECT_EQ(theme.placeholderList()->entries().size(), 4U);
    EXPECT_EQ(row(theme, 2)->imageView(), middle);

    // Redo removes it again.
    key(document, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(order(theme), (std::vector<LMHolder *>{before[0], before[2]}));
}

TEST_F(HolderEditingRoadTest, DraggingARowChangesTheDrawingOrderOnTheCanvas)
{
    LMDocument *document = open(package);
    ASSERT_TRUE(document);
    LMThemeController &theme = *document->theme();
    const std::vector<LMHolder *> before = order(theme);
    EXPECT_EQ(canvasOrder(theme), before);

    // The list shows the front holder on top and the canvas row below the holders. The back
    // holder's row (row 1, just above the canvas row) dragged up past the top row: the holder
    // comes to the front.
    LMListEntry *entry = row(theme, 1);
    clickRow(entry);
    QWidget *handle = entry->rowView()->dragButton();
    const QPoint start = handle ? handle->rect().center() : QPoint();
    const int distance = theme.placeholderList()->height();
    ASSERT_TRUE(dragVisible(handle, start, start - QPoint(0, distance), 12));
    settleEvents(20);
    const std::vector<LMHolder *> dragged{before[1], before[2], before[0]};
    EXPECT_EQ(order(theme), dragged);
    EXPECT_EQ(canvasOrder(theme), dragged);
    for (std::size_t index = 0; index < dragged.size(); ++index)
        EXPECT_EQ(row(theme, qsizetype(index) + 1)->imageView(), dynamic_cast<LMBasicImageholderView *>(dragged[index]));

    // One undo step puts it back behind the others.
    key(document, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(order(theme), before);
    EXPECT_EQ(canvasOrder(theme), before);
}

TEST_F(HolderEditingRoadTest, CopyPasteDuplicateCutAndDeleteByKeysIntoTheSameAndAnotherDocument)
{
    LMDocument *document = open(package);
    ASSERT_TRUE(document);
    LMThemeController &theme = *document->theme();
    // A new image holder from the Insert menu is the selected one; a photo dropped on it.
    LMPlaceholderView *photo = addPhotoHolder(document);
    ASSERT_TRUE(photo);
    ASSERT_EQ(theme.holders().size(), 4U);
    ASSERT_EQ(theme.selectedHolder(), photo);
    const QString name = photo->saveDictionary().value(QStringLiteral("image.name")).toString();

    // Copy and paste: a second holder of the same picture on top, selected.
    key(document, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(LMThemeController::clipboardHoldsPlaceholder());
    key(document, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(theme.holders().size(), 5U);
    LMPlaceholderView *pasted = placed(theme, 4);
    EXPECT_EQ(theme.selectedHolder(), pasted);
    EXPECT_EQ(pasted->parentWidget(), theme.canvasView());
    EXPECT_EQ(pasted->imageExtent().size(), photo->imageExtent().size());
    // Beside the original, so the person sees it came.
    EXPECT_GT(pasted->position().x(), photo->position().x());
    EXPECT_LT(pasted->position().y(), photo->position().y());

    // Delete and Backspace remove the selected holder, each undone by Ctrl+Z.
    for (const int deleting : {int(Qt::Key_Delete), int(Qt::Key_Backspace)}) {
        LMHolder *selected = theme.selectedHolder();
        ASSERT_TRUE(selected);
        const std::size_t count = theme.holders().size();
        key(document, deleting);
        EXPECT_EQ(theme.holders().size(), count - 1) << deleting;
        EXPECT_EQ(theme.indexForPlaceholder(selected), LMThemeController::notFound);
        key(document, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(theme.holders().size(), count) << deleting;
        EXPECT_NE(theme.indexForPlaceholder(selected), LMThemeController::notFound);
        // Selected again by a click on it: it lies on top where it was.
        auto *back = dynamic_cast<LMPlaceholderView *>(selected);
        ASSERT_TRUE(back);
        click(theme.canvasView(), overHolder(back, QPoint(-back->width() / 3, 0)));
        ASSERT_EQ(theme.selectedHolder(), selected) << deleting;
    }

    // Duplicate: a copy just in front of the holder, a little lower right.
    LMPlaceholderView *original = dynamic_cast<LMPlaceholderView *>(theme.selectedHolder());
    ASSERT_TRUE(original);
    const qsizetype originalRow = theme.indexForPlaceholder(original);
    key(document, Qt::Key_D, Qt::ControlModifier);
    auto *copy = dynamic_cast<LMPlaceholderView *>(theme.selectedHolder());
    ASSERT_TRUE(copy && copy != original);
    EXPECT_EQ(theme.indexForPlaceholder(copy), originalRow + 1);
    EXPECT_GT(copy->positionX(), original->positionX());
    EXPECT_LT(copy->positionY(), original->positionY());

    // Cut: gone from this document, on the clipboard.
    const std::size_t count = theme.holders().size();
    key(document, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(theme.holders().size(), count - 1);
    EXPECT_EQ(theme.indexForPlaceholder(copy), LMThemeController::notFound);

    // The menu's Copy of the photo, pasted into another document by its menu. The photo lies
    // under its pasted copy: it is selected by a click on its row.
    clickRow(row(theme, theme.indexForPlaceholder(photo)));
    ASSERT_EQ(theme.selectedHolder(), photo);
    choose(document, QStringLiteral("menuEdit"), QStringLiteral("actionCopy"));
    LMDocument *other = nullptr;
    LMPlaceholderView *arrived = pastedIntoNewDocument(other);
    ASSERT_TRUE(arrived && other != document);
    LMThemeController &otherTheme = *other->theme();
    const std::size_t otherCount = otherTheme.holders().size() - 1;
    EXPECT_EQ(arrived->parentWidget(), otherTheme.canvasView());
    EXPECT_EQ(arrived->imageExtent().size(), photo->imageExtent().size());
    EXPECT_FALSE(arrived->saveDictionary().value(QStringLiteral("image.name")).toString().isEmpty());
    EXPECT_FALSE(name.isEmpty());
    // And Ctrl+V there once more: another one on top.
    key(other, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(otherTheme.holders().size(), otherCount + 2);
}

TEST_F(HolderEditingRoadTest, TheEditMenuValidatesTheClipboardCommandsForTheCanvasAndAHolder)
{
    LMDocument *document = open(package);
    ASSERT_TRUE(document);
    LMThemeController &theme = *document->theme();
    // A holder selected by a click on it: the Edit menu offers its clipboard commands.
    LMPlaceholderView *first = placed(theme, 0);
    click(theme.canvasView(), overHolder(first, QPoint(-first->width() / 3, 0)));
    ASSERT_EQ(theme.selectedHolder(), first);
    const QStringList commands{QStringLiteral("actionCopy"), QStringLiteral("actionCut"), QStringLiteral("actionDuplicate"),
                               QStringLiteral("actionDelete")};
    const auto offered = [document](const QString &name) {
        const bool enabled = seenInMenu(windowOf(document), QStringLiteral("menuEdit"), item(document, name)).enabled;
        settleEvents();
        QApplication::setActiveWindow(document->window());
        settleEvents(3);
        return enabled;
    };
    for (const QString &name : commands)
        EXPECT_TRUE(offered(name)) << name.toStdString();
    // A text holder being edited is copied, cut, duplicated and deleted as any holder.
    choose(document, QStringLiteral("menuInsert"), QStringLiteral("actionAddText"));
    ASSERT_TRUE(theme.selectedHolder() && theme.selectedHolder()->isTextHolder());
    for (const QString &name : commands)
        EXPECT_TRUE(offered(name)) << name.toStdString();
    key(document, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(theme.holders().size(), 3U);
    // No holder selected, after a click on the empty backdrop: nothing to copy, cut, duplicate or
    // delete; the keys do nothing.
    auto *backdrop = document->window()->findChild<LMShadowView *>();
    ASSERT_TRUE(backdrop);
    click(backdrop, QPoint(4, 4));
    ASSERT_EQ(theme.selectedHolder(), nullptr);
    for (const QString &name : commands)
        EXPECT_FALSE(offered(name)) << name.toStdString();
    key(document, Qt::Key_Delete);
    EXPECT_EQ(theme.holders().size(), 3U);
    // Closed menus keep their items enabled, so that the keys reach the validation.
    EXPECT_TRUE(item(document, QStringLiteral("actionDelete"))->isEnabled());
    EXPECT_EQ(item(document, QStringLiteral("actionDelete"))->shortcuts().size(), 2);
}

// A text holder goes to the clipboard by Edit › Copy and by Ctrl+X, and comes back by Ctrl+V and
// Edit › Paste, also into another document, with its text; keys typed into the text panel stay
// with its text.
TEST_F(HolderEditingRoadTest, ATextHolderIsCopiedCutAndPastedByTheMenuAndTheKeys)
{
    LMDocument *document = open(package);
    ASSERT_TRUE(document);
    LMThemeController &theme = *document->theme();
    choose(document, QStringLiteral("menuInsert"), QStringLiteral("actionAddText"));
    auto *text = dynamic_cast<LMTextholderView *>(theme.selectedHolder());
    ASSERT_TRUE(text && text->isActive());
    VXTextPanel &panel = VXTextPanel::sharedTextPanel();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&panel] { return panel.isVisible(); }));
    // Typed into the panel's field over the new holder's word, Ctrl+C copies letters, not the
    // holder.
    QWidget *field = panel.inputField();
    ASSERT_TRUE(field);
    QTest::keyClicks(field, QStringLiteral("Text of mine"));
    settleEvents();
    ASSERT_EQ(text->textPanelString(), QStringLiteral("Text of mine"));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    settleEvents();
    EXPECT_FALSE(LMThemeController::clipboardHoldsPlaceholder()) << "a key in the text panel copied the holder";
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Text of mine"));

    const std::size_t count = theme.holders().size();
    choose(document, QStringLiteral("menuEdit"), QStringLiteral("actionCopy"));
    ASSERT_TRUE(LMThemeController::clipboardHoldsPlaceholder());
    key(document, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(theme.holders().size(), count + 1);
    auto *pasted = dynamic_cast<LMTextholderView *>(theme.holders().back().get());
    ASSERT_TRUE(pasted && pasted != text);
    EXPECT_EQ(pasted->textPanelString(), QStringLiteral("Text of mine"));
    EXPECT_EQ(pasted->parentWidget(), theme.canvasView());
    EXPECT_EQ(theme.selectedHolder(), pasted);

    // Cut by its key: gone from the canvas, and pasted into another document by its menu.
    key(document, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(theme.holders().size(), count);
    EXPECT_EQ(theme.indexForPlaceholder(pasted), LMThemeController::notFound);
    LMDocument *other = nullptr;
    auto *arrived = dynamic_cast<LMTextholderView *>(pastedIntoNewDocument(other));
    ASSERT_TRUE(arrived && other != document);
    EXPECT_EQ(arrived->textPanelString(), QStringLiteral("Text of mine"));
    EXPECT_EQ(arrived->parentWidget(), other->theme()->canvasView());
}

TEST_F(HolderEditingRoadTest, InsertMenuAddsHoldersAndANewObjectOpensTheCatalogueForItself)
{
    LMDocument *document = open(package);
    ASSERT_TRUE(document);
    LMThemeController &theme = *document->theme();
    struct Case {
        const char *item;
        bool text;
    };
    // The Edit menu as the person reads it; the window is active again once the menu has closed.
    const auto seen = [document](const QString &name) {
        const MenuItemSeen item = seenInMenu(windowOf(document), QStringLiteral("menuEdit"), HolderEditingRoadTest::item(document, name));
        settleEvents();
        QApplication::setActiveWindow(document->window());
        settleEvents(3);
        return item;
    };
    // A new document has nothing to undo.
    const MenuItemSeen fresh = seen(QStringLiteral("actionUndo"));
    EXPECT_FALSE(fresh.enabled);
    EXPECT_EQ(fresh.text, QStringLiteral("Undo"));
    for (const Case &c : {Case{"actionAddImage", false}, Case{"actionAddText", true}, Case{"actionAddWatermark", false}}) {
        const std::size_t count = theme.holders().size();
        choose(document, QStringLiteral("menuInsert"), QString::fromLatin1(c.item));
        ASSERT_EQ(theme.holders().size(), count + 1) << c.item;
        EXPECT_EQ(theme.holders().back()->isTextHolder(), c.text) << c.item;
        EXPECT_EQ(theme.selectedHolder(), theme.holders().back().get()) << c.item;
        // Each addition is one undo step, named in the Edit menu.
        const MenuItemSeen undo = seen(QStringLiteral("actionUndo"));
        EXPECT_TRUE(undo.enabled) << c.item;
        EXPECT_EQ(undo.text, QStringLiteral("Undo Insert Element")) << c.item;
        key(document, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(theme.holders().size(), count) << c.item;
        EXPECT_EQ(seen(QStringLiteral("actionRedo")).text, QStringLiteral("Redo Insert Element")) << c.item;
    }

    // (Chosen without giving the window the keys again: that would hide the catalogue's drawer.)
    chooseFromMenu(windowOf(document), QStringLiteral("menuInsert"), item(document, QStringLiteral("actionAddObject")));
    settleEvents();
    auto *object = dynamic_cast<LMBasicImageholderView *>(theme.holders().back().get());
    ASSERT_TRUE(object);
    EXPECT_EQ(object->imageType(), LMTemplateCategories::object);
    EXPECT_EQ(theme.selectedHolder(), object);
    // The catalogue serves the new object, on its "Objects" category.
    EXPECT_EQ(LMBasicImageholderView::imageCatalogDelegate(), object);
    EXPECT_EQ(LMBasicImageholderView::imageCatalogShownCategory(), 1);
}

// The add buttons of the window's tool bar, clicked where the person sees them in a template
// opened from the chooser: each puts its holder on top and selected, and Edit › Undo takes it off
// again. The watermark takes the shape of its picture and stands at the canvas's lower right.
TEST_F(HolderEditingRoadTest, TheToolBarsAddButtonsAddHoldersAndEditUndoTakesThemOff)
{
    LMDocument *document = openTemplate(QStringLiteral("Blank - Widescreen"));
    ASSERT_TRUE(document);
    LMThemeController &theme = *document->theme();
    ASSERT_TRUE(theme.isToolbarOpen());
    const QSizeF picture = watermarkPictureSize();
    ASSERT_GT(picture.height(), 0);
    ASSERT_NE(picture.width(), picture.height());

    struct Case {
        const char *button;
        bool text;
        int imageType;
    };
    // The object last: the catalogue it opens for itself stays open beside the canvas.
    for (const Case &c : {Case{"addWatermarkButton", false, LMTemplateCategories::object},
                          Case{"addImageButton", false, LMTemplateCategories::any}, Case{"addTextButton", true, -1},
                          Case{"addObjectButton", false, LMTemplateCategories::object}}) {
        SCOPED_TRACE(c.button);
        auto *button = document->window()->findChild<QWidget *>(QString::fromLatin1(c.button));
        ASSERT_TRUE(button);
        const std::vector<LMHolder *> before = order(theme);
        ASSERT_TRUE(clickVisible(button));
        settleEvents(3);
        ASSERT_EQ(theme.holders().size(), before.size() + 1);
        LMHolder *added = theme.holders().back().get();
        EXPECT_EQ(theme.selectedHolder(), added);
        EXPECT_EQ(added->isTextHolder(), c.text);
        auto *shown = dynamic_cast<LMPlaceholderView *>(added);
        ASSERT_TRUE(shown);
        EXPECT_EQ(canvasOrder(theme).back(), shown);
        if (!c.text) {
            EXPECT_EQ(shown->imageType(), c.imageType);
        }

        if (c.button == std::string_view("addWatermarkButton")) {
            const double ratio = theme.aspectRatio();
            const auto model = std::dynamic_pointer_cast<LMPlaceholderModel>(theme.modelOf(added));
            ASSERT_TRUE(model);
            expectWatermarkShapedByItsPicture(*model, ratio, picture);
            const LMHolderGeometry::Watermark mark = LMHolderGeometry::watermark(ratio, picture);
            // On the canvas (the view reaches past the holder by its resize margin): the picture's
            // proportions, a margin of the same pixels from the right and the bottom edge.
            LMCanvasView *canvas = theme.canvasView();
            const double inset = LMPlaceholderView::resizeMargin;
            const QRectF area = QRectF(shown->geometry()).adjusted(inset, inset, -inset, -inset);
            const double gap = mark.margin * canvas->width();
            EXPECT_NEAR(area.width(), mark.size.width() * canvas->width(), 1.5);
            EXPECT_NEAR(area.height(), area.width() * picture.height() / picture.width(), 1.5);
            EXPECT_NEAR(canvas->width() - (area.x() + area.width()), gap, 1.5);
            EXPECT_NEAR(canvas->height() - (area.y() + area.height()), gap, 1.5);
        }

        choose(document, QStringLiteral("menuEdit"), QStringLiteral("actionUndo"));
        EXPECT_EQ(order(theme), before);
        EXPECT_EQ(canvasOrder(theme).size(), before.size());
    }
}

// A photo dropped with Ctrl held keeps the holder's name, which its row in the holder list goes
// on showing through Edit › Undo and Redo; dropped without, the photo names the holder and its row.
TEST_F(HolderEditingRoadTest, APhotoDroppedWithCtrlKeepsTheHoldersNameInItsRow)
{
    LMDocument *document = open(package);
    ASSERT_TRUE(document);
    LMThemeController &theme = *document->theme();
    LMPlaceholderView *holder = placed(theme, 1);
    ASSERT_TRUE(holder);
    LMListEntry *entry = nullptr;
    for (VXListEntryView *each : theme.placeholderList()->entries())
        if (auto *listed = dynamic_cast<LMListEntry *>(each); listed && listed->imageView() == holder)
            entry = listed;
    ASSERT_TRUE(entry);
    const QString name = holder->displayName();
    ASSERT_EQ(entry->rowView()->title(), name);
    const QString picture = holder->imageName();
    const QString photo = cameraPhoto();
    ASSERT_TRUE(QFile::copy(testsupport::testDataPath(QStringLiteral("turned6.jpg")), photo));
    const auto dropped = [&](Qt::KeyboardModifiers modifiers) {
        const bool taken = dropFile(theme.canvasView(), overHolder(holder), photo, modifiers);
        EXPECT_TRUE(testsupport::spinEventLoopUntil([holder] { return !holder->renderer().isBusy(); }));
        settleEvents();
        QApplication::setActiveWindow(document->window());
        settleEvents(3);
        return taken;
    };

    ASSERT_TRUE(dropped(Qt::ControlModifier));
    EXPECT_NE(holder->imageName(), picture);
    EXPECT_EQ(holder->displayName(), name);
    EXPECT_EQ(entry->rowView()->title(), name);
    choose(document, QStringLiteral("menuEdit"), QStringLiteral("actionUndo"));
    EXPECT_EQ(holder->imageName(), picture);
    EXPECT_EQ(holder->displayName(), name);
    EXPECT_EQ(entry->rowView()->title(), name);
    choose(document, QStringLiteral("menuEdit"), QStringLiteral("actionRedo"));
    EXPECT_NE(holder->imageName(), picture);
    EXPECT_EQ(holder->displayName(), name);
    EXPECT_EQ(entry->rowView()->title(), name);

    ASSERT_TRUE(dropped({}));
    EXPECT_EQ(holder->displayName(), QStringLiteral("camera"));
    EXPECT_EQ(entry->rowView()->title(), QStringLiteral("camera"));
}

// "Pin Board" keeps its pins and tape protected. Their rows do not open while the template is
// protected: the row shows the pin's lock instead, and the Effects menu has nothing to add to.
// Unprotected, a pin is worked on like any holder; protected again while it is active, it is let
// go once the tool bar closes.
TEST_F(HolderEditingRoadTest, AProtectedHoldersRowShowsItsLockAndClosingTheToolBarLetsAProtectedHolderGo)
{
    LMDocument *document = openTemplate(QStringLiteral("Pin Board"));
    ASSERT_TRUE(document);
    LMThemeController &theme = *document->theme();
    ASSERT_TRUE(theme.isProtected());
    LMPlaceholderView *pin = nullptr;
    for (std::size_t index = 0; index < theme.holders().size() && !pin; ++index)
        if (LMPlaceholderView *holder = placed(theme, index); holder && !holder->isEditable())
            pin = holder;
    ASSERT_TRUE(pin) << "no protected holder";
    LMListEntry *pinRow = row(theme, theme.indexForPlaceholder(pin));
    ASSERT_TRUE(pinRow);
    const std::size_t effects = pin->effectsChain().size();

    // The lock shows for a few seconds of the program's clock: held still while it is read, so
    // that a slow run cannot see it gone.
    {
        platform::foundation::ManualClock clock(100);
        platform::foundation::Clock::setCurrent(&clock);
        const auto restore = qScopeGuard([] { platform::foundation::Clock::setCurrent(nullptr); });
        clickRow(pinRow);
        EXPECT_NE(theme.placeholderList()->selectedEntry(), pinRow);
        EXPECT_FALSE(pin->isActive());
        EXPECT_TRUE(pin->showsLock());
    }
    EXPECT_FALSE(pinRow->contentView() && pinRow->contentView()->isVisible());
    EXPECT_EQ(theme.selectedHolder(), nullptr);
    auto *effectMenu = windowOf(document)->menuBar()->findChild<QMenu *>(QStringLiteral("effectMenu"));
    ASSERT_TRUE(effectMenu && !effectMenu->actions().isEmpty());
    QAction *firstEffect = effectMenu->actions().first();
    EXPECT_FALSE(seenInMenu(windowOf(document), QStringLiteral("effectMenu"), firstEffect).enabled);
    settleEvents();
    QApplication::setActiveWindow(document->window());
    settleEvents(3);
    EXPECT_EQ(pin->effectsChain().size(), effects);

    // Arrange › Protect Template takes the protection off: the pin's row opens and the pin is
    // active; an effect from the menu goes onto it.
    choose(document, QStringLiteral("menuArrange"), QStringLiteral("actionProtectTemplate"));
    ASSERT_FALSE(theme.isProtected());
    clickRow(pinRow);
    ASSERT_EQ(theme.placeholderList()->selectedEntry(), pinRow);
    EXPECT_TRUE(pin->isActive());
    ASSERT_EQ(theme.selectedHolder(), pin);
    EXPECT_TRUE(seenInMenu(windowOf(document), QStringLiteral("effectMenu"), firstEffect).enabled);
    settleEvents();
    QApplication::setActiveWindow(document->window());
    settleEvents(3);
    chooseFromMenu(windowOf(document), QStringLiteral("effectMenu"), firstEffect);
    settleEvents();
    QApplication::setActiveWindow(document->window());
    settleEvents(3);
    EXPECT_TRUE(testsupport::spinEventLoopUntil([&] { return pin->effectsChain().size() == effects + 1; }))
        << pin->effectsChain().size() << " effects";

    // Protected again while it is active, the pin stays so until the tool bar closes.
    choose(document, QStringLiteral("menuArrange"), QStringLiteral("actionProtectTemplate"));
    ASSERT_TRUE(theme.isProtected());
    EXPECT_TRUE(pin->isActive());
    auto *openClose = document->window()->findChild<QWidget *>(QStringLiteral("openCloseButton"));
    ASSERT_TRUE(openClose);
    ASSERT_TRUE(theme.isToolbarOpen());
    ASSERT_TRUE(clickVisible(openClose));
    settleEvents();
    EXPECT_FALSE(theme.isToolbarOpen());
    EXPECT_FALSE(pin->isActive());
}

// Tab and Shift+Tab walk the window in reading order: the tool bar, the canvas, the holder list
// with the open row's settings (the picture's category, flip and ratio) and its Add Effect button,
// the canvas description and "Protected", and round again; Tab in the description moves on rather
// than typing into it.
TEST_F(HolderEditingRoadTest, TabAndShiftTabWalkTheSidePanelInReadingOrder)
{
    LMDocument *document = open(package);
    ASSERT_TRUE(document);
    LMThemeController &theme = *document->theme();
    clickRow(row(theme, 2));
    const auto *description = document->window()->findChild<platform::controls::TextView *>(QStringLiteral("descriptionView"));
    ASSERT_TRUE(description);
    const QString descriptionBefore = description->toPlainText();
    // The control that has the focus, named as the window names it (a field by its own name).
    const auto focused = [] {
        const QWidget *focus = QApplication::focusWidget();
        while (focus && focus->objectName().isEmpty())
            focus = focus->parentWidget();
        return focus ? focus->objectName() : QString();
    };
    // Once round the window from the canvas, where the selected holder has the keyboard.
    QWidget *start = QApplication::focusWidget();
    ASSERT_TRUE(start);
    QStringList forward;
    for (int step = 0; step < 80; ++step) {
        key(document, Qt::Key_Tab);
        forward.append(focused());
        if (QApplication::focusWidget() == start)
            break;
    }
    ASSERT_EQ(QApplication::focusWidget(), start) << "Tab does not come round: " << forward.join(QLatin1Char(' ')).toStdString();
    // The open row's settings in reading order, then the canvas description and "Protected"; the
    // tool bar and the holder list are on the round too.
    const QStringList settings{QStringLiteral("settingsTabs"), QStringLiteral("photoTypeButton"), QStringLiteral("flipButton"),
                               QStringLiteral("ratioButton"), QStringLiteral("addEffectButton")};
    const qsizetype first = forward.indexOf(settings.first());
    ASSERT_GE(first, 0) << forward.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(forward.mid(first, settings.size()), settings) << forward.join(QLatin1Char(' ')).toStdString();
    EXPECT_LT(first, forward.indexOf(QStringLiteral("descriptionView")));
    EXPECT_EQ(forward.indexOf(QStringLiteral("lockButton")), forward.indexOf(QStringLiteral("descriptionView")) + 1);
    for (const char *control : {"addImageButton", "placeholdersList"})
        EXPECT_TRUE(forward.contains(QLatin1String(control))) << control << ": " << forward.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(description->toPlainText(), descriptionBefore);

    // Shift+Tab goes the same round the other way.
    QStringList backward;
    for (qsizetype step = 0; step < forward.size(); ++step) {
        key(document, Qt::Key_Tab, Qt::ShiftModifier);
        backward.append(focused());
    }
    QStringList reversed(forward.rbegin() + 1, forward.rend());
    reversed.append(forward.last());
    EXPECT_EQ(backward, reversed) << backward.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(description->toPlainText(), descriptionBefore);
}

namespace {

// The document's window comes to the front and takes the keyboard, as a click on it does.
void bringForward(LMDocument *document)
{
    QWidget *window = document->window();
    window->raise();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    settleEvents(3);
}

// The Edit menu opened from the keyboard (Alt to the menu bar, right to Edit, down into it) and
// closed again by Escape, back to the window.
::testing::AssertionResult openAndCloseEditMenu(LMDocument *document)
{
    auto *window = qobject_cast<QMainWindow *>(document->window());
    auto *edit = window->menuBar()->findChild<QMenu *>(QStringLiteral("menuEdit"));
    QTest::keyClick(window, Qt::Key_Alt);
    settleEvents(1);
    QWidget *bar = window->menuBar();
    QTest::keyClick(bar, Qt::Key_Right);
    QTest::keyClick(bar, Qt::Key_Down);
    if (!testsupport::spinEventLoopUntil([edit] { return edit->isVisible(); }))
        return ::testing::AssertionFailure() << "the Edit menu did not open";
    QTest::keyClick(edit, Qt::Key_Escape);
    if (!testsupport::spinEventLoopUntil([edit] { return !edit->isVisible(); }))
        return ::testing::AssertionFailure() << "the Edit menu did not close";
    QTest::keyClick(bar, Qt::Key_Escape);
    settleEvents(2);
    // As the window system gives the window back its keyboard when a menu closes.
    QApplication::setActiveWindow(window);
    return ::testing::AssertionSuccess();
}

}  // namespace

// A photo holder pasted round three documents again and again, as a person does it with the
// keyboard: Ctrl+V in one window, its Edit menu opened and closed by keys, another document
// brought forward, Ctrl+V there. Run under the sanitizers, the road shows any use of a window,
// holder or clipboard object that has gone.
TEST_F(HolderEditingRoadTest, AHolderPastedRoundThreeDocumentsWithTheEditMenuBetweenEveryPaste)
{
    LMDocument *first = open(package);
    ASSERT_TRUE(first);
    LMPlaceholderView *photo = addPhotoHolder(first);
    ASSERT_TRUE(photo);
    ASSERT_EQ(first->theme()->selectedHolder(), photo);
    key(first, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(LMThemeController::clipboardHoldsPlaceholder());
    LMDocument *second = openTemplate(QStringLiteral("Postcard"));
    LMDocument *third = openTemplate(QStringLiteral("Night Gallery"));
    ASSERT_TRUE(second && third);
    const std::vector<LMDocument *> documents{first, second, third};
    std::vector<std::size_t> counts;
    for (LMDocument *document : documents)
        counts.push_back(document->theme()->holders().size());

    constexpr int rounds = 6;
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t index = 0; index < documents.size(); ++index) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", document " << index);
            LMDocument *document = documents[index];
            LMThemeController &theme = *document->theme();
            bringForward(document);
            key(document, Qt::Key_V, Qt::ControlModifier);
            ASSERT_EQ(theme.holders().size(), ++counts[index]);
            auto *pasted = dynamic_cast<LMPlaceholderView *>(theme.holders().back().get());
            ASSERT_TRUE(pasted);
            EXPECT_EQ(theme.selectedHolder(), pasted);
            EXPECT_EQ(pasted->parentWidget(), theme.canvasView());
            ASSERT_TRUE(openAndCloseEditMenu(document));
        }
    }
    // Each pasted holder shows the photo, as the copied one does.
    for (LMDocument *document : documents) {
        auto *last = dynamic_cast<LMPlaceholderView *>(document->theme()->holders().back().get());
        ASSERT_TRUE(testsupport::spinEventLoopUntil([last] { return !last->renderer().isBusy(); }));
        EXPECT_EQ(last->imageExtent().size(), photo->imageExtent().size());
    }

    // The document the holder was copied from closed by Ctrl+W: the others still take it, from
    // its description and its copied photo.
    bringForward(first);
    key(first, Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return controller->documents().size() == 2; }));
    for (std::size_t index = 1; index < documents.size(); ++index) {
        bringForward(documents[index]);
        key(documents[index], Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(openAndCloseEditMenu(documents[index]));
        EXPECT_EQ(documents[index]->theme()->holders().size(), counts[index] + 1);
    }
}

// The copy folder lives in the temporary folder, which the program's own quitting clean-up or a
// sweep of old temporary files may empty and remove while the program runs: a later copy makes it
// again and keeps the photo's own bytes instead of a picture re-encoded from its pixels.
TEST_F(HolderEditingRoadTest, APhotoCopiedAfterTheCopyFolderWasRemovedKeepsItsBytes)
{
    LMDocument *document = open(package);
    ASSERT_TRUE(document);
    LMPlaceholderView *holder = addPhotoHolder(document);
    ASSERT_TRUE(holder);
    ASSERT_TRUE(QDir(LMThemeController::copyFolder()).removeRecursively());
    key(document, Qt::Key_C, Qt::ControlModifier);
    QFile copied(LMThemeController::copyFolder() + QLatin1Char('/') + holder->imageName());
    QFile original(cameraPhoto());
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly)) << "nothing copied";
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), original.readAll());
}

// A template's default text holder, kept outside the holder list, takes its picture's name when
// the theme is saved, from the names the holders in the list leave free; a pasted photo may
// carry that name. Saved, the package still holds the pasted photo.
TEST_F(HolderEditingRoadTest, APhotoPastedBesideATemplatesTextHolderIsSavedWithTheDocument)
{
    LMDocument *first = open(package);
    ASSERT_TRUE(first);
    ASSERT_TRUE(addPhotoHolder(first));
    key(first, Qt::Key_C, Qt::ControlModifier);
    LMDocument *second = openTemplate(QStringLiteral("Night Gallery"));
    ASSERT_TRUE(second);
    key(second, Qt::Key_V, Qt::ControlModifier);
    auto *pasted = dynamic_cast<LMPlaceholderView *>(second->theme()->holders().back().get());
    ASSERT_TRUE(pasted);
    const QString name = pasted->saveDictionary().value(QStringLiteral("image.name")).toString();
    ASSERT_FALSE(name.isEmpty());

    const QString saved = folder.filePath(QStringLiteral("Second.Quorvanta"));
    {
        const auto answer = typeIntoNextPanel(saved);
        choose(second, QStringLiteral("menuFile"), QStringLiteral("actionSave"));
        ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return answer->answered; })) << "no save panel";
    }
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return QFileInfo::exists(saved + QStringLiteral("/Description.plist")); }));
    const auto bytes = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    EXPECT_EQ(bytes(saved + QLatin1Char('/') + name), bytes(cameraPhoto()));
}

// Saved by File › Save, the package names only pictures it holds: the canvas of a blank
// template, which shows no photo, names none and takes no user image number; a photo dropped
// onto the canvas is written with the package and is the canvas's again when it is reopened.
TEST_F(HolderEditingRoadTest, ASavedPackageNamesOnlyPicturesItHoldsAndTheCanvasPhotoComesBack)
{
    LMDocument *document = openTemplate(QStringLiteral("Blank - Widescreen"));
    ASSERT_TRUE(document);
    ASSERT_TRUE(addPhotoHolder(document));
    const QString saved = folder.filePath(QStringLiteral("Named.Quorvanta"));
    {
        const auto answer = typeIntoNextPanel(saved);
        choose(document, QStringLiteral("menuFile"), QStringLiteral("actionSave"));
        ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return answer->answered; })) << "no save panel";
    }
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&] {
        return QFileInfo::exists(saved + QStringLiteral("/Description.plist")) && !document->isDocumentEdited();
    }));
    // The user images the description names and the package lacks, one after the other.
    const auto namedButMissing = [&saved] {
        const QVariantMap description = readPackageDescription(saved);
        QVariantList holders = description.value(QStringLiteral("Placeholders")).toList();
        holders.append(description.value(QStringLiteral("CanvasSetting")));
        for (const QString &key : {QStringLiteral("DefaultImageholder"), QStringLiteral("DefaultTextholder")})
            holders.append(description.value(key));
        QStringList missing;
        for (const QVariant &holder : std::as_const(holders)) {
            const QString name = holder.toMap().value(QStringLiteral("image.name")).toString();
            if (name.startsWith(QStringLiteral("QRX-I#")) && !QFileInfo::exists(saved + QLatin1Char('/') + name))
                missing.append(name);
        }
        return missing.join(QLatin1Char(' ')).toStdString();
    };
    EXPECT_EQ(namedButMissing(), "");
    EXPECT_FALSE(readPackageDescription(saved).value(QStringLiteral("CanvasSetting")).toMap().contains(QStringLiteral("image.name")));
    // The one photo took the first number; the next is 2.
    EXPECT_EQ(readPackageDescription(saved).value(QStringLiteral("MaxImageNumber")).toInt(), 2);

    // A photo dropped onto the canvas where no holder stands, saved again by File › Save.
    LMCanvasView *canvas = document->theme()->canvasView();
    QPoint free;
    for (int y = 10; y < canvas->height() && free.isNull(); y += 10)
        for (int x = 10; x < canvas->width() && free.isNull(); x += 10)
            if (canvas->hitTestInCanvas(QPointF(x, y)) == canvas)
                free = {x, y};
    ASSERT_FALSE(free.isNull());
    const QString background = folder.filePath(QStringLiteral("beach.jpg"));
    QImage beach(90, 50, QImage::Format_RGB32);
    beach.fill(Qt::darkCyan);
    ASSERT_TRUE(beach.save(background));
    ASSERT_TRUE(dropFile(canvas, free, background));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([canvas] { return canvas->imageExtent().size() == QSizeF(90, 50); }));
    const QString canvasName = canvas->imageName();
    EXPECT_TRUE(canvasName.startsWith(QStringLiteral("QRX-I#"))) << canvasName.toStdString();
    // The drop's undo step closes with the event: then the window counts the change.
    ASSERT_TRUE(testsupport::spinEventLoopUntil([document] { return document->isDocumentEdited(); }));
    choose(document, QStringLiteral("menuFile"), QStringLiteral("actionSave"));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([document] { return !document->isDocumentEdited(); }));
    EXPECT_EQ(namedButMissing(), "");
    EXPECT_EQ(readPackageDescription(saved).value(QStringLiteral("CanvasSetting")).toMap().value(QStringLiteral("image.name")).toString(),
              canvasName);
    EXPECT_TRUE(QFileInfo::exists(saved + QLatin1Char('/') + canvasName));

    // Closed by File › Close and opened again by File › Open…: the canvas shows the photo.
    // Not by choose(): the closed document is gone once the menu has done its work.
    chooseFromMenu(windowOf(document), QStringLiteral("menuFile"), item(document, QStringLiteral("actionClose")));
    document = nullptr;
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return controller->documents().empty(); }));
    settleEvents();
    LMDocument *reopened = open(saved);
    ASSERT_TRUE(reopened);
    LMCanvasView *shown = reopened->theme()->canvasView();
    EXPECT_EQ(shown->imageName(), canvasName);
    ASSERT_TRUE(shown->image());
    EXPECT_EQ(shown->image()->pixelSize(), QSizeF(90, 50));
}
