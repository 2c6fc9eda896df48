#include "platform/controls/PageController.h"
#include "platform/controls/ViewController.h"

#include <gtest/gtest.h>

#include <QStackedLayout>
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
    controller.setArrangedObjects({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    auto *layout = qobject_cast<QStackedLayout *>(container.layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->currentWidget()->objectName(), QStringLiteral("one"));

    controller.navigateForward();
    controller.navigateForward();
    controller.navigateForward();  // past the last page: stays
    EXPECT_EQ(controller.selectedIndex(), 2);
    EXPECT_EQ(layout->currentWidget()->objectName(), QStringLiteral("three"));
    controller.navigateBack();
    controller.setSelectedIndex(-4);
    EXPECT_EQ(controller.selectedIndex(), 0);
    EXPECT_EQ(layout->currentWidget()->objectName(), QStringLiteral("one"));
    // Each page's controller is asked for once.
    EXPECT_EQ(pages.asked, (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
    EXPECT_EQ(layout->count(), 3);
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
