/*
 * Exercises a warning list that sorts warnings into rows, counts them in five bands by level and
 * filters them with a slider. Adding, replacing or hiding a warning updates the rows, the band
 * counts, the badge with the number of hidden warnings and the colour of the warning button. The
 * band chosen on the slider sets a threshold that decides which rows are in the stack, while the
 * button colour disregards it. Tests call the list directly or click on its shown controls, and
 * some count its change notifications to catch missing or repeated posts.
 */
#include "PostCounter.h"

#include "Tessarine/guidance/VXTitleStepSlider.h"
#include "Tessarine/guidance/VXWarning.h"
#include "Tessarine/guidance/VXWarningListViewController.h"
#include "Tessarine/guidance/VXWarningUnhideButton.h"
#include "Tessarine/guidance/VXWarningViewController.h"

#include "platform/controls/StackView.h"
#include "platform/foundation/LogCapture.h"

#include <gtest/gtest.h>

#include <QTest>

#include <cmath>

using namespace Tessarine;

namespace {

// A list with its interface loaded, shown so that clicks reach its controls.
std::unique_ptr<VXWarningListViewController> loadedList(bool shown = false)
{
    auto list = std::make_unique<VXWarningListViewController>();
    // The ASSERT macros return without a value, so a function that returns one has to use EXPECT.
    EXPECT_NE(list->view(), nullptr);
    if (shown) {
        list->view()->resize(460, 400);
        list->view()->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(list->view()));
    }
    return list;
}

std::vector<int> bandCounts(const VXWarningListViewController &list)
{
    std::vector<int> counts;
    for (const VXWarningLevel &level : list.levels())
        counts.push_back(level.messages);
    return counts;
}

// Tells whether the first row with this name is in the displayed stack. A row can be listed and
// still be filtered out, so false means either that or an unknown name.
bool inStack(const VXWarningListViewController &list, const QString &name)
{
    for (VXWarningViewController *row : list.controllers()) {
        // isViewLoaded is asked first, so view() is not called on a row whose view has not been
        // loaded.
        if (row->warning()->name() == name)
            return row->isViewLoaded() && list.listView()->arrangedViews().contains(row->view());
    }
    return false;
}

// Reads the controllers and not the stack, so it reflects the sorting and not what is displayed.
QStringList rowNames(const VXWarningListViewController &list)
{
    QStringList names;
    for (VXWarningViewController *row : list.controllers())
        names << row->warning()->name();
    return names;
}

}  // namespace

TEST(VXWarningListTest, AnEmptyListCountsNothing)
{
    const auto list = loadedList();
    EXPECT_EQ(bandCounts(*list), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(list->hiddenMessagesButton()->title(), QString());
    EXPECT_EQ(list->warningButton()->color(), VXWarningListViewController::warningListColor());
    EXPECT_EQ(list->levels()[2].title, QStringLiteral("Warnings"));
    EXPECT_TRUE(list->levels()[1].title.isEmpty());
}

TEST(VXWarningListTest, BandsCountTheirWarnings)
{
    const auto list = loadedList();
    int i = 0;
    // The upper bounds are inclusive: 0.0 falls in band 0, 0.2 and 0.33 in band 1, 0.4 in band 2,
    // 0.66 in band 3 and 1.0 in band 4. 1.5 is in no band, so seven warnings give a sum of six.
    for (double level : {0.0, 0.2, 0.33, 0.4, 0.66, 1.0, 1.5})
        list->addWarning(std::make_shared<VXWarning>(QStringLiteral("w%1").arg(i++), level));
    EXPECT_EQ(bandCounts(*list), (std::vector<int>{1, 2, 1, 1, 1}));
    std::vector<int> circles;
    for (const auto &title : list->titleSlider()->titles())
        circles.push_back(title.circleNumber);
    EXPECT_EQ(circles, (std::vector<int>{1, 2, 1, 1, 1}));
    // This looks at the warnings themselves, so the one at 1.5 counts although no band holds it.
    EXPECT_TRUE(list->hasEntries(1.2));
    EXPECT_FALSE(list->hasEntries(1.6));
}

TEST(VXWarningListTest, TheChosenBandSetsTheThreshold)
{
    const auto list = loadedList();
    list->addWarning(std::make_shared<VXWarning>(QStringLiteral("zero"), 0.0));
    list->addWarning(std::make_shared<VXWarning>(QStringLiteral("info"), 0.33));
    list->addWarning(std::make_shared<VXWarning>(QStringLiteral("above"), 0.34));
    EXPECT_TRUE(inStack(*list, QStringLiteral("zero")));
    // Band 2 begins above 0.33 and the comparison is strict, so a warning at exactly 0.33 drops
    // out while 0.34 stays.
    list->stepSlider(list->titleSlider(), 2);
    EXPECT_DOUBLE_EQ(list->threshold(), 0.33);
    EXPECT_FALSE(inStack(*list, QStringLiteral("zero")));
    EXPECT_FALSE(inStack(*list, QStringLiteral("info")));
    EXPECT_TRUE(inStack(*list, QStringLiteral("above")));
    // Bands beyond the table count as the last band.
    list->titleSlider()->setMinLevel(12);
    EXPECT_DOUBLE_EQ(list->threshold(), 0.66);
    EXPECT_FALSE(list->hasVisibleEntries());
    // Without a slider every warning that is not hidden is shown.
    list->setTitleSlider(nullptr);
    // The rebuild applies the threshold of -1, which lies below 0.0, so the warning at level zero
    // passes the strict comparison again.
    list->rebuildList();
    EXPECT_DOUBLE_EQ(list->threshold(), -1.0);
    EXPECT_TRUE(inStack(*list, QStringLiteral("zero")));
}

// The level decides first, so Zulu at 0.1 comes before Alpha at 0.5. The accented E, once a single
// character and once a letter with a combining accent, compares as equal, so those two rows keep
// the order in which they were added, as late and early do.
TEST(VXWarningListTest, RowsSortByLevelThenTitleAndKeepTheOrderOfEquals)
{
    const auto list = loadedList();
    // NaN compares false with numbers in both directions, so the sort needs a rule of its own for
    // it. The two unknown levels count as equal to each other and are ordered by title.
    const struct {
        const char *name;
        double level;
        QString title;
    } warnings[] = {
        {"late", 0.5, QStringLiteral("Same")},
        {"unknown beta", std::nan(""), QStringLiteral("Beta")},
        {"early", 0.5, QStringLiteral("Same")},
        {"composed", 0.5, QStringLiteral("\u00c9")},
        {"decomposed", 0.5, QStringLiteral("E\u0301")},
        {"alpha", 0.5, QStringLiteral("Alpha")},
        {"low", 0.1, QStringLiteral("Zulu")},
        {"unknown alpha", std::nan(""), QStringLiteral("Alpha")},
    };
    for (const auto &w : warnings) {
        auto warning = std::make_shared<VXWarning>(QString::fromLatin1(w.name), w.level);
        warning->setTitle(w.title);
        list->addWarning(warning);
    }
    // A level that is not a number sorts below every level.
    EXPECT_EQ(rowNames(*list), (QStringList{QStringLiteral("unknown alpha"), QStringLiteral("unknown beta"),
                                            QStringLiteral("low"), QStringLiteral("alpha"), QStringLiteral("late"),
                                            QStringLiteral("early"), QStringLiteral("composed"),
                                            QStringLiteral("decomposed")}));
    // Rows run from mild to severe, so the highest is the last one, also among equal levels.
    EXPECT_EQ(list->highestVisibleController()->warning()->name(), QStringLiteral("decomposed"));
}

TEST(VXWarningListTest, HiddenWarningsCountAndTheBadgeShowsThem)
{
    const auto list = loadedList();
    auto hidden = std::make_shared<VXWarning>(QStringLiteral("hidden"), 0.2);
    list->addWarning(hidden);
    list->addWarning(std::make_shared<VXWarning>(QStringLiteral("shown"), 0.1));
    auto *badge = qobject_cast<VXWarningUnhideButton *>(list->hiddenMessagesButton());
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->intrinsicContentSize(), QSizeF(0, 0));
    // The list observes its warnings, so hiding one after it was added updates the counts and the
    // badge without another call.
    hidden->setHidden(true);
    EXPECT_EQ(bandCounts(*list), (std::vector<int>{0, 2, 0, 0, 0}));
    EXPECT_EQ(list->hiddenCount(), 1);
    EXPECT_EQ(badge->title(), QStringLiteral("1"));
    const QSizeF natural = badge->intrinsicContentSize();
    EXPECT_GE(natural.width(), badge->backgroundImage().size().width());
    EXPECT_GE(natural.height(), badge->backgroundImage().size().height());
    EXPECT_GT(badge->backgroundImage().size().width(), 0);
    EXPECT_FALSE(inStack(*list, QStringLiteral("hidden")));
    EXPECT_EQ(list->highestVisibleController()->warning()->name(), QStringLiteral("shown"));
}

TEST(VXWarningListTest, TheWarningButtonShowsTheMostSevereVisibleWarningEvenBelowTheThreshold)
{
    const auto list = loadedList();
    list->addWarning(std::make_shared<VXWarning>(QStringLiteral("mild"), 0.25));
    // Band 4 sets the threshold to 0.66, far above 0.25, and the row leaves the stack. The button
    // keeps that warning's colour because it goes by the hidden flag and not by the threshold.
    list->stepSlider(list->titleSlider(), 4);
    EXPECT_FALSE(inStack(*list, QStringLiteral("mild")));
    EXPECT_EQ(list->warningButton()->color(), VXWarning::colorOfLevel(0.25));
}

TEST(VXWarningListTest, AWarningUnderAListedNameReplacesTheRowsWarning)
{
    const auto list = loadedList();
    list->addWarning(std::make_shared<VXWarning>(QStringLiteral("disk"), 0.2));
    list->addWarning(std::make_shared<VXWarning>(QStringLiteral("net"), 0.5));
    // Created after the first two additions, so it counts the replacement alone, which must post
    // once and not separately for a removal and an addition.
    PostCounter posts(VXWarningListViewController::entriesDidChangeNotification(), list.get());
    auto severe = std::make_shared<VXWarning>(QStringLiteral("disk"), 1.0);
    severe->setTitle(QStringLiteral("Disk full"));
    list->addWarning(severe);
    ASSERT_EQ(list->controllers().size(), 2u);
    EXPECT_EQ(posts.count(), 1);
    // The new level also moves the row: disk rises from 0.2 to 1.0 and now sorts behind net at
    // 0.5.
    EXPECT_EQ(rowNames(*list), (QStringList{QStringLiteral("net"), QStringLiteral("disk")}));
    EXPECT_EQ(list->controllers().back()->warning(), severe);
    EXPECT_EQ(list->controllers().back()->titleLabel()->stringValue(), QStringLiteral("Disk full"));
    EXPECT_EQ(bandCounts(*list), (std::vector<int>{0, 0, 1, 0, 1}));
    EXPECT_EQ(list->warningButton()->color(), VXWarning::colorOfLevel(1.0));
}

TEST(VXWarningListTest, WithoutUniqueNamesObjectsAreTheIdentity)
{
    const auto list = loadedList();
    list->setUniqueByNames(false);
    auto warning = std::make_shared<VXWarning>(QStringLiteral("twice"), 0.5);
    list->addWarning(warning);
    list->addWarning(warning);
    EXPECT_EQ(list->controllers().size(), 1u);
    list->addWarning(std::make_shared<VXWarning>(QStringLiteral("twice"), 0.5));
    EXPECT_EQ(list->controllers().size(), 2u);

    platform::foundation::LogCapture log;
    // Removal by name takes out a single row, here the one of the object added first. The later
    // removal of that object therefore finds nothing, and the size stays 1.
    list->removeWarning(QStringLiteral("twice"));
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Warning removed by Name even though names are not unique")));
    EXPECT_EQ(list->controllers().size(), 1u);
    list->removeWarning(warning);
    list->removeWarning(QStringLiteral("absent"));
    EXPECT_EQ(list->controllers().size(), 1u);
}

TEST(VXWarningListTest, RemovingARowPostsAndStopsObservingIt)
{
    const auto list = loadedList();
    auto warning = std::make_shared<VXWarning>(QStringLiteral("gone"), 0.5);
    list->addWarning(warning);
    PostCounter posts(VXWarningListViewController::entriesDidChangeNotification(), list.get());
    // With unique names another object of the same name is enough to remove the row; its different
    // level does not matter.
    list->removeWarning(std::make_shared<VXWarning>(QStringLiteral("gone"), 0.1));
    EXPECT_TRUE(list->controllers().empty());
    EXPECT_EQ(posts.count(), 1);
    // The removed warning still lives here, but a change to it must no longer make the list post.
    warning->setLevel(0.9);
    EXPECT_EQ(posts.count(), 1);
    EXPECT_TRUE(list->listView()->arrangedViews().isEmpty());
}

TEST(VXWarningListTest, AClickOnTheSliderFiltersTheRows)
{
    const auto list = loadedList(true);
    list->addWarning(std::make_shared<VXWarning>(QStringLiteral("info"), 0.2));
    list->addWarning(std::make_shared<VXWarning>(QStringLiteral("critical"), 0.9));
    VXTitleStepSlider *slider = list->titleSlider();
    ASSERT_EQ(slider->steps().size(), 5u);
    PostCounter posts(VXWarningListViewController::entriesDidChangeNotification(), list.get());
    // A step's value is a fraction of the width, so the product is the pixel to click. Truncation
    // loses less than a pixel, and the slider picks the nearest step.
    const QPoint step(int(slider->steps()[3].value * slider->width()), 20);
    QTest::mouseClick(slider, Qt::LeftButton, {}, step);
    // The slider does not move by itself on a click; the list receives the chosen index and sets
    // the level, with one post for the whole change.
    EXPECT_EQ(slider->minLevel(), 3);
    EXPECT_EQ(posts.count(), 1);
    EXPECT_FALSE(inStack(*list, QStringLiteral("info")));
    EXPECT_TRUE(inStack(*list, QStringLiteral("critical")));
}

TEST(VXWarningListTest, HideAllAndUnhideAllThroughTheButtons)
{
    const auto list = loadedList(true);
    std::vector<std::shared_ptr<VXWarning>> warnings;
    for (double level : {0.1, 0.5, 0.9}) {
        // The number is formatted in its short form, so 0.9 gives the name w0.9 that is looked up
        // at the end.
        warnings.push_back(std::make_shared<VXWarning>(QStringLiteral("w%1").arg(level), level));
        list->addWarning(warnings.back());
    }
    QWidget *root = list->view();
    auto *hideAll = root->findChild<QWidget *>(QStringLiteral("hideAllButton"));
    ASSERT_NE(hideAll, nullptr);
    QTest::mouseClick(hideAll, Qt::LeftButton, {}, hideAll->rect().center());
    for (const auto &warning : warnings)
        EXPECT_TRUE(warning->isHidden());
    EXPECT_EQ(list->hiddenMessagesButton()->title(), QStringLiteral("3"));
    EXPECT_FALSE(list->hasVisibleEntries());
    EXPECT_EQ(list->warningButton()->color(), VXWarningListViewController::warningListColor());

    QApplication::processEvents();  // the badge takes its natural size
    QWidget *badge = list->hiddenMessagesButton();
    // The badge asks for no space while nothing is hidden, so without a layout pass there might be
    // no area to click.
    ASSERT_GT(badge->width(), 0);
    QTest::mouseClick(badge, Qt::LeftButton, {}, badge->rect().center());
    for (const auto &warning : warnings)
        EXPECT_FALSE(warning->isHidden());
    EXPECT_EQ(list->hiddenMessagesButton()->title(), QString());
    EXPECT_TRUE(inStack(*list, QStringLiteral("w0.9")));
}
