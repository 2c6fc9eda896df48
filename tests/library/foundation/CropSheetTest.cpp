#include "library/browsers/VXImageView.h"
#include "library/panels/VXCropController.h"
#include "library/panels/VXCropView.h"

#include "platform/controls/TextView.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTextDocument>
#include <QWidget>

#include <cmath>

namespace {

void expectRect(const QRectF &actual, const QRectF &expected, const char *what)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << what;
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9) << what;
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9) << what;
}

// A crop view of 300 x 300 in a shown window; y of the positions below grows downwards, as
// the pointer's does.
class CropView : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(300, 300);
        view = new VXCropView(&window);
        view->setGeometry(0, 0, 300, 300);
        window.show();
    }
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        QTest::mouseMove(view, (from + to) / 2);
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    }

    QWidget window;
    VXCropView *view = nullptr;
};

TEST_F(CropView, WideImageGivesCentredAreaAndSquareCropInTheMiddle)
{
    view->setActiveAreaRatio(400.0 / 200.0);
    expectRect(view->activeArea(), QRectF(0, 75, 300, 150), "active area");
    expectRect(view->cropRect(), QRectF(0.25, 0, 0.5, 1), "fitted crop");
    expectRect(view->cropRectInView(), QRectF(75, 75, 150, 150), "crop in points");
}

TEST_F(CropView, FrameBeforeAnyImageUsesTheBoundsRatio)
{
    view->setGeometry(0, 0, 200, 100);
    EXPECT_DOUBLE_EQ(view->activeAreaRatio(), 2.0);
    expectRect(view->activeArea(), QRectF(0, 0, 200, 100), "whole bounds");
    const QRectF crop = view->cropRect();
    EXPECT_TRUE(std::isfinite(crop.x()) && std::isfinite(crop.width()));
    expectRect(crop, QRectF(0.25, 0, 0.5, 1), "square in the middle");
}

TEST_F(CropView, UnusableRatiosAreIgnored)
{
    view->setActiveAreaRatio(2);
    for (double ratio : {0.0, -1.0, std::nan(""), HUGE_VAL}) {
        view->setCropRatio(ratio);
        view->setActiveAreaRatio(ratio);
        EXPECT_DOUBLE_EQ(view->cropRatio(), 1.0) << ratio;
        EXPECT_DOUBLE_EQ(view->activeAreaRatio(), 2.0) << ratio;
        expectRect(view->cropRect(), QRectF(0.25, 0, 0.5, 1), "unchanged");
    }
}

TEST_F(CropView, CropTooBigForAnAxisStartsAtZeroAndOverhangs)
{
    view->setActiveAreaRatio(0.5);
    expectRect(view->cropRect(), QRectF(0, 0, 2, 1), "twice the area's width, from 0");
}

TEST_F(CropView, WideCropRatioKeepsTheWidth)
{
    view->setActiveAreaRatio(1);
    view->setCropRatio(4);
    expectRect(view->cropRect(), QRectF(0, 0.375, 1, 0.25), "a band across the middle");
}

TEST_F(CropView, DraggingStopsAtTheImageEdges)
{
    view->setActiveAreaRatio(2);  // crop at x 75...225 of 300
    drag(QPoint(150, 150), QPoint(290, 150));
    EXPECT_FALSE(view->cropRect().isEmpty());
    expectRect(view->cropRect(), QRectF(0.5, 0, 0.5, 1), "held at the right edge");
    drag(QPoint(10, 150), QPoint(-500, 150));
    expectRect(view->cropRect(), QRectF(0, 0, 0.5, 1), "held at the left edge");
}

TEST_F(CropView, DragsMoveByTheRelativeDistance)
{
    view->setActiveAreaRatio(1);
    view->setCropRatio(2);  // 300 x 150 points, centred
    drag(QPoint(150, 150), QPoint(150, 120));
    expectRect(view->cropRect(), QRectF(0, 0.35, 1, 0.5), "moved up by 30 of 300 points");
}

TEST_F(CropView, PressOutsideTheImageStartsNoDrag)
{
    view->setActiveAreaRatio(2);  // image at y 75...225
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(150, 20));
    EXPECT_FALSE(view->isDragging());
    QTest::mouseMove(view, QPoint(250, 150));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(250, 150));
    expectRect(view->cropRect(), QRectF(0.25, 0, 0.5, 1), "not moved");
}

TEST(CropController, LoadsItsWindowAndPassesValuesOnOnlyOnceLoaded)
{
    VXCropController controller;
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    controller.setImage(image);
    controller.setCropRatio(3);
    EXPECT_FALSE(controller.setDescriptionFile(testsupport::testDataPath(QStringLiteral("CropSheet/Description.html"))));
    ASSERT_FALSE(controller.isLoaded());

    ASSERT_NE(controller.window(), nullptr);
    ASSERT_NE(controller.cropView(), nullptr);
    ASSERT_NE(controller.imageView(), nullptr);
    ASSERT_NE(controller.descriptionView(), nullptr);
    EXPECT_EQ(controller.cropView()->geometry(), controller.imageView()->geometry()) << "laid exactly over";
    EXPECT_TRUE(controller.image().isNull());
    EXPECT_DOUBLE_EQ(controller.cropRatio(), 1.0);

    controller.setImage(image);
    controller.setCropRatio(0.5);
    EXPECT_EQ(controller.image().size(), image.size());
    EXPECT_DOUBLE_EQ(controller.cropView()->activeAreaRatio(), 2.0);
    EXPECT_DOUBLE_EQ(controller.cropRatio(), 0.5);

    ASSERT_TRUE(controller.setDescriptionFile(testsupport::testDataPath(QStringLiteral("CropSheet/Description.html"))));
    QTextDocument *text = controller.descriptionView()->document();
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("Choose the part")));
    EXPECT_TRUE(text->toHtml().contains(QStringLiteral("frame.png")));
    EXPECT_FALSE(controller.setDescriptionFile(testsupport::testDataPath(QStringLiteral("CropSheet/Missing.html"))));

    controller.setCropRect(QRectF(0.1, 0.2, 0.3, 0.4));
    controller.setFlexibleSize(true);
    EXPECT_EQ(controller.cropRect(), QRectF(0.1, 0.2, 0.3, 0.4));
    EXPECT_TRUE(controller.flexibleSize());
}

}  // namespace
