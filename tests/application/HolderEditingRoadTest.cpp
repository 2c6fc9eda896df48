// Editing holders in the document window as the person does it: the row's remove and drag
// buttons, the Edit and Insert menus with their keys, the holder's "Edit" button and its turn
// ring. Every step is a mouse or key event on the real window's widgets.
#include "DocumentControllerFixture.h"
#include "MenuChoice.h"

#include "application/LMCanvasView.h"
#include "application/LMDocument.h"
#include "application/LMDocumentController.h"
#include "application/LMListEntry.h"
#include "application/LMPlaceholderView.h"
#include "application/LMTextholderView.h"
#include "application/LMTextureRenderer.h"
#include "application/LMThemeController.h"

#include "library/browsers/VXListView.h"
#include "library/browsers/VXRowView.h"
#include "library/controls/VXDragButton.h"
#include "library/controls/VXRotationView.h"
#include "platform/animation/Layer.h"
#include "platform/controls/Button.h"
#include "platform/foundation/EventLoopSpinning.h"
#include "support/TestData.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>

#include <numbers>

using namespace applicationtest;

namespace {

QVariantMap placedHolder(double x)
{
    return {{QStringLiteral("image.name"), QStringLiteral("NoImage")},
            {QStringLiteral("location.x"), x},
            {QStringLiteral("location.y"), 0.5},
            {QStringLiteral("size.width"), 0.25},
            {QStringLiteral("size.height"), 0.4}};
}

class HolderEditingRoadTest : public DocumentControllerFixture {
protected:
    void SetUp() override
    {
        LMPlaceholderView::registerWithFactory();
        LMTextholderView::registerWithFactory();
        DocumentControllerFixture::SetUp();
        package = writePackage(folder.filePath(QStringLiteral("Three.Quorvanta")),
                               QVariantMap{{QStringLiteral("CanvasSetting"), QVariantMap{{QStringLiteral("aspectRatio"), 1.5}}},
                                           {QStringLiteral("ThemeProtected"), false},
                                           {QStringLiteral("Placeholders"),
                                            QVariantList{placedHolder(0.25), placedHolder(0.5), placedHolder(0.75)}}});
    }
    void TearDown() override
    {
        DocumentControllerFixture::TearDown();
        LMPlaceholderFactory::setImageHolderMaker({});
        LMPlaceholderFactory::setTextHolderMaker({});
    }

    // A new document of the template, its window shown and active.
    LMDocument *open(const QString &templatePath)
    {
        controller->setSelectedTemplateURL(templatePath);
        platform::appkit::DocumentError error;
        auto *document = dynamic_cast<LMDocument *>(controller->openUntitledDocumentAndDisplay(true, &error).get());
        EXPECT_TRUE(document);
        if (!document)
            return nullptr;
        show(document);
        return document;
    }
    static void show(LMDocument *document)
    {
        QWidget *window = document->window();
        window->resize(1100, 720);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        settleEvents();
    }
    static QMainWindow *windowOf(LMDocument *document) { return qobject_cast<QMainWindow *>(document->window()); }
    // The item chosen from its menu; the window is active again afterwards, as the window
    // system makes it when a menu closes (the offscreen platform leaves the closed menu active).
    static void choose(LMDocument *document, const QString &menu, const QString &name)
    {
        chooseFromMenu(windowOf(document), menu, item(document, name));
        settleEvents();
        QApplication::setActiveWindow(document->window());
        settleEvents(3);
    }
    static QAction *item(LMDocument *document, const QString &name)
    {
        return windowOf(document)->menuBar()->findChild<QAction *>(name);
    }
    // A key as the person types it into the window.
    static void key(LMDocument *document, int keyCode, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *window = document->window();
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == window ? focus : window, Qt::Key(keyCode), modifiers);
        settleEvents(3);
    }
    static LMPlaceholderView *placed(LMThemeController &theme, std::size_t index)
    {
        return dynamic_cast<LMPlaceholderView *>(theme.holders().at(index).get());
    }
    static std::vector<LMHolder *> order(LMThemeController &theme)
    {
        std::vector<LMHolder *> holders;
        for (const auto &holder : theme.holders())
            holders.push_back(holder.get());
        return holders;
    }
    // The holders standing on the canvas, back to front.
    static std::vector<LMHolder *> canvasOrder(LMThemeController &theme)
    {
        std::vector<std::pair<int, LMHolder *>> shown;
        for (LMPlaceholderView *holder : theme.canvasView()->findChildren<LMPlaceholderView *>(Qt::FindDirectChildrenOnly))
            shown.emplace_back(theme.canvasView()->indexAmongPlaceholders(holder), holder);
        std::sort(shown.begin(), shown.end());
        std::vector<LMHolder *> holders;
        for (const auto &[index, holder] : shown)
            holders.push_back(holder);
        return holders;
    }
    static LMListEntry *row(LMThemeController &theme, qsizetype index)
    {
        return dynamic_cast<LMListEntry *>(theme.placeholderList()->entryAtIndex(index));
    }
    // A click on the row's header, left of its buttons: the row opens.
    static void clickRow(LMListEntry *entry)
    {
        QWidget *header = entry->rowView();
        QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(60, header->height() / 2));
        settleEvents();
    }
    // The point of the canvas over the holder's centre, where the canvas takes the pointer.
    static QPoint overHolder(LMPlaceholderView *holder, QPoint offset = {})
    {
        return holder->mapTo(holder->canvas(), holder->rect().center() + offset);
    }
    // A click of its own, past the double-click interval.
    static void click(QWidget *canvas, QPoint point)
    {
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(canvas, Qt::LeftButton, {}, point);
        settleEvents(3);
    }
    static void dragOnCanvas(QWidget *canvas, const std::vector<QPoint> &path)
    {
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mousePress(canvas, Qt::LeftButton, {}, path.front());
        for (const QPoint &point : path) {
            QMouseEvent moved(QEvent::MouseMove, point, canvas->mapToGlobal(point), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(canvas, &moved);
            QCoreApplication::processEvents();
        }
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, path.back());
        settleEvents(3);
    }
    // A point of a control in the active holder's container, where the canvas shows it.
    static QPoint onControl(LMPlaceholderView *holder, QWidget *control, QPointF local)
    {
        auto *container = holder->containerView();
        const QPointF inContainer = control->mapTo(container, local);
        return container->layer().convertPointTo(inContainer, holder->imageLayer()->superlayer()).toPoint();
    }
    // A new image holder from the Insert menu with a photo dropped onto it, as from the file
    // manager, its texture rendered; none when a step failed.
    LMPlaceholderView *addPhotoHolder(LMDocument *document)
    {
        LMThemeController &theme = *document->theme();
        choose(document, QStringLiteral("menuInsert"), QStringLiteral("actionAddImage"));
        auto *holder = dynamic_cast<LMPlaceholderView *>(theme.holders().back().get());
        const QString photo = folder.filePath(QStringLiteral("camera.jpg"));
        if (!QFileInfo::exists(photo) && !QFile::copy(testsupport::testDataPath(QStringLiteral("turned6.jpg")), photo))
            return nullptr;
        if (!holder || !dropFile(theme.canvasView(), overHolder(holder), photo)
            || !testsupport::spinEventLoopUntil([holder] { return !holder->renderer().isBusy(); }))
            return nullptr;
        settleEvents();
        return holder;
    }

    QString package;
};

}  // namespace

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
    QWidget *remove = entry->rowView()->removeButton();
    ASSERT_TRUE(remove && remove->isVisible());
    QTest::mouseClick(remove, Qt::LeftButton, {}, remove->rect().center());
    settleEvents();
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
    ASSERT_TRUE(handle && handle->isVisible());
    const QPoint start = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    const int distance = theme.placeholderList()->height();
    for (int step = 1; step <= 12; ++step) {
        const QPoint point = start - QPoint(0, distance * step / 12);
        QMouseEvent moved(QEvent::MouseMove, point, handle->mapToGlobal(point), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &moved);
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(handle, Qt::LeftButton, {}, start - QPoint(0, distance));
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
        theme.selectPlaceholder(selected);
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

    // The menu's Copy of the photo, pasted into another document by its menu.
    theme.selectPlaceholder(photo);
    choose(document, QStringLiteral("menuEdit"), QStringLiteral("actionCopy"));
    LMDocument *other = open(LMThemeController::blankWidescreenTemplate());
    ASSERT_TRUE(other && other != document);
    LMThemeController &otherTheme = *other->theme();
    const std::size_t otherCount = otherTheme.holders().size();
    choose(other, QStringLiteral("menuEdit"), QStringLiteral("actionPaste"));
    ASSERT_EQ(otherTheme.holders().size(), otherCount + 1);
    auto *arrived = dynamic_cast<LMPlaceholderView *>(otherTheme.holders().back().get());
    ASSERT_TRUE(arrived);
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
    // No holder selected: nothing to copy, cut, duplicate or delete; the keys do nothing.
    theme.selectPlaceholder(nullptr);
    for (const QString &name : {QStringLiteral("actionCopy"), QStringLiteral("actionCut"), QStringLiteral("actionDuplicate"),
                                QStringLiteral("actionDelete")})
        EXPECT_FALSE(document->validateMenuItem(item(document, name))) << name.toStdString();
    key(document, Qt::Key_Delete);
    EXPECT_EQ(theme.holders().size(), 3U);
    // Closed menus keep their items enabled, so that the keys reach the validation.
    EXPECT_TRUE(item(document, QStringLiteral("actionDelete"))->isEnabled());
    EXPECT_EQ(item(document, QStringLiteral("actionDelete"))->shortcuts().size(), 2);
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
    EXPECT_EQ(object->imageType(), 2);
    EXPECT_EQ(theme.selectedHolder(), object);
    // The catalogue serves the new object, on its "Objects" category.
    EXPECT_EQ(LMBasicImageholderView::imageCatalogDelegate(), object);
    EXPECT_EQ(LMBasicImageholderView::imageCatalogShownCategory(), 1);
}

TEST_F(HolderEditingRoadTest, TheHoldersEditButtonLetsThePictureBeMovedAndTheCropIsSavedAndReopened)
{
    LMDocument *document = open(package);
    ASSERT_TRUE(document);
    LMThemeController &theme = *document->theme();
    LMPlaceholderView *holder = addPhotoHolder(document);
    ASSERT_TRUE(holder);
    LMCanvasView *canvas = theme.canvasView();
    // The new holder is the selected one, active with its handles.
    ASSERT_TRUE(holder->isActive());
    ASSERT_FALSE(holder->contentEditing());

    // The "Edit" button in the middle of the holder switches content editing on.
    auto *button = holder->containerView()->findChild<platform::controls::Button *>(QStringLiteral("contentEditingButton"));
    ASSERT_TRUE(button);
    click(canvas, onControl(holder, button, QRectF(button->rect()).center()));
    EXPECT_TRUE(holder->contentEditing());
    EXPECT_EQ(button->intState(), 1);
    EXPECT_FALSE(holder->holderRotationView()->isVisible());

    // A drag inside the picture's ring, below the button, moves the picture, not the holder.
    const QPointF position = holder->position();
    const QPointF picture = holder->imagePosition();
    const QPoint inside = onControl(holder, button, QPointF(button->width() / 2.0, button->height() + 12));
    dragOnCanvas(canvas, {inside, inside + QPoint(8, 0), inside + QPoint(16, 4), inside + QPoint(24, 6)});
    EXPECT_EQ(holder->position(), position);
    EXPECT_NE(holder->imagePosition(), picture);
    const QPointF moved = holder->imagePosition();
    const double scale = holder->imageScale();

    // Saved and opened again: the picture sits where it was put.
    const std::shared_ptr<LMDocument> reopened = savedAndReopened(document, QStringLiteral("Cropped.Quorvanta"));
    ASSERT_TRUE(reopened);
    auto *again = dynamic_cast<LMPlaceholderView *>(reopened->theme()->holders().back().get());
    ASSERT_TRUE(again);
    EXPECT_NEAR(again->imagePosition().x(), moved.x(), 1e-6);
    EXPECT_NEAR(again->imagePosition().y(), moved.y(), 1e-6);
    EXPECT_NEAR(again->imageScale(), scale, 1e-6);

    // The button again ends content editing: a drag there moves the holder once more.
    click(canvas, onControl(holder, button, QRectF(button->rect()).center()));
    EXPECT_FALSE(holder->contentEditing());
}

TEST_F(HolderEditingRoadTest, AfterTurningWithTheRingTheFirstCtrlZUndoesTheTurnAndNoRingStaysWhenDeselected)
{
    LMDocument *document = open(package);
    ASSERT_TRUE(document);
    LMThemeController &theme = *document->theme();
    LMCanvasView *canvas = theme.canvasView();
    LMPlaceholderView *holder = placed(theme, 1);
    click(canvas, overHolder(holder, QPoint(-holder->width() / 3, 0)));
    ASSERT_TRUE(holder->isActive());
    VXRotationView *ring = holder->holderRotationView();
    ASSERT_TRUE(ring);

    const double radius = ring->radius() - 4;
    const QPointF centre(ring->width() / 2.0, ring->height() / 2.0);
    const auto onRing = [&](double degrees) {
        const double r = degrees / 180 * std::numbers::pi;
        return onControl(holder, ring, centre + QPointF(radius * std::cos(r), -radius * std::sin(r)));
    };
    std::vector<QPoint> path;
    for (const double step : {30, 35, 40, 45, 50})
        path.push_back(onRing(step));
    dragOnCanvas(canvas, path);
    const double turned = holder->rotationZ();
    ASSERT_GT(turned, 5.0);

    key(document, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(holder->rotationZ(), 0.0);

    // A click on the empty canvas clears the selection: the holder's ring leaves the canvas.
    click(canvas, QPoint(10, 10));
    EXPECT_FALSE(holder->isActive());
    const auto shows = [](const std::shared_ptr<platform::animation::Layer> &layer) {
        for (const platform::animation::Layer *up = layer.get(); up; up = up->superlayer())
            if (up->isHidden())
                return false;
        return layer->superlayer() != nullptr;
    };
    EXPECT_FALSE(shows(ring->layerPointer()));
    EXPECT_FALSE(shows(holder->containerView()->layerPointer()));
}
