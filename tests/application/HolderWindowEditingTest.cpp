// Editing holders in the document window as a person does: the pointer on what the window shows,
// the menus chosen from the menu bar.

#include "MenuChoice.h"
#include "WoodTableFixture.h"

#include "application/scene/LMDropView.h"

#include "library/controls/VXRotationView.h"
#include "support/VisibleClick.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

using namespace applicationtest;

namespace {

class HolderWindowEditingTest : public WoodTableFixture {
protected:
    void SetUp() override
    {
        WoodTableFixture::SetUp();
        if (HasFatalFailure())
            return;
        holder = negative;
        // The window the person works in is the active one, so a first click selects rather
        // than only bringing the window forward.
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return window->isActiveWindow(); }));
        settleEvents(2);
    }

    LMPlaceholderView *holder = nullptr;
};

}  // namespace

// A holder dragged far past the canvas's edge, with snapping and without (Ctrl), stops with its
// centre on the canvas: the part left there takes it back by a drag.
TEST_F(HolderWindowEditingTest, AHolderDraggedFarOffTheCanvasKeepsAPartOnItToTakeItBackBy)
{
    LMCanvasView *canvas = theme->canvasView();
    const QSize size = canvas->size();
    struct Case {
        const char *what;
        QPoint by;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"right and down, snapping", QPoint(3 * size.width(), 3 * size.height()), {}},
        {"left and up, without snapping", QPoint(-3 * size.width(), -3 * size.height()), Qt::ControlModifier},
    };
    clickOnCanvas(holder);
    ASSERT_TRUE(holder->isActive());
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        // Pressed left of the ring in the middle, past the double-click interval after the last click.
        const QPoint from = holder->mapTo(canvas, holder->rect().center() - QPoint(holder->width() / 4, 0));
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        ASSERT_TRUE(dragVisible(canvas, from, from + each.by, 6, each.modifiers));
        settleEvents();
        const QPointF centre = holder->position();
        EXPECT_TRUE(centre.x() >= 0 && centre.x() <= 1 && centre.y() >= 0 && centre.y() <= 1)
            << "the holder's centre stopped at " << centre.x() << ", " << centre.y() << " of the canvas";
        // What is left of it on the canvas, dragged towards the middle, brings it back: pressed
        // half way from its middle (and its ring) to its corner that lies on the canvas.
        const QRect onCanvas = QRect(holder->mapTo(canvas, QPoint()), holder->rect().size()).intersected(canvas->rect());
        ASSERT_FALSE(onCanvas.isEmpty()) << "nothing of the holder is left on the canvas";
        const QPoint middle = holder->mapTo(canvas, holder->rect().center());
        const QPoint inwards(middle.x() < canvas->width() / 2 ? 1 : -1, middle.y() < canvas->height() / 2 ? 1 : -1);
        const QPoint grip = middle + QPoint(inwards.x() * holder->width() / 4, inwards.y() * holder->height() / 4);
        ASSERT_TRUE(onCanvas.contains(grip));
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        ASSERT_TRUE(dragVisible(canvas, grip, grip + (canvas->rect().center() - grip) / 2, 4, Qt::ControlModifier));
        settleEvents();
        EXPECT_LT(std::hypot(holder->position().x() - 0.5, holder->position().y() - 0.5),
                  std::hypot(centre.x() - 0.5, centre.y() - 0.5))
            << "the part left on the canvas does not take the holder back";
    }
}

TEST_F(HolderWindowEditingTest, WithEditPictureInHolderADragAnywhereButTheCornersMovesThePicture)
{
    clickOnCanvas(holder);
    ASSERT_TRUE(holder->isActive());
    chooseFromMenu(window, QStringLiteral("menuInsert"), menuItem(QStringLiteral("actionContentEditing")));
    settleEvents();
    ASSERT_TRUE(holder->contentEditing());
    const QPoint centre = holder->rect().center();

    // Beyond the picture's small ring, on the way to the holder's edge: the picture moves inside
    // the holder, which stays.
    const double beyondSmallRing = holder->imageRotationView()->radius() + 12;
    ASSERT_LT(beyondSmallRing, holder->holderRotationView()->radius() - 3);
    const QPoint halfWay = centre + QPoint(-int(beyondSmallRing / std::sqrt(2.0)), int(beyondSmallRing / std::sqrt(2.0)));
    QPointF position = holder->position();
    const QPointF picture = holder->imagePosition();
    ASSERT_TRUE(dragVisible(holder, halfWay, halfWay + QPoint(20, 0)));
    settleEvents();
    EXPECT_EQ(holder->position(), position) << "the holder moved";
    EXPECT_GT(holder->imagePosition().x(), picture.x()) << "the picture stayed";

    // In a corner, outside the ring that spans the holder, the holder moves.
    const double corner = holder->holderRotationView()->radius() + 8;
    const QPoint inCorner = centre + QPoint(int(corner / std::sqrt(2.0)), int(corner / std::sqrt(2.0)));
    const QPointF moved = holder->imagePosition();
    ASSERT_TRUE(dragVisible(holder, inCorner, inCorner + QPoint(20, 0)));
    settleEvents();
    EXPECT_GT(holder->position().x(), position.x()) << "the holder stayed";
    EXPECT_EQ(holder->imagePosition(), moved);
}

// A holder as Insert > Image adds it, at half the canvas's size: with Edit Picture in Holder a
// press 60 pixels from its middle, beyond the ring the holder's controls are drawn with, takes
// the picture, not the holder.
TEST_F(HolderWindowEditingTest, WithEditPictureInHolderAPressSixtyPixelsFromTheMiddleOfANewHolderMovesThePicture)
{
    const std::size_t before = theme->holders().size();
    chooseFromMenu(window, QStringLiteral("menuInsert"), menuItem(QStringLiteral("actionAddImage")));
    settleEvents();
    ASSERT_EQ(theme->holders().size(), before + 1);
    auto *added = dynamic_cast<LMPlaceholderView *>(theme->holders().back().get());
    ASSERT_TRUE(added);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return everyPictureShown(); }));
    ASSERT_TRUE(added->isActive());
    ASSERT_GT(std::min(added->imageArea().width(), added->imageArea().height()), 200);
    chooseFromMenu(window, QStringLiteral("menuInsert"), menuItem(QStringLiteral("actionContentEditing")));
    settleEvents();
    ASSERT_TRUE(added->contentEditing());

    const QPoint away = added->rect().center() - QPoint(60, 0);
    const QPointF position = added->position();
    const QPointF picture = added->imagePosition();
    ASSERT_TRUE(dragVisible(added, away, away + QPoint(20, 0)));
    settleEvents();
    EXPECT_EQ(added->position(), position) << "the holder moved";
    EXPECT_GT(added->imagePosition().x(), picture.x()) << "the picture stayed";
}

TEST_F(HolderWindowEditingTest, APastedHolderStepsAsideFromTheOneItWasCopiedFromAndFromEarlierPastes)
{
    clickOnCanvas(holder);
    ASSERT_EQ(theme->selectedHolder(), static_cast<LMHolder *>(holder));
    chooseFromMenu(window, QStringLiteral("menuEdit"), menuItem(QStringLiteral("actionCopy")));
    settleEvents();
    std::vector<QPointF> places{holder->position()};
    for (int paste = 0; paste < 2; ++paste) {
        const std::size_t before = theme->holders().size();
        chooseFromMenu(window, QStringLiteral("menuEdit"), menuItem(QStringLiteral("actionPaste")));
        settleEvents();
        ASSERT_EQ(theme->holders().size(), before + 1);
        const auto *pasted = dynamic_cast<const LMPlaceholderView *>(theme->holders().back().get());
        ASSERT_TRUE(pasted);
        // Right of and below the last one, by a few canvas pixels: seen, yet close.
        const QPointF step = pasted->position() - places.back();
        const QSize canvas = theme->canvasView()->size();
        EXPECT_NEAR(step.x() * canvas.width(), 10, 0.5) << "paste " << paste;
        EXPECT_NEAR(step.y() * canvas.height(), -10, 0.5) << "paste " << paste;
        places.push_back(pasted->position());
    }
}

TEST_F(HolderWindowEditingTest, AfterBringToFrontTheHoldersOpenRowStillShowsItsSettings)
{
    clickOnCanvas(holder);
    LMListEntry *row = rowOf(holder);
    ASSERT_TRUE(row && row->contentView());
    ASSERT_TRUE(testsupport::spinEventLoopUntil([row] { return row->contentView()->isVisible(); }));
    // The rows are made again for the new order, the holder's open again.
    chooseFromMenu(window, QStringLiteral("menuArrange"), menuItem(QStringLiteral("actionMoveToFront")));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] {
        LMListEntry *open = rowOf(holder);
        return open && open->state() == VXListEntryView::open
               && open->height() == qRound(holder->settingsHeight() + LMListEntry::settingsMargin);
    })) << "the holder's row does not open in the new order";
    settleEvents();
    EXPECT_EQ(theme->holders().back().get(), static_cast<LMHolder *>(holder));
    row = rowOf(holder);
    ASSERT_TRUE(row);
    EXPECT_EQ(theme->placeholderList()->selectedEntry(), row);
    // The row is as tall as the panel it holds, and the panel is there to be seen, not a gap.
    QWidget *panel = row->contentView();
    ASSERT_EQ(panel, holder->settingsView());
    EXPECT_TRUE(row->isAncestorOf(panel));
    EXPECT_TRUE(panel->isVisible()) << "the open row shows an empty gap";
    EXPECT_EQ(row->height(), qRound(holder->settingsHeight() + LMListEntry::settingsMargin));
}

namespace {

class NewWindowBadgeTest : public TemplateWindowFixture {
protected:
    void SetUp() override
    {
        TemplateWindowFixture::SetUp();
        openTemplate(QStringLiteral("Blank - Classical"), false);
    }
};

}  // namespace

TEST_F(NewWindowBadgeTest, TheBadgeOnTheCanvasCoversItsPictureAlsoAfterTheWindowGrewUnderThePointer)
{
    // The pointer rests on the empty canvas of a window that is still taking its size, as when
    // a new window opens under it: the badge comes while the canvas is small.
    LMCanvasView *canvas = theme->canvasView();
    LMDropView *badge = LMDropView::sharedDropView();
    window->resize(700, 500);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([canvas] { return canvas->imageArea().size() == QSizeF(canvas->size()); }));
    QTest::mouseMove(canvas, canvas->rect().center());
    ASSERT_TRUE(testsupport::spinEventLoopUntil([badge, canvas] { return badge->parentWidget() == canvas && badge->isVisible(); }));
    const QRect small = badge->geometry();

    window->resize(1300, 860);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([canvas, small] {
        return canvas->width() > small.width() && canvas->imageArea().size() == QSizeF(canvas->size());
    }));
    settleEvents();
    EXPECT_EQ(badge->parentWidget(), canvas);
    EXPECT_EQ(QRectF(badge->geometry()), canvas->imageArea()) << "the badge stays small in the corner";
}
