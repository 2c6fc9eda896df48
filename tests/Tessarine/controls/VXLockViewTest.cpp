/*
 * Checks a view that covers another, blurs it while locked and shows a padlock in its middle. Each
 * fixture test starts locked with unlocking not allowed, then sends mouse events to the lock view
 * and reads the lock state, the covered view's blur or the drawn padlock. A click on the padlock
 * unlocks only if that is allowed, and with a delegate set the decision passes to the delegate.
 * The last test takes the lock layer alone.
 */
#include "Tessarine/controls/VXLockLayer.h"
#include "Tessarine/controls/VXLockView.h"
#include "Tessarine/controls/VXLockViewDelegate.h"

#include "platform/animation/Layer.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace Tessarine;
using platform::appkit::View;

namespace {

// Counts the requests and leaves the view locked, so a test can tell asking the delegate from
// unlocking.
class CountingDelegate : public VXLockViewDelegate {
public:
    void unlock(VXLockView &) override { ++unlocks; }
    int unlocks = 0;
};

// A window with a content view covered by a locked lock view.
class VXLockViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window.resize(200, 150);
        m_content = new View(&m_window);
        m_content->setGeometry(0, 0, 200, 150);
        // Made after the content view, so it lies above it among the window's children. The window
        // owns both.
        m_lock = new VXLockView(&m_window);
        m_lock->setGeometry(0, 0, 200, 150);
        m_lock->setViewToLock(m_content);
        m_lock->setLocked(true);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }
    void clickAt(const QPoint &point)
    {
        QTest::mousePress(m_lock, Qt::LeftButton, {}, point);
        QTest::mouseRelease(m_lock, Qt::LeftButton, {}, point);
    }
    // The centre of the 200 by 150 lock view, where the padlock is drawn.
    const QPoint padlock{100, 75};

    View m_window;
    View *m_content = nullptr;
    VXLockView *m_lock = nullptr;
};

}  // namespace

// Unlocking needs both the permission and a release on the padlock, so each is tried without the
// other before the two together succeed and clear the blur.
TEST_F(VXLockViewTest, ClickOnThePadlockUnlocksOnlyWhenAllowed)
{
    EXPECT_DOUBLE_EQ(m_content->layer().blurRadius(), VXLockView::blurRadius);
    clickAt(padlock);
    EXPECT_TRUE(m_lock->isLocked()) << "unlocking is not allowed";

    m_lock->setAllowUnlocking(true);
    clickAt(QPoint(10, 10));
    EXPECT_TRUE(m_lock->isLocked()) << "a release beside the padlock does nothing";

    clickAt(padlock);
    EXPECT_FALSE(m_lock->isLocked());
    EXPECT_DOUBLE_EQ(m_content->layer().blurRadius(), 0);
    EXPECT_TRUE(m_lock->isVisible()) << "unlocked, it stays in place and draws nothing";
}

TEST_F(VXLockViewTest, DelegateDecidesAboutUnlocking)
{
    CountingDelegate delegate;
    m_lock->setDelegate(&delegate);
    m_lock->setAllowUnlocking(true);
    clickAt(padlock);
    EXPECT_EQ(delegate.unlocks, 1);
    EXPECT_TRUE(m_lock->isLocked());
    EXPECT_DOUBLE_EQ(m_content->layer().blurRadius(), VXLockView::blurRadius);
}

// The blur moves with the covered view: the old one loses it when another is set. Setting null
// clears it too, and releases the local view before it is destroyed.
TEST_F(VXLockViewTest, OnlyTheCoveredViewIsBlurred)
{
    View other(&m_window);
    m_lock->setViewToLock(&other);
    EXPECT_DOUBLE_EQ(other.layer().blurRadius(), VXLockView::blurRadius);
    EXPECT_DOUBLE_EQ(m_content->layer().blurRadius(), 0) << "the view given up is no longer shown locked";
    m_lock->setViewToLock(nullptr);
    EXPECT_DOUBLE_EQ(other.layer().blurRadius(), 0);
}

TEST_F(VXLockViewTest, PadlockColourAndShapeFollowTheRules)
{
    m_lock->setFixedLockColor(Qt::red);
    m_lock->setLockColor(Qt::blue);
    const QImage fixed = m_lock->grab().toImage();
    // Seven points below the centre, inside the padlock's body. The fixed colour, red, applies
    // while unlocking is not allowed, and the lock colour, blue, once it is.
    const QPoint body(100 * fixed.devicePixelRatio(), 82 * fixed.devicePixelRatio());
    EXPECT_EQ(fixed.pixelColor(body).red(), 255);
    m_lock->setAllowUnlocking(true);
    const QImage allowed = m_lock->grab().toImage();
    EXPECT_EQ(allowed.pixelColor(body).blue(), 255);
}

TEST_F(VXLockViewTest, HoveringThePadlockOpensItOnlyWhenUnlockingIsAllowed)
{
    m_window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    m_lock->setLockColor(Qt::blue);
    m_lock->setFixedLockColor(Qt::red);
    // The shackle's right leg, 8 points right of the centre just above the body (y down).
    const auto rightLegShown = [&] {
        const QImage picture = m_lock->grab().toImage();
        const QColor leg = picture.pixelColor(QPoint(108, 68) * picture.devicePixelRatio());
        return leg == QColor(Qt::blue) || leg == QColor(Qt::red);
    };
    QTest::mouseMove(m_lock, padlock);
    EXPECT_TRUE(m_lock->mouseOverLock());
    EXPECT_TRUE(rightLegShown()) << "a fixed lock stays closed";
    // The pointer has not moved since the last check, so the change of permission alone must
    // redraw the shackle as open.
    m_lock->setAllowUnlocking(true);
    EXPECT_FALSE(rightLegShown()) << "the shackle opens as a hint";
    QTest::mouseMove(m_lock, QPoint(10, 10));
    EXPECT_FALSE(m_lock->mouseOverLock());
    EXPECT_TRUE(rightLegShown());
}

// A new layer is locked and ignores a transform; after unlocking, the same call takes effect.
TEST(VXLockLayerTest, TransformHoldsWhileLocked)
{
    VXLockLayer layer;
    layer.setTransform(platform::animation::Transform3D::scale(2, 2));
    EXPECT_TRUE(layer.transform().isIdentity());
    layer.setLocked(false);
    layer.setTransform(platform::animation::Transform3D::scale(2, 2));
    EXPECT_DOUBLE_EQ(layer.transform().m11, 2);
}
