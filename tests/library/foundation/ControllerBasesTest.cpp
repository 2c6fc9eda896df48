/*
 * Checks how the view and window controller bases pick their interface file, load it on demand,
 * and report closing. The small classes below differ mainly in name, since the class name decides
 * which file of the fixture bundle is used. Window controllers search up through their base
 * classes, while view controllers use their own class only. Loading happens when the window or
 * view is first asked for, and closing is reported later through the event loop.
 */
#include "library/interface/VXViewController.h"
#include "library/interface/VXWindowController.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/LogCapture.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

using platform::foundation::Bundle;
using platform::foundation::LogCapture;

namespace {

// Q_OBJECT is needed in each of these classes even without signals: it gives the class its own
// name at run time. Without it the class would report the name of its base, and the file lookup
// would go by that.
class FixtureViewController : public VXViewController {
    Q_OBJECT
public:
    using VXViewController::VXViewController;
};

// Has no file of its own; the file of its base must not be taken.
class FixtureDerivedViewController : public FixtureViewController {
    Q_OBJECT
public:
    using FixtureViewController::FixtureViewController;
};

class FixtureMiddleWindowController : public VXWindowController {
    Q_OBJECT
public:
    using VXWindowController::VXWindowController;
    // Counts the calls of windowDidClose, so a missing call and a repeated one both show.
    int closes = 0;

protected:
    void windowDidClose() override { ++closes; }
};

class FixtureLeafWindowController : public FixtureMiddleWindowController {
    Q_OBJECT
public:
    using FixtureMiddleWindowController::FixtureMiddleWindowController;
};

class FixtureOrphanWindowController : public VXWindowController {
    Q_OBJECT
public:
    using VXWindowController::VXWindowController;
};

class FixtureUntitledWindowController : public VXWindowController {
    Q_OBJECT
public:
    using VXWindowController::VXWindowController;
};

class ControllerBases : public ::testing::Test {
protected:
    // The controllers are given a pointer to this bundle. As a fixture member it outlives them,
    // because they are locals of the test bodies.
    Bundle fixture{testsupport::testDataPath(QStringLiteral("Controllers"))};
};

TEST_F(ControllerBases, WindowFileIsFoundThroughTheNearestBaseWithOne)
{
    FixtureLeafWindowController leaf(QString(), &fixture);
    EXPECT_EQ(leaf.nibName(), QStringLiteral("FixtureMiddleWindowController"));
    EXPECT_FALSE(leaf.isLoaded());
    EXPECT_FALSE(leaf.isVisible());
    EXPECT_FALSE(leaf.isLoaded()) << "asking for visibility loads nothing";
    ASSERT_NE(leaf.window(), nullptr);
    EXPECT_TRUE(leaf.isLoaded());

    FixtureOrphanWindowController orphan(QString(), &fixture);
    // No class on the way up has a file here, so the search ends with the name of the last base.
    // Loading that fails too, which gives the null window and the warning.
    EXPECT_EQ(orphan.nibName(), QStringLiteral("VXWindowController"));
    LogCapture log;
    EXPECT_EQ(orphan.window(), nullptr);
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: FixtureOrphanWindowController could not load window from")));
    EXPECT_TRUE(log.contains(QStringLiteral("in VXWindowController.ui")));
}

TEST_F(ControllerBases, ViewFileIsTheOwnClassOnlyAndAFailedLoadIsRetried)
{
    FixtureViewController own(QString(), &fixture);
    EXPECT_NE(own.view(), nullptr);

    FixtureDerivedViewController derived(QString(), &fixture);
    EXPECT_EQ(derived.nibName(), QStringLiteral("FixtureDerivedViewController"));
    LogCapture log;
    EXPECT_EQ(derived.view(), nullptr);
    // The second read is deliberate: a failed load is not remembered, so each read tries again and
    // warns again, which makes two lines.
    EXPECT_EQ(derived.view(), nullptr);
    const QString warning = QStringLiteral("Warning: FixtureDerivedViewController could not load view from %1 in "
                                           "FixtureDerivedViewController")
                                .arg(fixture.path());
    EXPECT_EQ(log.lines().filter(warning).size(), 2) << log.lines().join('\n').toStdString();

    derived.setNibName(QStringLiteral("FixtureViewController"));
    EXPECT_NE(derived.view(), nullptr) << "the next read loads again";
}

TEST_F(ControllerBases, TitleIsReplacedByItsControlsEntryOnly)
{
    FixtureMiddleWindowController titled(QString(), &fixture);
    ASSERT_NE(titled.window(), nullptr);
    // The "%1" stays in the title as plain text; nothing fills it in at this stage.
    EXPECT_EQ(titled.window()->windowTitle(), QStringLiteral("The document %1 does not exist."));

    FixtureUntitledWindowController plain(QString(), &fixture);
    ASSERT_NE(plain.window(), nullptr);
    EXPECT_EQ(plain.window()->windowTitle(), QStringLiteral("A title of no table"));
}

TEST_F(ControllerBases, DidCloseComesAfterTheCloseAndTheWindowStaysLoaded)
{
    for (const bool forced : {false, true}) {
        // A new controller for each way of closing, so the count starts at 0 both times.
        FixtureMiddleWindowController controller(QString(), &fixture);
        controller.showWindow();
        if (forced)
            controller.forceCloseWindow();
        else
            controller.close();
        EXPECT_EQ(controller.closes, 0) << "not from within the close";
        // The report of the close is waiting in the event loop, so windowDidClose runs only here.
        QCoreApplication::processEvents();
        EXPECT_EQ(controller.closes, 1);
        EXPECT_TRUE(controller.isLoaded());
        EXPECT_FALSE(controller.isVisible());
        // Closing only hides the window. Giving it up takes this separate call.
        controller.unloadWindow();
        EXPECT_FALSE(controller.isLoaded());
    }
}

}  // namespace

#include "ControllerBasesTest.moc"
