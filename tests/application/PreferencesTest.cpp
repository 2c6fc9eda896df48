/*
 * Drives the preferences controller against the shared user defaults and checks both ends: what a
 * click or an edited cell stores, and what the table, the effect flag and the sample picture then
 * show. Stored values are written before a controller is built, because building it already reads
 * them and brings them within bounds. The defaults and the accumulator flag belong to the whole
 * process, so the fixture clears them after each test. Widgets are found by object name in the
 * window the controller hands out.
 */
#include "application/ApplicationClasses.h"
#include "application/windows/LMPreferenceController.h"

#include "library/effects/VXEffect.h"
#include "library/effects/VXFilterPreview.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/imaging/Filter.h"
#include "support/VisibleClick.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using platform::foundation::UserDefaults;

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT has ended the test early, so a half-finished test leaves no stored
    // value behind.
    void TearDown() override
    {
        for (const QString &key : {LMPreferenceController::accumulatorBugFixKey, LMPreferenceController::sharpenPixelKey,
                                   LMPreferenceController::sharpenIntensityKey, LMPreferenceController::dontShowAgainKey,
                                   LMPreferenceController::showTipsAtLaunchKey})
            UserDefaults::standard().removeObject(key);
        // Back to the test run's own setting: no tips at launch for the tests that start the program.
        UserDefaults::standard().setBool(false, LMPreferenceController::showTipsAtLaunchKey);
        // The flag is static in VXEffect and not part of the defaults, so removing the key above
        // does not reset it.
        VXEffect::setAccumulatorFlag(false);
    }
};

}  // namespace

TEST_F(PreferencesTest, TheAccumulatorIsOffFromLaunchAndFollowsThePreferenceAtTheNextUpdate)
{
    // Turned on first, so that the false expected below can only come from the controller meeting
    // a missing key, not from the flag's starting state.
    VXEffect::setAccumulatorFlag(true);
    LMPreferenceController controller;
    controller.awakeFromNib();
    EXPECT_FALSE(VXEffect::accumulatorFlag()) << "never set means off";

    QWidget *window = controller.window();
    ASSERT_NE(window, nullptr);
    auto *box = window->findChild<QAbstractButton *>(QStringLiteral("accumulatorBugFixBox"));
    ASSERT_NE(box, nullptr);
    window->show();
    // Aims 5 pixels in from the left edge at half height: a check box answers only on its
    // indicator and label, and the middle of a widget stretched wider could miss both.
    ASSERT_TRUE(clickVisible(box, QPoint(5, box->height() / 2)));
    EXPECT_TRUE(UserDefaults::standard().boolForKey(LMPreferenceController::accumulatorBugFixKey));
    // The click alone stores the key and switches the flag; awakeFromNib() is not called a second
    // time.
    EXPECT_TRUE(VXEffect::accumulatorFlag());
}

TEST_F(PreferencesTest, TheTwoResetsRestoreTheSharpeningAndTheSilencedMessages)
{
    UserDefaults &defaults = UserDefaults::standard();
    // None of the four stored values equals what the resets restore (1.0, 0.2, an empty
    // dictionary, true), so a button that did nothing could not pass.
    defaults.setDouble(3.5, LMPreferenceController::sharpenPixelKey);
    defaults.setDouble(0.9, LMPreferenceController::sharpenIntensityKey);
    defaults.setObject(QVariantMap{{QStringLiteral("ExportWarning"), true}}, LMPreferenceController::dontShowAgainKey);
    defaults.setBool(false, LMPreferenceController::showTipsAtLaunchKey);

    LMPreferenceController controller;
    QWidget *window = controller.window();
    ASSERT_NE(window, nullptr);
    window->show();
    auto *table = window->findChild<QTableWidget *>(QStringLiteral("sharpenTable"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("3.5"));
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), QStringLiteral("Intensity"));

    ASSERT_TRUE(clickVisible(window->findChild<QAbstractButton *>(QStringLiteral("resetSharpenButton"))));
    EXPECT_DOUBLE_EQ(defaults.doubleForKey(LMPreferenceController::sharpenPixelKey), 1.0);
    EXPECT_DOUBLE_EQ(defaults.doubleForKey(LMPreferenceController::sharpenIntensityKey), 0.2);
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("0.2"));

    ASSERT_TRUE(clickVisible(window->findChild<QAbstractButton *>(QStringLiteral("resetDontShowButton"))));
    EXPECT_TRUE(defaults.dictionaryForKey(LMPreferenceController::dontShowAgainKey).isEmpty());
    // The button that empties the silenced messages also turns the tips back on, which were stored
    // as false above.
    EXPECT_TRUE(defaults.boolForKey(LMPreferenceController::showTipsAtLaunchKey));

    // Setting the text raises the table's change signal, as a finished edit does. The text is no
    // number, so the store keeps 1.0 and the cell is written again from it, as "1".
    table->item(0, 0)->setText(QStringLiteral("not a number"));
    EXPECT_DOUBLE_EQ(defaults.doubleForKey(LMPreferenceController::sharpenPixelKey), 1.0);
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("1")) << "the value is put back";
}

// A sharpening stored beyond its bounds (a settings file written by hand or by an older run) is
// brought within them when the preferences start, before the table and the sample show it.
TEST_F(PreferencesTest, AStoredSharpeningBeyondItsBoundsIsBroughtWithinThem)
{
    // Each row holds a stored pair and the pair expected after it: too large falls to the largest,
    // negative rises to 0, and 3.5 with 0.9 stays as it is.
    const struct {
        double pixel, intensity;
        double keptPixel, keptIntensity;
    } cases[] = {{99999999, 1e308, LMPreferenceController::largestSharpenPixel, LMPreferenceController::largestSharpenIntensity},
                 {-5, -1, 0, 0},
                 {3.5, 0.9, 3.5, 0.9}};
    UserDefaults &defaults = UserDefaults::standard();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pixel);
        defaults.setDouble(c.pixel, LMPreferenceController::sharpenPixelKey);
        defaults.setDouble(c.intensity, LMPreferenceController::sharpenIntensityKey);
        // Construction alone must do the bounding: no window is asked for before the store is read
        // again.
        LMPreferenceController controller;
        EXPECT_DOUBLE_EQ(defaults.doubleForKey(LMPreferenceController::sharpenPixelKey), c.keptPixel);
        EXPECT_DOUBLE_EQ(defaults.doubleForKey(LMPreferenceController::sharpenIntensityKey), c.keptIntensity);
        EXPECT_DOUBLE_EQ(LMPreferenceController::sharpenPixel(), c.keptPixel);
    }
}

// Under the sharpening table a sample picture shows the export sharpening; it follows the
// settings as the person restores them.
TEST_F(PreferencesTest, TheSamplePictureFollowsTheExportSharpening)
{
    // The interface file's classes, as the program registers them at launch.
    registerApplicationClasses();
    UserDefaults &defaults = UserDefaults::standard();
    // Far from the reset values 1.0 and 0.2, so that the two grabs compared at the end differ in
    // their pixels.
    defaults.setDouble(6.0, LMPreferenceController::sharpenPixelKey);
    defaults.setDouble(3.0, LMPreferenceController::sharpenIntensityKey);
    LMPreferenceController controller;
    QWidget *window = controller.window();
    ASSERT_NE(window, nullptr);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto *preview = window->findChild<VXFilterPreview *>(QStringLiteral("sharpenPreview"));
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->isVisible());
    ASSERT_TRUE(preview->filter());
    EXPECT_FALSE(preview->inputImage().isNull()) << "the sample picture is missing";
    EXPECT_DOUBLE_EQ(preview->filter()->value(QStringLiteral("inputRadius")).toDouble(), 6.0);
    EXPECT_DOUBLE_EQ(preview->filter()->value(QStringLiteral("inputIntensity")).toDouble(), 3.0);
    const QImage strong = preview->grab().toImage();

    ASSERT_TRUE(clickVisible(window->findChild<QAbstractButton *>(QStringLiteral("resetSharpenButton"))));
    EXPECT_DOUBLE_EQ(preview->filter()->value(QStringLiteral("inputRadius")).toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(preview->filter()->value(QStringLiteral("inputIntensity")).toDouble(), 0.2);
    // The filter's values could be right while the preview still drew an earlier result; only the
    // pixels tell.
    EXPECT_NE(preview->grab().toImage(), strong) << "the sample picture did not follow";
}
