/*
 * Checks three small widgets: an image view that fills its image's shape with a tint, a container
 * that can keep clicks from its subviews, and a text field whose natural height follows its width
 * when it wraps. Each test sets up its own widget and compares behaviour before and after one
 * property changes.
 */
#include "Tessarine/controls/VXClickBlockingView.h"
#include "Tessarine/controls/VXGrowingTextField.h"
#include "Tessarine/controls/VXTintImageView.h"

#include "platform/controls/Button.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace Tessarine;

TEST(VXTintImageViewTest, FillsTheImageShapeWithTheTint)
{
    VXTintImageView view;
    view.resize(20, 10);
    EXPECT_EQ(view.intrinsicContentSize(), QSizeF(0, 0)) << "no image, no size at all";
    QImage nothing(view.size(), QImage::Format_ARGB32_Premultiplied);
    nothing.fill(Qt::white);
    // DrawChildren without DrawWindowBackground leaves unpainted pixels alone, so white here means
    // that the view drew nothing.
    view.render(&nothing, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(nothing.pixelColor(10, 5), QColor(Qt::white));

    QImage opaque(4, 4, QImage::Format_ARGB32_Premultiplied);
    opaque.fill(Qt::black);
    view.setImage(opaque);
    view.setTintColor(Qt::green);
    EXPECT_EQ(view.intrinsicContentSize(), QSizeF(4, 4));
    QImage filled(view.size(), QImage::Format_ARGB32_Premultiplied);
    filled.fill(Qt::white);
    view.render(&filled, QPoint(), QRegion(), QWidget::DrawChildren);
    // The 4 x 4 image is stretched over the whole 20 x 10 view, so opposite corners and the middle
    // must all be green, with nothing left of the image's own black.
    for (const QPoint corner : {QPoint(0, 0), QPoint(19, 9), QPoint(10, 5)})
        EXPECT_EQ(filled.pixelColor(corner), QColor(Qt::green)) << corner.x();
}

TEST(VXClickBlockingViewTest, BlockedSubviewsLeaveTheClickToTheView)
{
    VXClickBlockingView view;
    view.resize(100, 60);
    auto *button = new platform::controls::Button(QStringLiteral("Inside"), &view);
    button->setGeometry(10, 10, 80, 30);
    int clicks = 0;
    QObject::connect(button, &platform::controls::Button::clicked, [&] { ++clicks; });
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(40, 15));
    EXPECT_EQ(clicks, 1);
    view.setBlockSubViews(true);
    EXPECT_EQ(view.hitTest(QPointF(50, 25)), &view);
    // The button sits at (10, 10), so (50, 25) in the view is the same spot as (40, 15) in the
    // button, where the other clicks land.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(50, 25));
    EXPECT_EQ(clicks, 1) << "the button inside is blocked";
    view.setBlockSubViews(false);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(40, 15));
    EXPECT_EQ(clicks, 2);
}

TEST(VXGrowingTextFieldTest, WrappingFieldGrowsAsItNarrows)
{
    VXGrowingTextField field;
    field.setStringValue(QStringLiteral("A rather long line of text that must wrap when the field is narrow"));
    field.resize(400, 22);
    field.setWraps(false);
    // Without wrapping the width plays no part, and the result must equal that of the base class.
    EXPECT_EQ(field.intrinsicContentSize(), field.TextField::intrinsicContentSize());
    field.setWraps(true);
    const double wide = field.intrinsicContentSize().height();
    field.resize(80, 22);
    EXPECT_GT(field.intrinsicContentSize().height(), wide);
}
