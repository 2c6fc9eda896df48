#include "ViewEvents.h"

#include "Tessarine/views/VXImageButton.h"
#include "Tessarine/views/VXVisualGuideBoxController.h"
#include "Tessarine/views/VXVisualGuidesController.h"

#include "platform/animation/Animation.h"
#include "platform/animation/Layer.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/Popover.h"
#include "platform/controls/ScrollView.h"
#include "platform/controls/TextField.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace Tessarine;

namespace {

class VisualGuidesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { platform::controls::registerControlClasses(); }
    void SetUp() override
    {
        window.resize(400, 300);
        window.setCommandHandler(QStringLiteral("press:"), [this](QObject *) { ++pressed; });
        first = new VXImageButton(&window);
        first->setGeometry(10, 10, 40, 40);
        first->setTarget(&window);
        first->setAction(QStringLiteral("press:"));
        second = new platform::appkit::View(&window);
        second->setGeometry(10, 100, 80, 30);
        window.show();
    }
    static QString shownText(platform::controls::Popover *popover)
    {
        auto *box = static_cast<VXVisualGuideBoxController *>(popover->contentViewController());
        return box->messageLabel() ? box->messageLabel()->stringValue() : QString();
    }

    platform::appkit::View window;
    VXImageButton *first = nullptr;
    platform::appkit::View *second = nullptr;
    int pressed = 0;
};

TEST_F(VisualGuidesTest, TheGuideBoxInterfaceLoadsWithItsMessage)
{
    VXVisualGuideBoxController box;
    box.setMessage(QStringLiteral("Drop your photos here"));
    ASSERT_NE(box.view(), nullptr);
    ASSERT_NE(box.messageLabel(), nullptr);
    EXPECT_EQ(box.messageLabel()->stringValue(), QStringLiteral("Drop your photos here"));
    box.setMessage(QStringLiteral("Then save"));
    EXPECT_EQ(box.messageLabel()->stringValue(), QStringLiteral("Then save"));
}

TEST_F(VisualGuidesTest, EachGuideGetsAPulsingLayerAndAPopoverAndANewSetReplacesThem)
{
    VXVisualGuidesController controller;
    controller.showGuides({VXVisualGuide(first, QStringLiteral("One"), Qt::red),
                           VXVisualGuide(second, QStringLiteral("Two"), Qt::blue)});
    ASSERT_EQ(controller.layers().size(), 2u);
    EXPECT_EQ(controller.layers()[1]->superlayer(), &second->layer());
    EXPECT_EQ(controller.layers()[1]->frame(), QRectF(0, 0, 80, 30));
    const auto pulse = controller.layers()[0]->animation(QStringLiteral("backgroundColor"));
    ASSERT_TRUE(pulse);
    EXPECT_TRUE(pulse->autoreverses());
    EXPECT_DOUBLE_EQ(pulse->duration(), 2.0);
    const auto popovers = controller.popovers();
    ASSERT_EQ(popovers.size(), 2u);
    EXPECT_TRUE(popovers[0]->isShown());
    EXPECT_EQ(shownText(popovers[1]), QStringLiteral("Two"));

    const auto firstLayer = controller.layers()[0];
    controller.showGuide(VXVisualGuide(second, QStringLiteral("Again"), Qt::green));
    EXPECT_EQ(firstLayer->superlayer(), nullptr) << "the first set is gone";
    EXPECT_FALSE(popovers[0]->isShown());
    EXPECT_EQ(controller.layers().size(), 1u);
    EXPECT_EQ(shownText(controller.popovers()[0]), QStringLiteral("Again"));
}

TEST_F(VisualGuidesTest, TheNextLeftPressHidesTheGuidesAndStillReachesItsControl)
{
    VXVisualGuidesController controller;
    controller.showGuide(VXVisualGuide(second, QStringLiteral("Here"), Qt::red));
    ViewEvents::press(first, QPointF(5, 5));
    ViewEvents::release(first, QPointF(5, 5));
    EXPECT_EQ(pressed, 1) << "the press is not swallowed";
    EXPECT_TRUE(controller.layers().empty());
    EXPECT_TRUE(controller.popovers().empty());
    EXPECT_FALSE(controller.isWatchingPresses()) << "the monitor acts once";
    ASSERT_EQ(controller.guides().size(), 1u) << "the last guides are kept";
    EXPECT_EQ(controller.guides()[0].text(), QStringLiteral("Here"));

    controller.showGuides({});
    EXPECT_TRUE(controller.isWatchingPresses()) << "an empty set still waits for the press";
    ViewEvents::press(first, QPointF(5, 5));
    ViewEvents::release(first, QPointF(5, 5));
    EXPECT_EQ(pressed, 2);
    EXPECT_FALSE(controller.isWatchingPresses());
}

// A guide for a view scrolled out of sight in one of our scroll views scrolls it into sight first,
// so that the pulse and the popover are where the person looks. A click on a button shows it.
TEST_F(VisualGuidesTest, AGuideScrollsItsViewIntoSightFirst)
{
    window.resize(800, 300);
    auto *scrollView = new platform::controls::ScrollView(&window);
    scrollView->setGeometry(150, 10, 200, 100);
    auto *document = new platform::appkit::View;
    document->resize(200, 600);
    scrollView->setDocumentView(document);
    auto *hidden = new platform::appkit::View(document);
    hidden->setGeometry(10, 500, 80, 30);
    scrollView->show();
    ASSERT_TRUE(platform::controls::ScrollView::visibleRect(hidden).isEmpty()) << "out of sight to begin with";

    VXVisualGuidesController controller;
    window.setCommandHandler(QStringLiteral("press:"), [&](QObject *) {
        controller.showGuide(VXVisualGuide(hidden, QStringLiteral("Down here"), Qt::red));
    });
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_EQ(controller.popovers().size(), 1u);
    EXPECT_EQ(platform::controls::ScrollView::visibleRect(hidden), QRectF(0, 0, 80, 30));
    EXPECT_TRUE(scrollView->documentVisibleRect().contains(QRectF(hidden->geometry())));
    // The popover opens to the right of the view where it now shows.
    QWidget *panel = controller.popovers()[0]->panel();
    ASSERT_TRUE(panel);
    const QPoint viewInWindow = hidden->mapTo(&window, QPoint());
    EXPECT_GE(panel->mapTo(&window, QPoint()).x(), viewInWindow.x() + hidden->width());

    // The next click hides the guide and still reaches its button.
    window.setCommandHandler(QStringLiteral("press:"), [this](QObject *) { ++pressed; });
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(controller.popovers().empty());
}

}  // namespace
