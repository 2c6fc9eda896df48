#include "platform/controls/PageController.h"
#include "platform/controls/ViewController.h"

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

using platform::controls::PageController;
using platform::controls::ViewController;

namespace {

// Pages named by their objects, each a view controller made on first request.
class CountingPages : public PageController::Delegate {
public:
    QString pageIdentifier(PageController *, const QVariant &object) override { return object.toString(); }
    ViewController *pageViewController(PageController *, const QString &identifier) override
    {
        asked << identifier;
        auto *controller = new ViewController(&owner);
        auto *page = new QWidget;
        page->setObjectName(identifier);
        controller->setView(page);
        return controller;
    }

    QObject owner;
    QStringList asked;
};

}  // namespace

TEST(PageControllerTest, StepsThroughItsPagesShowingOneAtATime)
{
    CountingPages pages;
    QWidget container;
    PageController controller;
    controller.setDelegate(&pages);
    controller.setView(&container);
    container.resize(300, 200);
    controller.setArrangedObjects({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    const auto shown = [&container] {
        QStringList names;
        for (QWidget *page : container.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!page->isHidden())
                names << page->objectName();
        }
        return names;
    };
    EXPECT_EQ(shown(), QStringList{QStringLiteral("one")});
    EXPECT_EQ(container.findChild<QWidget *>(QStringLiteral("one"))->geometry(), QRect(0, 0, 300, 200));

    controller.navigateForward();
    controller.navigateForward();
    controller.navigateForward();  // past the last page: stays
    EXPECT_EQ(controller.selectedIndex(), 2);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("three")});
    controller.navigateBack();
    controller.setSelectedIndex(-4);
    EXPECT_EQ(controller.selectedIndex(), 0);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("one")});
    // Each page's controller is asked for once.
    EXPECT_EQ(pages.asked, (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
}

TEST(PageControllerTest, OnScreenTheNewPageSlidesInFromItsSide)
{
    platform::foundation::ManualClock clock(5);
    platform::foundation::Clock::setCurrent(&clock);
    CountingPages pages;
    QWidget container;
    container.resize(300, 200);
    container.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&container));
    PageController controller;
    controller.setDelegate(&pages);
    controller.setView(&container);
    controller.setArrangedObjects({QStringLiteral("one"), QStringLiteral("two")});
    QWidget *one = container.findChild<QWidget *>(QStringLiteral("one"));
    controller.navigateForward();
    QWidget *two = container.findChild<QWidget *>(QStringLiteral("two"));
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->x(), 300);
    for (int step = 0; step < 10; ++step) {
        clock.advance(0.05);
        QApplication::processEvents();
    }
    QApplication::processEvents();
    EXPECT_EQ(two->geometry(), QRect(0, 0, 300, 200));
    EXPECT_EQ(one->x(), -300);
    EXPECT_TRUE(one->isHidden());
    platform::foundation::Clock::setCurrent(nullptr);
}

TEST(PageControllerTest, WithoutPagesOrViewNothingIsShown)
{
    CountingPages pages;
    PageController controller;
    controller.setDelegate(&pages);
    controller.navigateForward();
    EXPECT_EQ(controller.selectedIndex(), 0);
    controller.setArrangedObjects({QStringLiteral("only")});
    EXPECT_NE(controller.selectedViewController(), nullptr);
    EXPECT_EQ(controller.selectedViewController()->view()->objectName(), QStringLiteral("only"));
}
