#include "Tessarine/views/VXAutoFullsizeView.h"
#include "Tessarine/views/ViewExtension.h"
#include "Tessarine/views/WindowExtension.h"
#include "ManualClockFixture.h"
#include "platform/animation/Layer.h"
#include "platform/appkit/View.h"
#include "platform/foundation/LogCapture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Tessarine;

namespace {

platform::appkit::View *colouredView(QWidget *parent, const QRect &frame, const QColor &colour)
{
    auto *view = new platform::appkit::View(parent);
    view->setGeometry(frame);
    view->layer().setBackgroundColor(colour);
    return view;
}

}  // namespace

TEST(ViewExtension, FindsADirectSubviewBeforeAGrandchild)
{
    QWidget parent;
    auto *first = new QWidget(&parent);
    auto *grandchild = new QLabel(QStringLiteral("deep"), first);
    auto *direct = new QLabel(QStringLiteral("near"), &parent);
    EXPECT_EQ(firstSubview<QLabel>(&parent), direct);
    EXPECT_EQ(firstSubview<QLabel>(&parent, [](const QLabel *label) { return label->text() == "deep"; }), grandchild);
    EXPECT_EQ(firstSubview<QLabel>(&parent, [](const QLabel *label) { return label->text() == "deep"; }, false), nullptr);
    // A view of the class that fails the test is still searched below.
    auto *inner = new QLabel(QStringLiteral("inner"), direct);
    EXPECT_EQ(firstSubview<QLabel>(direct, [](const QLabel *label) { return label->text() == "inner"; }), inner);
}

TEST(ViewExtension, MakesAViewTheLowestOfItsSiblings)
{
    QWidget parent;
    auto *a = new QWidget(&parent);
    auto *b = new QWidget(&parent);
    auto *c = new QWidget(&parent);
    const auto order = [&] { return parent.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly); };
    makeLayerLowest(a);
    EXPECT_EQ(order(), (QList<QWidget *>{a, b, c}));
    makeLayerLowest(c);
    EXPECT_EQ(order(), (QList<QWidget *>{c, a, b}));
    QWidget alone;
    makeLayerLowest(&alone);  // no superview: nothing happens

    // A view whose layer was placed among its superview's sublayers goes first there too.
    platform::appkit::View superview;
    auto *child = new platform::appkit::View(&superview);
    auto other = std::make_shared<platform::animation::Layer>();
    superview.layer().addSublayer(other);
    superview.layer().addSublayer(child->layerPointer());
    makeLayerLowest(child);
    EXPECT_EQ(superview.layer().sublayers().front().get(), &child->layer());
}

TEST(ViewExtension, RemovesAllSubviews)
{
    QWidget parent;
    QPointer<QWidget> a = new QWidget(&parent);
    QPointer<QWidget> b = new QLabel(&parent);
    removeAllSubviews(&parent);
    EXPECT_TRUE(parent.findChildren<QWidget *>().isEmpty());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(a.isNull() && b.isNull());
}

TEST(ViewExtension, DrawsAViewTreeIntoARectangleAndCapturesOnlyTheViewItself)
{
    platform::appkit::View parent;
    parent.resize(40, 40);
    parent.layer().setBackgroundColor(Qt::red);
    colouredView(&parent, {10, 10, 10, 10}, Qt::blue);
    auto *hidden = colouredView(&parent, {25, 25, 10, 10}, Qt::green);
    hidden->hide();

    QImage canvas(60, 60, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        drawHierarchy(&parent, &painter, {20, 20, 40, 40});
    }
    EXPECT_EQ(canvas.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(canvas.pixelColor(25, 25), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(35, 35), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(50, 50), QColor(Qt::red));  // the hidden view draws nothing

    platform::foundation::LogCapture log;
    drawHierarchy(&parent, nullptr, {0, 0, 40, 40});
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Cannot draw, no context set")));

    const QImage captured = captureImage(&parent).cgImage();
    ASSERT_EQ(captured.size(), QSize(40, 40));
    EXPECT_EQ(captured.pixelColor(15, 15), QColor(Qt::red));
}

TEST(ViewExtension, PointerInsideNeedsAWindow)
{
    QWidget loose;
    loose.resize(20, 20);
    EXPECT_FALSE(isMouseInside(&loose));
    QWidget window;
    window.resize(100, 100);
    auto *view = new QWidget(&window);
    view->setGeometry(10, 10, 30, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCursor::setPos(view->mapToGlobal(QPoint(15, 15)));
    if (QCursor::pos() != view->mapToGlobal(QPoint(15, 15)))
        GTEST_SKIP() << "this platform does not move the pointer";
    EXPECT_TRUE(isMouseInside(view));
    EXPECT_FALSE(isMouseInside(view, {0, 0, 10, 10}));
    QCursor::setPos(window.mapToGlobal(QPoint(90, 90)));
    EXPECT_FALSE(isMouseInside(view));
}

TEST(WindowExtension, PicturesShownAndUnshownWindowsAndFindsTheSheetWindow)
{
    platform::appkit::View window;
    window.resize(50, 30);
    window.layer().setBackgroundColor(Qt::yellow);
    colouredView(&window, {0, 0, 10, 10}, Qt::blue);
    EXPECT_TRUE(windowCGImage(&window, true).isNull());
    const auto drawn = windowImage(&window, true);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->size(), QSizeF(50, 30));
    EXPECT_EQ(drawn->cgImage().pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(drawn->cgImage().pixelColor(30, 20), QColor(Qt::yellow));

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (bool shadow : {true, false}) {
        const auto shown = windowImage(&window, shadow);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->size(), QSizeF(50, 30));
        EXPECT_EQ(shown->cgImage().pixelColor(30, 20), QColor(Qt::yellow));
    }

    QWidget loose;
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(windowForSheet(&loose), &window);
    auto *inside = new QWidget(&window);
    EXPECT_EQ(windowForSheet(inside), &window);
    QApplication::setActiveWindow(nullptr);
}

TEST(AutoFullsizeView, FollowsItsSuperviewsSize)
{
    QWidget superview;
    superview.resize(100, 80);
    superview.show();
    auto *view = new VXAutoFullsizeView;
    view->setParent(&superview);
    EXPECT_EQ(view->geometry(), QRect(0, 0, 100, 80));
    superview.resize(150, 60);
    EXPECT_EQ(view->geometry(), QRect(0, 0, 150, 60));
    QWidget other;
    other.resize(30, 20);
    other.show();
    view->setParent(&other);
    superview.resize(200, 200);
    EXPECT_EQ(view->geometry(), QRect(0, 0, 30, 20));
}

class SavedWindowPicture : public ManualClockFixture {
protected:
    void SetUp() override
    {
        ManualClockFixture::SetUp();
        window.resize(400, 300);
        window.layer().setBackgroundColor(Qt::white);
        // A strip 4 points high shows only the top of the 10-point view inside it.
        strip = new QWidget(&window);
        strip->setGeometry(20, 20, 200, 4);
        view = colouredView(strip, {0, 0, 60, 10}, Qt::darkGreen);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        path = folder.filePath(QStringLiteral("shot.jpg"));
    }
    void tick() { advance(0.3); }

    QTemporaryDir folder;
    QString path;
    platform::appkit::View window;
    QWidget *strip = nullptr;
    platform::appkit::View *view = nullptr;
};

TEST_F(SavedWindowPicture, WaitsUntilEnoughShowsThenSavesTheCropWithTheViewCircled)
{
    saveImageShowingInWindow(view, path, false);
    tick();
    tick();
    EXPECT_FALSE(QFile::exists(path));  // 4 of 10 points: not more than half
    strip->resize(200, 6);
    tick();
    ASSERT_TRUE(QFile::exists(path));
    const QImage saved(path);
    // The view at (20, 20, 60, 10) grown by 300 points, held inside the 400 x 300 window.
    EXPECT_EQ(saved.size(), QSize(380, 300));
    // The oval around the view grown by a sixth: its leftmost point is at (10, 25).
    const QColor oval = saved.pixelColor(10, 25);
    EXPECT_GT(oval.red(), 180);
    EXPECT_LT(oval.green(), 100);
    QFile::remove(path);
    tick();
    EXPECT_FALSE(QFile::exists(path));  // saved once, then the timer stopped
}

TEST_F(SavedWindowPicture, StopsWhenTheViewGoesAway)
{
    saveImageShowingInWindow(view, path, true);
    delete view;
    strip->resize(200, 20);
    tick();
    tick();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(SavedWindowPicture, CirclesTheToolTipWhenAsked)
{
    strip->resize(200, 20);
    view->setToolTip(QStringLiteral("Drop a photo here"));
    const auto withTip = imageShowingInWindow(view, true);
    const auto plain = imageShowingInWindow(view, false);
    ASSERT_TRUE(withTip && plain);
    EXPECT_NE(*withTip, *plain);
    // The tip's card begins 8 points above the view's lower edge (y 30), 18 points in from its
    // left edge (x 20): light over the dark view.
    EXPECT_GT(withTip->pixelColor(39, 21).lightness(), 150);
    EXPECT_LT(plain->pixelColor(39, 21).lightness(), 100);
}
