/*
 * Posts selection changes as notifications and checks how LMWindowController answers on a canvas
 * with two holders: which holder is active, which has the canvas's controls layer, and how opaque
 * the other one is. The fixture gives the controller a theme and a canvas, and select() posts with
 * that same theme as sender. Results are read from the controller, the views or grabbed pixels.
 * The auto-transparency default is shared by the whole process, so TearDown removes it.
 */
#include "CanvasFixtures.h"

#include "application/scene/LMShadowView.h"
#include "application/windows/LMWindowController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QTest>

using namespace canvastest;
using platform::foundation::NotificationCenter;
using platform::foundation::UserDefaults;

namespace {

class WindowControllerTest : public CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        first = addHolder({0.3, 0.5}, {0.2, 0.2}, 0);
        second = addHolder({0.7, 0.5}, {0.2, 0.2}, 1);
        controller.setTheme(&theme);
        controller.setCanvas(canvas);
        controller.awakeFromNib();
    }
    void TearDown() override
    {
        // Without this, a default set to true would carry over into the next test of the same
        // process.
        UserDefaults::standard().removeObject(LMWindowController::autoTransparencyKey);
        CanvasTest::TearDown();
    }
    void select(LMBasicImageholderView *view)
    {
        QVariantMap details;
        // A null view leaves the key out, so empty details stand for nothing selected. The view is
        // wrapped as a QObject pointer, the type a reader has to ask the variant for.
        if (view)
            details.insert(LMWindowController::selectedObjectKey, QVariant::fromValue<QObject *>(view));
        NotificationCenter::defaultCenter().post(LMWindowController::selectionChangedNotification, &theme, details);
    }

    LMWindowController controller;
    LMPlaceholderView *first = nullptr;
    LMPlaceholderView *second = nullptr;
};

}  // namespace

TEST_F(WindowControllerTest, TheSelectedHolderIsActiveAndHoldsTheCanvasControls)
{
    select(first);
    EXPECT_EQ(controller.selectedView(), first);
    EXPECT_TRUE(first->isActive());
    EXPECT_EQ(first->controlsLayer(), canvas->controlsLayer());
    EXPECT_EQ(canvas->selectedPlaceholder(), first);

    select(second);
    EXPECT_FALSE(first->isActive());
    EXPECT_EQ(first->controlsLayer(), nullptr);
    EXPECT_TRUE(second->isActive());
    EXPECT_EQ(canvas->selectedPlaceholder(), second);

    select(canvas);
    EXPECT_EQ(controller.selectedView(), canvas);
    EXPECT_FALSE(second->isActive());
    EXPECT_EQ(canvas->selectedPlaceholder(), nullptr);
}

TEST_F(WindowControllerTest, OtherHoldersDimOnlyWhileSomethingIsSelectedAndTheDefaultIsOn)
{
    UserDefaults::standard().setBool(true, LMWindowController::autoTransparencyKey);
    select(first);
    EXPECT_DOUBLE_EQ(first->opacity(), 1.0);
    EXPECT_DOUBLE_EQ(second->opacity(), LMWindowController::dimmedOpacity);

    select(nullptr);
    EXPECT_DOUBLE_EQ(first->opacity(), 1.0);
    EXPECT_DOUBLE_EQ(second->opacity(), 1.0);

    select(first);
    // The default is written before the post and the first holder stays selected, so full opacity
    // here comes from the default and not from a lost selection.
    UserDefaults::standard().setBool(false, LMWindowController::autoTransparencyKey);
    NotificationCenter::defaultCenter().post(LMWindowController::autoTransparencyChangedNotification, &theme,
                                             {{QStringLiteral("value"), false}});
    EXPECT_DOUBLE_EQ(second->opacity(), 1.0) << "the default turned off gives full opacity at once";
}

TEST_F(WindowControllerTest, ASingleClickOnTheBackdropSelectsNothingAndADoubleClickKeepsTheSelection)
{
    LMShadowView backdrop;
    backdrop.resize(200, 100);
    backdrop.setContext(&theme);
    backdrop.show();
    select(first);

    QTest::mousePress(&backdrop, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(&backdrop, Qt::LeftButton, {}, QPoint(20, 20), 5);
    QTest::mousePress(&backdrop, Qt::LeftButton, {}, QPoint(20, 20), 5);
    // Selecting between the second press and its release leaves that release as the one event that
    // could still clear the selection.
    select(second);
    QTest::mouseRelease(&backdrop, Qt::LeftButton, {}, QPoint(20, 20), 5);
    EXPECT_EQ(controller.selectedView(), second) << "the double click's second release";

    // The 1000 ms wait and the new place set this click apart from the double click before it.
    QTest::mouseClick(&backdrop, Qt::LeftButton, {}, QPoint(120, 60), 1000);
    EXPECT_EQ(controller.selectedView(), nullptr);
    EXPECT_FALSE(second->isActive());
}

TEST_F(WindowControllerTest, SelectingTheSelectedViewDoesNothing)
{
    select(first);
    // Taking the layer behind the controller's back shows whether a second selection redoes the
    // work (deactivating would itself tell the controller the selection ended).
    first->setControlsLayer(nullptr);
    select(first);
    EXPECT_TRUE(first->isActive());
    EXPECT_EQ(first->controlsLayer(), nullptr) << "the controls layer is not handed over again";
}

TEST_F(WindowControllerTest, ADimmedHolderLetsTheCanvasShowThroughItsPixels)
{
    const auto solid = [](QColor colour) {
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        image.fill(colour);
        return image;
    };
    showPicture(first, solid(Qt::red));
    showPicture(second, solid(Qt::blue));
    pump(1);
    const auto pixelAt = [this](QPointF position) {
        // Positions are fractions with y growing upwards, while pixel rows grow downwards. With
        // the canvas taken as 1000 × 800, {0.7, 0.5} is read at (700, 400) and {0.5, 0.9} at (500,
        // 80).
        return canvas->grab().toImage().pixelColor(QPointF(1000 * position.x(), 800 * (1 - position.y())).toPoint());
    };
    // The holders are 0.2 wide around 0.3 and 0.7, so x = 0.5 falls between them and shows the
    // bare canvas.
    const QColor under = pixelAt({0.5, 0.9});
    const QColor full = pixelAt(second->position());
    // With equal colours the blend checks below would pass at any opacity.
    ASSERT_NE(full, under);

    UserDefaults::standard().setBool(true, LMWindowController::autoTransparencyKey);
    select(first);
    pump(1);
    const QColor dimmed = pixelAt(second->position());
    const double opacity = LMWindowController::dimmedOpacity;
    // Each channel is a weighted mean of holder and canvas: at an opacity of 0.5, say, 255 over 55
    // would give 155. The tolerance of 3 levels leaves room for rounding.
    EXPECT_NEAR(dimmed.red(), opacity * full.red() + (1 - opacity) * under.red(), 3);
    EXPECT_NEAR(dimmed.green(), opacity * full.green() + (1 - opacity) * under.green(), 3);
    EXPECT_NEAR(dimmed.blue(), opacity * full.blue() + (1 - opacity) * under.blue(), 3);

    // Nothing selected, or the default off, and the holder is opaque again.
    select(nullptr);
    pump(1);
    EXPECT_EQ(pixelAt(second->position()), full);
    select(first);
    UserDefaults::standard().setBool(false, LMWindowController::autoTransparencyKey);
    NotificationCenter::defaultCenter().post(LMWindowController::autoTransparencyChangedNotification, &theme,
                                             {{LMWindowController::autoTransparencyKey, false}});
    pump(1);
    EXPECT_EQ(pixelAt(second->position()), full);
}
