/*
 * Drives a subtitle view through times, subtitle lists and sizes, and checks what it shows, tells
 * its delegate and draws. Time and list can be set in either order, since the view works out the
 * current subtitle after each change. The delegate and layout tests build on state left by earlier
 * steps, so their statements can't be reordered freely.
 */
#include "library/movies/VXSubtitleView.h"
#include "library/movies/VXSubtitleViewDelegate.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

// Keeps each subtitle the view reports, in order; a null entry means that none is shown any more.
struct RecordingSubtitleDelegate : VXSubtitleViewDelegate {
    QList<std::shared_ptr<VXSubtitle>> told;
    void subtitleViewDidChangeSubtitle(VXSubtitleView *, const std::shared_ptr<VXSubtitle> &subtitle) override { told << subtitle; }
};

// The gap from 2.0 to 3.0 lets the tests reach a time with no subtitle between two others.
VXSubtitleList twoSubtitles()
{
    return {std::make_shared<VXSubtitle>(QStringLiteral("First"), 1.0, 2.0),
            std::make_shared<VXSubtitle>(QStringLiteral("Second"), 3.0, 4.0)};
}

}  // namespace

TEST(SubtitleView, TheCursorFollowsTheTime)
{
    VXSubtitleView view;
    const VXSubtitleList subtitles = twoSubtitles();
    view.setSubtitles(subtitles);
    // In a gap the cursor is already on the next subtitle (2.5 gives 1); past the end it stays on
    // the last (9.0 gives 1).
    const struct {
        double time;
        int shown;  // -1 for none
        qsizetype cursor;
    } steps[] = {
        {1.5, 0, 0}, {2.5, -1, 1}, {3.5, 1, 1}, {0.5, -1, 0},
        {1.0, 0, 0}, {2.0, 0, 0}, {3.0, 1, 1}, {4.0, 1, 1},  // the ends count as inside
        {9.0, -1, 1}, {3.9, 1, 1},
    };
    // One view runs through all steps, so each search starts from the cursor the step before left,
    // forwards or backwards.
    for (const auto &step : steps) {
        view.setCurrentTime(step.time);
        EXPECT_EQ(view.currentSubtitle(), step.shown < 0 ? nullptr : subtitles.at(step.shown)) << step.time;
        EXPECT_EQ(view.currentSegment(), step.cursor) << step.time;
    }
    view.setSubtitles({});
    EXPECT_EQ(view.currentSegment(), -1);
    EXPECT_EQ(view.currentSubtitle(), nullptr);
    // The time is still 3.9 from the last step, which lies within the second subtitle.
    view.setSubtitles(subtitles);  // a cursor of -1 starts from the last
    EXPECT_EQ(view.currentSubtitle(), subtitles.at(1));
}

TEST(SubtitleView, TellsTheDelegateOfChanges)
{
    VXSubtitleView view;
    RecordingSubtitleDelegate delegate;
    view.setDelegate(&delegate);
    view.setCurrentTime(1.5);
    view.setSubtitles({});
    EXPECT_TRUE(delegate.told.isEmpty()) << "an empty list tells nothing";
    const VXSubtitleList subtitles = twoSubtitles();
    view.setSubtitles(subtitles);
    ASSERT_EQ(delegate.told.size(), 1);
    EXPECT_EQ(delegate.told.at(0), subtitles.at(0));
    view.setCurrentTime(1.7);  // the same subtitle: nothing new
    view.setCurrentTime(2.5);
    ASSERT_EQ(delegate.told.size(), 2);
    EXPECT_EQ(delegate.told.at(1), nullptr);

    // A change of the shown subtitle's text redraws at once.
    view.setCurrentTime(3.5);
    view.resize(600, 300);
    // Drawing clears the pending redraw; without it the check after the text change would prove
    // nothing.
    view.grab();
    EXPECT_FALSE(view.needsDisplay());
    subtitles.at(1)->setString(QStringLiteral("Changed"));
    EXPECT_TRUE(view.needsDisplay());
    // Once not shown, its changes no longer reach the view.
    view.setCurrentTime(2.5);
    view.grab();
    subtitles.at(1)->setString(QStringLiteral("Again"));
    EXPECT_FALSE(view.needsDisplay());
}

TEST(SubtitleView, SizesAndPlaces)
{
    // The sizes fit width / 50 but at least 6: 100 would give 2 and gets 6. Margins are whole
    // numbers, so 12.5 becomes 13.
    const struct {
        double width, size, margin;
    } widths[] = {{600, 12, 12}, {300, 6, 6}, {1000, 20, 20}, {650, 13, 13}, {100, 6, 6}, {625, 12.5, 13}};
    for (const auto &entry : widths) {
        EXPECT_DOUBLE_EQ(VXSubtitleView::fontSizeForWidth(entry.width), entry.size) << entry.width;
        EXPECT_DOUBLE_EQ(VXSubtitleView::marginForWidth(entry.width), entry.margin) << entry.width;
    }

    VXSubtitleView view;
    view.resize(600, 300);
    view.setSubtitles(twoSubtitles());
    view.setCurrentTime(1.5);
    view.setVerticalPosition(0);
    // Here y grows upwards from the view's bottom edge, so the rectangle's top() is the box's
    // lower edge on screen.
    EXPECT_DOUBLE_EQ(view.boxRect().bottom() - view.boxRect().height(), 0.0) << "the box rests on the bottom edge";
    view.setVerticalPosition(1);
    EXPECT_NEAR(view.boxRect().top() + view.boxRect().height(), 300.0, 1e-9) << "the box reaches the top edge";
    EXPECT_NEAR(view.boxRect().center().x(), 300.0, 1e-9);

    // The user default moves it.
    platform::foundation::UserDefaults::standard().setDouble(0.5, QStringLiteral("verticalSubtitlePosition"));
    EXPECT_DOUBLE_EQ(view.verticalPosition(), 0.5);
    // The default outlives the view, so it is removed before the remaining checks and other tests.
    platform::foundation::UserDefaults::standard().removeObject(QStringLiteral("verticalSubtitlePosition"));

    // A long text stays within the margins, wrapped onto more lines.
    const double oneLine = view.boxRect().height();
    view.subtitles().at(0)->setString(QString(40, QLatin1Char(' ')).replace(QLatin1String(" "), QLatin1String("word ")));
    EXPECT_LE(view.boxRect().width(), 600.0);
    EXPECT_GT(view.boxRect().height(), oneLine);

    // The box is drawn: dark, translucent, where it is placed.
    view.setVerticalPosition(0);
    const QImage drawn = view.grab().toImage();
    // Image rows count from the top, so row 298 lies just inside a box resting on the bottom edge.
    const QPoint inBox(int(view.boxRect().left()) + 2, 300 - 2);
    // 153 of 255 is an opacity of 0.6.
    EXPECT_NEAR(drawn.pixelColor(inBox).alpha(), 153, 3);
    EXPECT_EQ(drawn.pixelColor(3, 3).alpha(), 0);
}
