// Editing holders on the document window's canvas as the person does it: the holder's "Edit"
// button, and the picture's ring and a pinch in content editing; a text holder's handles and its
// panel; the holder's turn ring. Every step is a mouse or key event on the real window's widgets.
#include "HolderEditingRoadFixture.h"

#include "library/controls/VXResizeView.h"
#include "library/panels/VXTextPanel.h"
#include "platform/animation/Layer.h"
#include "platform/controls/TableView.h"

#include <QClipboard>
#include <QNativeGestureEvent>

#include <algorithm>

using namespace applicationtest;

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
    platform::controls::Button *button = editButton(holder);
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

// The holder's model keeps the final picture the holder and the canvas show, which a document's
// preview is drawn from: the picture on screen, and after the picture is moved inside the holder
// by the keys, the moved one.
TEST_F(HolderEditingRoadTest, TheModelsKeepTheFinalPicturesShownAndAMovedPictureReplacesItsHoldersOwn)
{
    LMDocument *document = nullptr;
    LMPlaceholderView *holder = openWithPhotoHolder(document);
    ASSERT_TRUE(holder);
    LMCanvasView *canvas = document->theme()->canvasView();
    const QSizeF preview(canvas->width(), canvas->height());
    const auto shownFinal = [](LMBasicImageholderView *view) {
        return testsupport::spinEventLoopUntil([view] { return view->showsFinalPicture() && !view->renderer().isBusy(); });
    };
    ASSERT_TRUE(shownFinal(holder) && shownFinal(canvas));
    for (LMBasicImageholderView *view : {static_cast<LMBasicImageholderView *>(holder), static_cast<LMBasicImageholderView *>(canvas)}) {
        const LMImageholderModel::ShownPicture *kept = view->model()->shownPictureForCanvas(preview);
        ASSERT_TRUE(kept) << "the final picture shown is not kept";
        EXPECT_EQ(kept->picture.cacheKey(), view->texture().cacheKey());
    }
    const qint64 before = holder->texture().cacheKey();

    // Return puts the new holder into content editing, where Shift and an arrow move its picture.
    key(document, Qt::Key_Return);
    ASSERT_TRUE(holder->contentEditing());
    const QPointF picture = holder->imagePosition();
    key(document, Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_NE(holder->imagePosition(), picture);
    ASSERT_TRUE(shownFinal(holder));
    const LMImageholderModel::ShownPicture *kept = holder->model()->shownPictureForCanvas(preview);
    ASSERT_TRUE(kept) << "the moved picture is not kept";
    EXPECT_NE(kept->picture.cacheKey(), before);
    EXPECT_EQ(kept->picture.cacheKey(), holder->texture().cacheKey());
}

// In content editing the picture's own ring zooms the picture when dragged out from one of its
// four arrows, and a pinch on the holder zooms it too; the holder keeps its size and each zoom is
// one undo step.
TEST_F(HolderEditingRoadTest, InContentEditingThePicturesRingAndAPinchZoomThePicture)
{
    LMDocument *document = open(package);
    ASSERT_TRUE(document);
    LMPlaceholderView *holder = addPhotoHolder(document);
    ASSERT_TRUE(holder);
    LMCanvasView *canvas = document->theme()->canvasView();
    click(canvas, onControl(holder, editButton(holder), QRectF(editButton(holder)->rect()).center()));
    ASSERT_TRUE(holder->contentEditing());
    VXRotationView *ring = holder->imageRotationView();
    ASSERT_TRUE(ring && ring->isVisibleTo(ring->parentWidget()));
    const QSizeF size = holder->size();
    const double scale = holder->imageScale();

    // The arrow on the right of the ring, pulled outwards by a fifth of the ring's radius.
    const double radius = ring->radius();
    const QPointF centre(ring->width() / 2.0, ring->height() / 2.0);
    std::vector<QPoint> path;
    for (const double stretch : {1.0, 1.05, 1.1, 1.15, 1.2})
        path.push_back(onControl(holder, ring, centre + QPointF(radius * stretch, 0)));
    dragOnCanvas(canvas, path);
    const double zoomed = holder->imageScale();
    EXPECT_GT(zoomed, scale * 1.1);
    EXPECT_EQ(holder->size(), size);
    key(document, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(holder->imageScale(), scale);

    // A pinch over the holder, as a touchpad sends it to the view under the fingers.
    const QPointF under = QPointF(holder->width() / 4.0, holder->height() / 2.0);
    const auto pinch = [&](Qt::NativeGestureType type, double value) {
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, under, under, holder->mapToGlobal(under),
                                  value, {}, 1);
        QApplication::sendEvent(holder, &event);
        QCoreApplication::processEvents();
    };
    pinch(Qt::BeginNativeGesture, 0);
    pinch(Qt::ZoomNativeGesture, 0.1);
    pinch(Qt::ZoomNativeGesture, 0.1);
    pinch(Qt::EndNativeGesture, 0);
    settleEvents(3);
    EXPECT_GT(holder->imageScale(), scale * 1.1);
    EXPECT_EQ(holder->size(), size);
    key(document, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(holder->imageScale(), scale);
}

// A new text holder is edited in the shared text panel below it; a drag of its right handle makes
// the panel transparent until the drag ends, the panel staying where it was, and widens the box.
TEST_F(HolderEditingRoadTest, DraggingATextHoldersHandleHidesItsPanelUntilTheDragEnds)
{
    LMDocument *document = open(package);
    ASSERT_TRUE(document);
    LMThemeController &theme = *document->theme();
    choose(document, QStringLiteral("menuInsert"), QStringLiteral("actionAddText"));
    auto *text = dynamic_cast<LMTextholderView *>(theme.holders().back().get());
    ASSERT_TRUE(text && text->isActive());
    VXTextPanel &panel = VXTextPanel::sharedTextPanel();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&panel] { return panel.isVisible(); }));
    const QPointF anchor = panel.focusPointBelow();
    VXResizeView *frame = text->resizeView();
    ASSERT_TRUE(frame);
    LMCanvasView *canvas = theme.canvasView();
    const QPoint side = onControl(text, frame, QPointF(frame->width() - 3, frame->height() / 2.0));
    const double width = text->size().width();
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const int steps = 3;
    ASSERT_TRUE(dragVisible(canvas, side, side + QPoint(30, 0), steps, {}, [&panel](int step) {
        if (step < steps)
            return;
        EXPECT_TRUE(panel.isHidden()) << "the panel stays opaque during the drag";
        EXPECT_TRUE(panel.isVisible());
    }));
    settleEvents(3);
    EXPECT_GT(text->size().width(), width) << "the handle did not take the drag";
    EXPECT_FALSE(panel.isHidden());
    EXPECT_EQ(panel.focusPointBelow(), text->textPanelAnchor());
    EXPECT_NE(anchor, QPointF());
}

// The background selected by a click lets go of its ring once a text holder is selected; the text
// holder's row names the font and the alignment chosen in its panel at once.
TEST_F(HolderEditingRoadTest, ATextHoldersRowFollowsItsPanelAndTheBackgroundLetsGoOfItsRing)
{
    LMDocument *document = open(package);
    ASSERT_TRUE(document);
    LMThemeController &theme = *document->theme();
    LMCanvasView *canvas = theme.canvasView();
    // A click on the background above the holders selects it.
    click(canvas, QPoint(canvas->width() / 2, canvas->height() / 10));
    ASSERT_TRUE(canvas->isActive());
    platform::appkit::View *ring = canvas->editingContainer();
    ASSERT_TRUE(ring && !ring->layer().isHidden());

    choose(document, QStringLiteral("menuInsert"), QStringLiteral("actionAddText"));
    auto *text = dynamic_cast<LMTextholderView *>(theme.selectedHolder());
    ASSERT_TRUE(text && text->isActive());
    EXPECT_FALSE(canvas->isActive());
    EXPECT_TRUE(ring->layer().isHidden()) << "the background's ring stays";

    VXTextPanel &panel = VXTextPanel::sharedTextPanel();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&panel] { return panel.isVisible(); }));
    VXRowView *header = row(theme, theme.indexForPlaceholder(text))->rowView();
    ASSERT_TRUE(header);
    // The panel's settings opened, the text centred by its button: the row says so.
    if (!panel.showsFontList()) {
        ASSERT_TRUE(clickVisible(panel.openButton()));
        settleEvents();
    }
    ASSERT_TRUE(clickVisible(panel.alignmentButton(VXTextPanelDelegate::centerAlignment)));
    settleEvents();
    ASSERT_EQ(text->textPanelAlignment(), VXTextPanelDelegate::centerAlignment);
    EXPECT_EQ(header->subtitle(), text->settingsSubtitle());
    EXPECT_TRUE(header->subtitle().endsWith(LMTextholderView::alignmentWord(VXTextPanelDelegate::centerAlignment)))
        << header->subtitle().toStdString();
    // Another font from the panel's list: the row names it.
    platform::controls::TableView *fonts = panel.fontTable();
    ASSERT_TRUE(fonts && fonts->numberOfRows() > 1);
    const QString before = header->subtitle();
    const int other = fonts->selectedRow() == 0 ? 1 : 0;
    // The shared list may stand scrolled to a font chosen before: the row is scrolled into sight.
    const QPoint onOther = fonts->rectOfRow(other).center().toPoint();
    ASSERT_TRUE(wheelIntoSight(fonts, onOther));
    ASSERT_TRUE(clickVisible(fonts, onOther));
    settleEvents();
    ASSERT_NE(header->subtitle(), before) << "the row keeps the old font's name";
    EXPECT_EQ(header->subtitle(), text->settingsSubtitle());
}

// Four thousand characters pasted into a new text holder's panel: the holder keeps its centre and
// goes on in lines no wider than the canvas, its letters still letters, and the panel stays inside
// the document window.
TEST_F(HolderEditingRoadTest, ALongTextPastedGoesOnInLinesWithTheHolderInItsPlaceAndThePanelInTheWindow)
{
    LMDocument *document = open(package);
    ASSERT_TRUE(document);
    LMThemeController &theme = *document->theme();
    choose(document, QStringLiteral("menuInsert"), QStringLiteral("actionAddText"));
    auto *text = dynamic_cast<LMTextholderView *>(theme.selectedHolder());
    ASSERT_TRUE(text && text->isActive() && text->autoAdjust());
    VXTextPanel &panel = VXTextPanel::sharedTextPanel();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&panel] { return panel.isVisible(); }));
    const QPointF centre = text->position();
    const QString before = text->textPanelString();

    QString words;
    while (words.size() < 4000)
        words += QStringLiteral("Lorem ipsum dolor sit amet, consectetur adipiscing elit. ");
    words.truncate(4000);
    QGuiApplication::clipboard()->setText(words);
    QWidget *field = panel.inputField();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    settleEvents(3);
    ASSERT_EQ(text->textPanelString(), words);

    EXPECT_NEAR(text->position().x(), centre.x(), 1e-9) << "the holder moved sideways";
    EXPECT_NEAR(text->position().y(), centre.y(), 1e-9) << "the holder moved up or down";
    EXPECT_LE(text->size().width(), 1.0);
    EXPECT_LE(text->size().height(), 1.0);
    // The letters fill the box in lines: ink stands in most of the drawn text's rows.
    text->waitForRender();
    const QImage drawn = text->textBitmap(text->imageArea().size());
    ASSERT_FALSE(drawn.isNull());
    int inkedRows = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
        inkedRows += std::any_of(line, line + drawn.width(), [](QRgb pixel) { return qAlpha(pixel) > 0; }) ? 1 : 0;
    }
    EXPECT_GT(inkedRows, drawn.height() / 2) << "the text is a hairline of " << inkedRows << " rows";

    // The panel, grown with the text, stays inside the document window.
    const QRect inWindow(document->window()->mapToGlobal(QPoint(0, 0)), document->window()->size());
    QWidget *panelWindow = panel.panelWindow();
    const QRect panelFrame(panelWindow->mapToGlobal(QPoint(0, 0)), panelWindow->size());
    EXPECT_TRUE(inWindow.contains(panelFrame)) << "the panel stands out of the window";
    // So does it with its font list open below the text, once it has moved there. The button is
    // clicked once the panel, growing with the text, shows it.
    if (!panel.showsFontList()) {
        ASSERT_TRUE(testsupport::spinEventLoopUntil([&panel] { return bool(isClickable(panel.openButton())); }))
            << isClickable(panel.openButton());
        ASSERT_TRUE(clickVisible(panel.openButton()));
    }
    ASSERT_TRUE(panel.showsFontList());
    const auto panelInWindow = [&] {
        return inWindow.contains(QRect(panelWindow->mapToGlobal(QPoint(0, 0)), panelWindow->size()));
    };
    EXPECT_TRUE(testsupport::spinEventLoopUntil(panelInWindow)) << "the font list stands out of the window";

    // Ctrl+Z where the person typed, back in the panel's text, takes the paste back: the text, and
    // the holder where it stood.
    ASSERT_TRUE(clickVisible(field));
    ASSERT_EQ(QApplication::focusWidget(), field);
    pressWhereFocused(Qt::Key_Z, Qt::ControlModifier);
    settleEvents(3);
    EXPECT_EQ(text->textPanelString(), before);
    EXPECT_NEAR(text->position().x(), centre.x(), 1e-9) << "the holder did not go back sideways";
    EXPECT_NEAR(text->position().y(), centre.y(), 1e-9) << "the holder did not go back up or down";
}

TEST_F(HolderEditingRoadTest, AfterTurningWithTheRingTheFirstCtrlZUndoesTheTurnAndNoRingStaysWhenDeselected)
{
    LMDocument *document = open(package);
    ASSERT_TRUE(document);
    LMThemeController &theme = *document->theme();
    LMCanvasView *canvas = theme.canvasView();
    LMPlaceholderView *holder = placed(theme, 1);
    const double turned = turnWithItsRing(theme, holder, {30, 35, 40, 45, 50});
    ASSERT_GT(turned, 5.0);
    VXRotationView *ring = holder->holderRotationView();
    ASSERT_TRUE(ring);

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

// A duplicate is made of the holder as it stands now, not as it was opened: turned with its ring,
// its copy by Ctrl+D is turned as far.
TEST_F(HolderEditingRoadTest, ADuplicateOfAHolderTurnedWithTheRingIsTurnedAsFar)
{
    LMDocument *document = open(package);
    ASSERT_TRUE(document);
    LMThemeController &theme = *document->theme();
    LMPlaceholderView *holder = placed(theme, 1);
    const double turned = turnWithItsRing(theme, holder, {30, 40, 50, 60});
    ASSERT_GT(turned, 5.0);

    key(document, Qt::Key_D, Qt::ControlModifier);
    auto *copy = dynamic_cast<LMPlaceholderView *>(theme.selectedHolder());
    ASSERT_TRUE(copy && copy != holder);
    EXPECT_DOUBLE_EQ(copy->rotationZ(), turned);
    EXPECT_EQ(copy->size(), holder->size());
}
