/*
 * Exercises a warning row, its coloured level indicator and the help lookup on real widgets,
 * without a user. A row is built around a shared warning, its view is requested, and then clicks,
 * hover or changes to the warning go in at one end while button states, labels and notifications
 * are checked at the other. The indicator tests send synthetic mouse events to a shown widget and
 * count what reaches a small receiver object. The notification center and the help book setting
 * are shared by the whole process, so tests that touch them put them back.
 */
#include "Tessarine/guidance/VXHelpBook.h"
#include "Tessarine/guidance/VXWarning.h"
#include "Tessarine/guidance/VXWarningIndicator.h"
#include "Tessarine/guidance/VXWarningViewController.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace Tessarine;

namespace {

// Receives the indicator's action.
class ActionReceiver : public QObject {
    Q_OBJECT
public:
    // Keeps counting for as long as the receiver lives, so several indicators wired to one
    // receiver add to the same total.
    int received = 0;
public slots:
    // The action text "closeWarning:" ends up here; the sender is ignored because only the number
    // of calls matters.
    void closeWarning(QObject *) { ++received; }
};

// Waits until the window is exposed, so that the mouse events sent afterwards reach a widget that
// is really on screen. The indicator is given the receiver's address, so callers declare the
// receiver first and it is destroyed last.
std::unique_ptr<VXWarningIndicator> shownIndicator(ActionReceiver &receiver, bool active)
{
    auto indicator = std::make_unique<VXWarningIndicator>();
    indicator->setTarget(&receiver);
    indicator->setAction(QStringLiteral("closeWarning:"));
    indicator->setActive(active);
    indicator->resize(15, 60);
    indicator->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(indicator.get()));
    return indicator;
}

}  // namespace

TEST(VXWarningRowTest, ButtonsAppearOnlyForWhatTheWarningSupports)
{
    // The two middle levels pin the limit for acknowledging: 0.33 still offers the button, 0.34 no
    // longer does.
    const struct {
        double level;
        bool acknowledge;
    } cases[] = {{0.0, true}, {0.33, true}, {0.34, false}, {1.0, false}};
    for (const auto &c : cases) {
        VXWarningViewController row(std::make_shared<VXWarning>(QStringLiteral("level"), c.level));
        ASSERT_NE(row.view(), nullptr);
        EXPECT_EQ(!row.acknoledgeButton()->isHidden(), c.acknowledge) << c.level;
        EXPECT_TRUE(row.fixButton()->isHidden());
        EXPECT_TRUE(row.helpButton()->isHidden());
        EXPECT_TRUE(row.showButton()->isHidden());
    }
    auto warning = std::make_shared<VXWarning>(QStringLiteral("all"), 0.5);
    // The closures count through references, so a click that ran its closure twice would show up
    // as 2 instead of 1.
    int fixed = 0, shown = 0;
    warning->setFixClosure([&fixed] { ++fixed; });
    warning->setShowClosure([&shown] { ++shown; });
    warning->setHelpAnchor(QStringLiteral("disk"));
    VXWarningViewController row(warning);
    ASSERT_NE(row.view(), nullptr);
    EXPECT_FALSE(row.fixButton()->isHidden());
    EXPECT_FALSE(row.helpButton()->isHidden());
    EXPECT_FALSE(row.showButton()->isHidden());
    row.fixButton()->performClick();
    row.showButton()->performClick();
    EXPECT_EQ(fixed, 1);
    EXPECT_EQ(shown, 1);
    // The table above finds this button hidden at 0.34 and at 1.0, yet performClick on a warning
    // of level 0.5 still runs the action and hides the warning.
    row.acknoledgeButton()->performClick();
    EXPECT_TRUE(warning->isHidden());
}

TEST(VXWarningRowTest, HoverMakesTheRowActive)
{
    VXWarningViewController row(std::make_shared<VXWarning>(QStringLiteral("hover"), 0.2));
    ASSERT_NE(row.view(), nullptr);
    ASSERT_NE(row.hoverView(), nullptr);
    // Hover is set directly rather than by moving a mouse; it has to travel from the hover view to
    // the row, the indicator and the button's border.
    row.hoverView()->setHovered(true);
    EXPECT_TRUE(row.active());
    EXPECT_TRUE(row.indicator()->active());
    EXPECT_TRUE(row.acknoledgeButton()->isBordered());
    row.hoverView()->setHovered(false);
    EXPECT_FALSE(row.indicator()->active());
    EXPECT_FALSE(row.acknoledgeButton()->isBordered());
}

TEST(VXWarningRowTest, AReplacingWarningShowsItsOwnTexts)
{
    // Both warnings share the name "disk", so the new texts can only come from the second object
    // and not from a lookup by name.
    auto first = std::make_shared<VXWarning>(QStringLiteral("disk"), 0.2);
    first->setTitle(QStringLiteral("Disk almost full"));
    VXWarningViewController row(first);
    ASSERT_NE(row.view(), nullptr);
    auto second = std::make_shared<VXWarning>(QStringLiteral("disk"), 0.9);
    second->setTitle(QStringLiteral("Disk full"));
    second->setDetails(QStringLiteral("Nothing can be saved."));
    second->setCustomFixName(QStringLiteral("Empty Trash"));
    second->setFixClosure([] {});
    // The view already exists here, so the replacement has to refresh controls that were filled
    // from the first warning. Going from 0.2 to 0.9 also takes the acknowledge button away.
    row.setWarning(second);
    EXPECT_EQ(row.titleLabel()->stringValue(), QStringLiteral("Disk full"));
    EXPECT_EQ(row.detailLabel()->stringValue(), QStringLiteral("Nothing can be saved."));
    EXPECT_EQ(row.fixButton()->title(), QStringLiteral("Empty Trash"));
    EXPECT_FALSE(row.fixButton()->isHidden());
    EXPECT_TRUE(row.acknoledgeButton()->isHidden());
    EXPECT_EQ(row.indicator()->warning(), second);
}

TEST(VXWarningRowTest, RowRelaysEveryChangeOfItsWarning)
{
    auto warning = std::make_shared<VXWarning>(QStringLiteral("relay"), 0.2);
    VXWarningViewController row(warning);
    int relayed = 0;
    // Observes posts of this row only. The lambda refers to a local counter, so the token has to
    // be handed back before the test returns.
    const auto token = platform::foundation::NotificationCenter::defaultCenter().addObserver(
        VXWarningViewController::needsReorderingNotification(), &row,
        [&relayed](const platform::foundation::Notification &) { ++relayed; });
    warning->setLevel(0.4);
    warning->setHidden(true);
    row.setWarning(std::make_shared<VXWarning>(QStringLiteral("relay"), 0.1));
    warning->setLevel(0.5);  // no longer the row's
    platform::foundation::NotificationCenter::defaultCenter().removeObserver(token);
    // One post for the level and one for hiding. Neither swapping the warning nor the later change
    // to the replaced one adds to the count.
    EXPECT_EQ(relayed, 2);
}

TEST(VXWarningRowTest, HelpNeedsABookAndAnAnchor)
{
    EXPECT_TRUE(VXHelpBook::anchorUrl(QStringLiteral("NoSuchHelpBook"), QStringLiteral("disk")).isEmpty());
    EXPECT_FALSE(VXHelpBook::openAnchor(QStringLiteral("NoSuchHelpBook"), QStringLiteral("disk")));
    // The help book is a static setting shared by all warnings, so it is saved here and restored
    // below for the tests that follow.
    const auto saved = VXWarning::warningHelpBook();
    VXWarning::setWarningHelpBook(std::nullopt);
    auto warning = std::make_shared<VXWarning>(QStringLiteral("help"), 0.5);
    warning->setHelpAnchor(QStringLiteral("disk"));
    VXWarningViewController row(warning);
    row.showHelp();  // no book: nothing to open
    VXWarning::setWarningHelpBook(saved);
    EXPECT_EQ(VXWarning::warningHelpBook(), saved);
}

TEST(VXWarningIndicatorTest, ColourIsTheLevelsOrBlueWithoutWarning)
{
    VXWarningIndicator indicator;
    EXPECT_EQ(indicator.color(), QColor(Qt::blue));
    indicator.setWarning(std::make_shared<VXWarning>(QStringLiteral("red"), 1.0));
    EXPECT_EQ(indicator.color(), QColor(255, 0, 0));
    EXPECT_EQ(indicator.intrinsicContentSize(), QSizeF(15, 15));
}

TEST(VXWarningIndicatorTest, PressOnTheCloseImageAndReleaseAnywhereSendsOnce)
{
    ActionReceiver receiver;
    const auto active = shownIndicator(receiver, true);
    // The image sits one pixel inside the 15 pixel width and ends at y = 14, so (7, 7) lies in it
    // while (7, 40) and (7, 50) do not.
    EXPECT_EQ(active->closeImageRect(), QRectF(1, 1, 13, 13));
    // Where the press lands decides: the release at y = 50 is far outside the image and the action
    // is still sent.
    QTest::mousePress(active.get(), Qt::LeftButton, {}, QPoint(7, 7));
    QTest::mouseRelease(active.get(), Qt::LeftButton, {}, QPoint(7, 50));
    EXPECT_EQ(receiver.received, 1);
    // Outside the close image the release sends nothing.
    QTest::mousePress(active.get(), Qt::LeftButton, {}, QPoint(7, 40));
    QTest::mouseRelease(active.get(), Qt::LeftButton, {}, QPoint(7, 7));
    EXPECT_EQ(receiver.received, 1);

    // Shares the receiver with the active indicator, so an unchanged count of 1 means that this
    // click sent nothing.
    const auto inactive = shownIndicator(receiver, false);
    QTest::mouseClick(inactive.get(), Qt::LeftButton, {}, QPoint(7, 7));
    EXPECT_EQ(receiver.received, 1);
}

#include "VXWarningRowTest.moc"
