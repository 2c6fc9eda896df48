/*
 * Exercises a palette that turns a mode, two accents and the desktop's look into a table of named
 * colours. The tests drive it through its setters, through values written to the shared defaults
 * controller, and through desktop changes made by the fixture. A ChangeCounter then tells how many
 * change posts came and which colour the observer saw. Clock, defaults and desktop look outlive a
 * single palette, so the tests that install a clock or store an accent undo that themselves. The
 * last test starts the test program a second time to show that a stored accent outlives its
 * process.
 */
#include "PaletteTestSupport.h"

#include "Tessarine/foundation/ColorAdjustments.h"
#include "Tessarine/foundation/PaletteColorTables.h"
#include "Tessarine/foundation/QVXPalette.h"

#include "platform/appkit/SystemColors.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DefaultsController.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/imaging/QColorBridge.h"

#include <QCoreApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace Tessarine;
using platform::appkit::Appearance;
using platform::appkit::SystemColors;
using platform::foundation::Color;
using platform::foundation::DefaultsController;
using platform::foundation::LogCapture;
using platform::foundation::ManualClock;
using PaletteTestSupport::ChangeCounter;

namespace {

// The grey given for a name that is missing from the table. A damaged custom accent falls back to
// the same two thirds, but in calibrated RGB, so that test spells out its own value.
const Color lightGray = Color::calibratedWhite(2.0 / 3, 1);

// Divides by 255.0 to stay in floating point: 52 becomes about 0.204, where an integer division
// would give 0. Alpha is passed on as it is, from 0 to 1.
Color deviceRGB255(int red, int green, int blue, double alpha = 1)
{
    return Color::deviceRGB(red / 255.0, green / 255.0, blue / 255.0, alpha);
}

class QVXPaletteTest : public PaletteTestSupport::PaletteFixture {};

TEST_F(QVXPaletteTest, EmptyDefaultsGiveSystemModeAndTheGreenCustomAccent)
{
    std::unique_ptr<QVXPalette> palette = QVXPalette::makeSharedPalette();
    EXPECT_EQ(palette->mode(), QVXPalette::Mode::system);
    EXPECT_FALSE(palette->useCustomAccent());
    EXPECT_FALSE(palette->useCustomSecondaryAccent());
    // The system green is sent through data() and color() so that the expected value has gone
    // through the same encoding as a stored accent.
    const Color green = SystemColors::named(QStringLiteral("systemGreenColor"), Appearance::Kind::light);
    EXPECT_EQ(palette->customAccent(), Tessarine::color(data(green)));
    EXPECT_EQ(palette->customSecondaryAccent(), calibratedHSB(0.6166666666666667, 0.75, 0.75, 1));
    // This conversion refuses 3, whereas a palette keeps an out-of-range number it gets from the
    // defaults, as the next test shows with 7.
    EXPECT_EQ(QVXPalette::modeFromRawValue(3), std::nullopt);
    EXPECT_EQ(QVXPalette::modeFromRawValue(1), QVXPalette::Mode::dark);
}

TEST_F(QVXPaletteTest, ModeSetThroughTheDefaultsControllerSwitchesRebuildsAndPostsOnce)
{
    std::unique_ptr<QVXPalette> palette = QVXPalette::makeSharedPalette();
    ChangeCounter changes(*palette);
    // Writing to the key path instead of calling the setter shows that the palette is bound to it.
    // The 1 is the raw value of dark.
    DefaultsController::shared().setValue(1, QStringLiteral("values.PaletteMode"));

    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.lastObject(), static_cast<const QObject *>(palette.get()));
    EXPECT_TRUE(palette->isDarkMode());
    EXPECT_EQ(palette->appearance(), Appearance::Kind::dark);
    // Dark against a light desktop: the palette's own dark table, already in place for the observer.
    EXPECT_EQ(changes.colorSeen(), deviceRGB255(52, 56, 48));
    EXPECT_EQ(palette->windowBackground(), deviceRGB255(52, 56, 48));

    // A mode out of range is kept and reads as light.
    DefaultsController::shared().setValue(7, QStringLiteral("values.PaletteMode"));
    EXPECT_EQ(palette->modeValue(), 7);
    EXPECT_FALSE(palette->isDarkMode());
    EXPECT_EQ(palette->text(), deviceRGB255(0, 0, 0));
}

TEST_F(QVXPaletteTest, AnObserverOfOnePaletteDoesNotHearAnother)
{
    QVXPalette heard(std::nullopt, std::nullopt);
    QVXPalette other(std::nullopt, std::nullopt);
    ChangeCounter changes(heard);
    other.setMode(QVXPalette::Mode::dark);
    other.setUseCustomAccent(true);
    EXPECT_EQ(changes.count(), 0);
    // The counter stood at 0 through two changes of the other palette; this change brings it to 1,
    // which shows that it was listening all the time.
    heard.setMode(QVXPalette::Mode::dark);
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(QVXPaletteTest, OnlyAPaletteFollowingTheDesktopAccentHearsItsChanges)
{
    const Color fixed = Color::deviceRGB(0.8, 0.2, 0.1, 1);
    struct Case {
        const char *what;
        std::optional<Color> accent;
        bool useCustom;
        int posts;
    };
    for (const Case &c : {Case{"fixed accent", fixed, false, 0}, Case{"custom accent", std::nullopt, true, 0},
                          Case{"desktop accent", std::nullopt, false, 1}}) {
        SCOPED_TRACE(c.what);
        QVXPalette palette(c.accent, std::nullopt);
        // Set before the counter is attached, so that a post caused by this preparation is not
        // counted.
        palette.setUseCustomAccent(c.useCustom);
        ChangeCounter changes(palette, QStringLiteral("primaryAccentBase"));
        // The posting case gets red 200 where the silent ones get 10, so its highlight differs
        // from the one the loop left behind.
        const QColor highlight(c.posts ? 200 : 10, 90, 40);
        setDesktopHighlight(highlight);
        EXPECT_EQ(changes.count(), c.posts);
        if (c.posts) {
            // The colour read during the post is already the new highlight, so the rebuild has to
            // come before the post.
            EXPECT_EQ(changes.colorSeen(), platform::imaging::colorFromQColor(highlight));
        }
    }
}

TEST_F(QVXPaletteTest, WaitsForTheLookToChangeAtMostTenTimesInItsLife)
{
    // The one-second waits run on the current clock. With a manual one installed before the
    // palette is built, time moves just when the test advances it.
    ManualClock clock;
    platform::foundation::Clock::setCurrent(&clock);
    QVXPalette palette(std::nullopt, std::nullopt);
    ChangeCounter changes(palette);
    // Posts the theme notice by hand while the look stays as it is, the situation in which the
    // palette waits.
    const auto themeNotice = [] {
        platform::foundation::NotificationCenter::defaultCenter().post(Appearance::didChangeNotification(),
                                                                       &Appearance::shared());
    };
    const auto passSecond = [&] {
        clock.advance(1.0);
        QCoreApplication::processEvents();
    };

    // A notice that comes before the look has changed waits a second and looks again.
    themeNotice();
    EXPECT_EQ(palette.testCount(), 1);
    EXPECT_TRUE(palette.hasPendingAppearanceRetry());
    EXPECT_EQ(changes.count(), 0);
    // The first notice counted as look 1, so nine seconds take the count from 2 to 10, still
    // without a post.
    for (int retry = 2; retry <= 10; ++retry) {
        passSecond();
        EXPECT_EQ(palette.testCount(), retry);
    }
    EXPECT_EQ(changes.count(), 0);
    // The tenth retry gives up waiting: the colours are rebuilt with the look as it is.
    passSecond();
    // The count stands still at the limit: nine seconds raised it to 10, and the tenth leads to
    // the rebuild instead of another look.
    EXPECT_EQ(palette.testCount(), 10);
    EXPECT_FALSE(palette.hasPendingAppearanceRetry());
    EXPECT_EQ(changes.count(), 1);

    // The retries are spent for good: later notices rebuild at once.
    themeNotice();
    EXPECT_FALSE(palette.hasPendingAppearanceRetry());
    EXPECT_EQ(changes.count(), 2);
    // The manual clock lives on this function's stack, so the shared pointer to it must be cleared
    // before the function returns.
    platform::foundation::Clock::setCurrent(nullptr);
}

TEST_F(QVXPaletteTest, AChangedLookRebuildsAtOnceAndSystemModeFollowsIt)
{
    QVXPalette following(std::nullopt, std::nullopt);
    ChangeCounter changes(following);
    setDesktopDark(true);
    EXPECT_EQ(changes.count(), 1);
    // A count of 0 shows the direct path: the look had already changed when the notice came, so
    // none of the ten retries was spent.
    EXPECT_EQ(following.testCount(), 0);
    EXPECT_TRUE(following.isDarkMode());
    EXPECT_TRUE(QVXPalette::systemIsDark());
}

// The base colours: the desktop's where the palette's darkness is the desktop's, else the tables.
TEST_F(QVXPaletteTest, BaseColoursComeFromTheDesktopOrTheTableOfThePalettesDarkness)
{
    struct Case {
        QVXPalette::Mode mode;
        bool desktopDark;
        // The expected answer of isSystemMode(), which asks whether palette and desktop agree on
        // darkness. The last two rows choose light and dark outright and still count as system
        // mode.
        bool systemMode;
        const char *name;
        std::optional<Color> expected;  // none: the desktop's own colour
    };
    const Case cases[] = {
        {QVXPalette::Mode::system, false, true, "windowBackground", std::nullopt},
        {QVXPalette::Mode::dark, false, false, "windowBackground", deviceRGB255(52, 56, 48)},
        {QVXPalette::Mode::light, true, false, "text", deviceRGB255(0, 0, 0)},
        {QVXPalette::Mode::light, true, false, "secondaryLabel", deviceRGB255(8, 9, 8, 0.65)},
        {QVXPalette::Mode::light, false, true, "findHighlight", deviceRGB255(245, 245, 38)},
        {QVXPalette::Mode::dark, true, true, "findHighlight", deviceRGB255(245, 245, 40)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The desktop look carries over from row to row, so each row sets it afresh; the fifth has
        // to undo the dark look of the fourth.
        setDesktopDark(c.desktopDark);
        QVXPalette palette(std::nullopt, std::nullopt);
        palette.setMode(c.mode);
        EXPECT_EQ(palette.isSystemMode(), c.systemMode);
        // The fallback reads QPalette::Window after the look was set, so a row without an expected
        // colour fits windowBackground and no other name.
        const Color expected = c.expected.value_or(
            platform::imaging::colorFromQColor(QApplication::palette().color(QPalette::Window)));
        EXPECT_EQ(palette.color(QString::fromLatin1(c.name)), expected);
    }
}

TEST_F(QVXPaletteTest, DerivedColoursFollowTheAccentsAndTheDarkness)
{
    const Color accent = calibratedHSB(0.5, 0.8, 0.6, 1);
    const Color secondary = calibratedHSB(0.3, 0.8, 0.6, 1);
    QVXPalette palette(accent, secondary);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        palette.setMode(dark ? QVXPalette::Mode::dark : QVXPalette::Mode::light);
        EXPECT_EQ(palette.primaryAccentBase(), accent);
        EXPECT_EQ(palette.secondaryAccentBase(), secondary);
        // The control accent loses a quarter of its saturation and gains a quarter of the way to
        // full brightness in the dark.
        const Color expectedAccent = dark ? calibratedHSB(0.5, 0.6, 0.7, 1) : accent;
        // In numbers, 0.8 * 0.75 is 0.6 and 0.6 + 0.4 / 4 is 0.7. The tolerance of 1e-12 allows
        // for the last bits, which may differ between two ways to the same colour.
        EXPECT_NEAR(palette.controlAccent().red(), expectedAccent.red(), 1e-12);
        EXPECT_NEAR(palette.controlAccent().green(), expectedAccent.green(), 1e-12);
        EXPECT_NEAR(palette.controlAccent().blue(), expectedAccent.blue(), 1e-12);
        EXPECT_EQ(palette.secondaryUILabel(), palette.uiLabel().withAlpha(0.65));
        EXPECT_EQ(palette.shadedBackground().alpha(), dark ? 0.2 : 0.05);
        // Dimming starts from the control accent, so in the dark the change of saturation and
        // brightness comes first and the dimming second.
        EXPECT_EQ(palette.selectedControlActive(), dim(palette.controlAccent(), 0.4, dark));
    }
    // A custom accent, once switched on, replaces the fixed one.
    palette.setCustomAccent(Color::deviceRGB(1, 0, 0, 1));
    palette.setUseCustomAccent(true);
    EXPECT_EQ(palette.primaryAccentBase(), Color::deviceRGB(1, 0, 0, 1));
}

TEST_F(QVXPaletteTest, ColoursAndSettingsAreReachableByName)
{
    // A subclass that forces the custom accent is heard by the palette's own code.
    class AlwaysCustom : public QVXPalette {
    public:
        AlwaysCustom() : QVXPalette(std::nullopt, std::nullopt) {}
        bool useCustomAccent() const override { return true; }
    };
    AlwaysCustom palette;
    // While the base constructor runs, virtual calls reach the base version, so the override
    // counts only once the colours are rebuilt on the finished object.
    palette.updateColors();
    EXPECT_EQ(palette.primaryAccentBase(), palette.customAccent());
    EXPECT_EQ(palette.property("controlAccent").value<Color>(), palette.controlAccent());

    ChangeCounter changes(palette);
    // setProperty() returns false for a name that is not a declared property, hence the ASSERT;
    // the 1 selects dark.
    ASSERT_TRUE(palette.setProperty("mode", qint64(1)));
    EXPECT_TRUE(palette.property("isDarkMode").toBool());
    EXPECT_EQ(changes.count(), 1);

    // Every named colour is a property; all but the last are filled.
    ASSERT_EQ(QVXPalette::colorNames().size(), 37);
    for (const QString &name : QVXPalette::colorNames())
        EXPECT_EQ(palette.metaObject()->indexOfProperty(name.toLatin1().constData()) >= 0, true) << name.toStdString();
    EXPECT_EQ(palette.colorByName().size(), 36);

    Color byName;
    QMetaObject::invokeMethod(&palette, "color", Q_RETURN_ARG(platform::foundation::Color, byName),
                              Q_ARG(QString, QStringLiteral("uiGrid")));
    EXPECT_EQ(byName, palette.uiGrid());
}

TEST_F(QVXPaletteTest, MissingNamesAndDamagedAccentsGiveLightGreyWithAWarning)
{
    std::unique_ptr<QVXPalette> palette = QVXPalette::makeSharedPalette();
    LogCapture log;
    EXPECT_EQ(palette->unemphasizedSelectedContentBackground(), lightGray);
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Color with name 'unemphasizedSelectedContentBackground' not found!")));

    DefaultsController::shared().setValue(QByteArray("not a colour"), QStringLiteral("values.PaletteCustomAccentColor"));
    // The damaged bytes were stored while the custom accent was off. Switching it on makes the
    // grey fallback the live accent.
    DefaultsController::shared().setValue(true, QStringLiteral("values.PaletteCustomAccent"));
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Cannot decode color!")));
    EXPECT_EQ(palette->customAccent(), Color::calibratedRGB(2.0 / 3, 2.0 / 3, 2.0 / 3, 1));
    EXPECT_EQ(palette->primaryAccentBase(), palette->customAccent());
}

// A custom accent chosen in one run is the accent of the next: the test runs itself again as
// another process over the same settings folder (so it sets up nothing before knowing which
// process it is).
TEST(QVXPaletteProcessTest, ACustomAccentStoredByOneProcessIsReadByTheNext)
{
    // The variable also marks the second process: if it is set and not empty, this run is the
    // reader and the value is its settings folder.
    const QByteArray folder = qgetenv("QUORVANTA_PALETTE_SETTINGS");
    const Color chosen = Color::calibratedRGB(0.8, 0.25, 0.5, 1);
    if (!folder.isEmpty()) {
        // The second process.
        qputenv("XDG_CONFIG_HOME", folder);
        std::unique_ptr<QVXPalette> palette = QVXPalette::makeSharedPalette();
        EXPECT_TRUE(palette->useCustomAccent());
        EXPECT_EQ(palette->customAccent(), chosen);
        EXPECT_EQ(palette->primaryAccentBase(), chosen);
        // Returning here keeps the second process from storing anything or starting a third.
        return;
    }
    {
        std::unique_ptr<QVXPalette> palette = QVXPalette::makeSharedPalette();
        DefaultsController::shared().setValue(data(chosen), QStringLiteral("values.PaletteCustomAccentColor"));
        DefaultsController::shared().setValue(true, QStringLiteral("values.PaletteCustomAccent"));
        // The second process reads from storage, so the values must be written out before it
        // starts; if that fails there is nothing to compare.
        ASSERT_TRUE(platform::foundation::UserDefaults::standard().synchronize());
    }
    // Removes both keys however the function is left, a failed ASSERT below included, so that
    // later tests in this process find no stored accent.
    const auto forget = qScopeGuard([] {
        for (const QString &key : {QVXPalette::customAccentKey(), QVXPalette::customAccentColorKey()})
            platform::foundation::UserDefaults::standard().removeObject(key);
    });
    QProcess next;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both processes get the same folder this way. XDG_CONFIG_HOME must not be empty here, or the
    // second process would take itself for the first.
    environment.insert(QStringLiteral("QUORVANTA_PALETTE_SETTINGS"), qEnvironmentVariable("XDG_CONFIG_HOME"));
    next.setProcessEnvironment(environment);
    // The filter limits the second process to this test, so its exit code speaks for this test
    // alone. It must be changed along with the test's name, because a run that matches no test may
    // also exit with 0.
    next.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=QVXPaletteProcessTest.ACustomAccentStoredByOneProcessIsReadByTheNext")});
    ASSERT_TRUE(next.waitForFinished(60000));
    EXPECT_EQ(next.exitCode(), 0) << next.readAllStandardOutput().toStdString();
}

}  // namespace
