#include "support/VisibleClick.h"

#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

// The tests' click helper refuses the clicks a person could not make.
TEST(VisibleClickTest, RefusesHiddenClippedAndCoveredControlsAndClicksAShownOne)
{
    QWidget window;
    window.resize(200, 100);
    auto *box = new QWidget(&window);
    box->setGeometry(0, 0, 100, 40);
    auto *shown = new QPushButton(QStringLiteral("Shown"), box);
    shown->setGeometry(0, 0, 60, 30);
    auto *clipped = new QPushButton(QStringLiteral("Clipped"), box);
    clipped->setGeometry(80, 0, 60, 30);   // its right part lies beyond the box's edge
    auto *hidden = new QPushButton(QStringLiteral("Hidden"), &window);
    hidden->setGeometry(0, 50, 60, 30);
    hidden->hide();
    auto *under = new QPushButton(QStringLiteral("Under"), &window);
    under->setGeometry(120, 50, 60, 30);
    auto *cover = new QWidget(&window);
    cover->setGeometry(110, 45, 80, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    int clicks = 0;
    QObject::connect(shown, &QPushButton::clicked, [&] { ++clicks; });
    QObject::connect(clipped, &QPushButton::clicked, [&] { ++clicks; });
    QObject::connect(under, &QPushButton::clicked, [&] { ++clicks; });

    EXPECT_TRUE(clickVisible(shown));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(isWhollyVisible(shown));

    // The clipped button's left part is shown and takes a click; its middle is not.
    EXPECT_TRUE(clickVisible(clipped, QPoint(5, 15)));
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(clickVisible(clipped, QPoint(50, 15)));
    EXPECT_FALSE(isWhollyVisible(clipped));
    EXPECT_FALSE(clickVisible(hidden));
    EXPECT_FALSE(clickVisible(under));
    EXPECT_EQ(clicks, 2);

    // A cover that lets mouse events through does not hide what lies under it.
    cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    EXPECT_TRUE(clickVisible(under));
    EXPECT_EQ(clicks, 3);
}

TEST(VisibleClickTest, RefusesWhatAScrollAreaHasScrolledOutOfSight)
{
    QScrollArea area;
    area.resize(120, 80);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    QPushButton *first = nullptr;
    QPushButton *last = nullptr;
    for (int index = 0; index < 20; ++index) {
        auto *button = new QPushButton(QStringLiteral("Row %1").arg(index));
        layout->addWidget(button);
        (index == 0 ? first : last) = button;
    }
    area.setWidget(content);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    EXPECT_TRUE(isClickable(first));
    EXPECT_FALSE(isClickable(last));
    area.ensureWidgetVisible(last);
    EXPECT_TRUE(isClickable(last));
    EXPECT_FALSE(isClickable(first));
}

// A menu is a window of its own: its items take clicks wherever it opens, also beyond the small
// button it belongs to.
TEST(VisibleClickTest, AMenuIsNotClippedByTheButtonItBelongsTo)
{
    QWidget window;
    window.resize(200, 100);
    auto *button = new QPushButton(QStringLiteral("Sizes"), &window);
    button->setGeometry(10, 10, 60, 24);
    window.show();
    auto *menu = new QMenu(button);
    QAction *large = menu->addAction(QStringLiteral("A rather large size"));
    menu->popup(button->mapToGlobal(QPoint(0, 24)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    int chosen = 0;
    QObject::connect(large, &QAction::triggered, [&] { ++chosen; });
    const QPoint onLarge = menu->actionGeometry(large).center();
    ASSERT_GT(onLarge.x(), button->width()) << "the point lies beyond the button";
    EXPECT_TRUE(clickVisible(menu, onLarge));
    EXPECT_EQ(chosen, 1);
}
