// The mouse wheel over an open holder's settings panel, turned on a real X server: the panel has
// no scrolling of its own, so the holder list it stands in scrolls, as it does over any other row.
#include "TemplateWindowFixture.h"

#include "platform/controls/ScrollView.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>

using namespace applicationtest;

namespace {

// The pointer moved to the point of the screen and the wheel turned a notch down there, by the X
// server's test extension, as the person's mouse does it.
bool turnWheelDownAt(QPoint global)
{
    const QString x = QString::number(global.x()), y = QString::number(global.y());
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), x, y}) == 0
           && QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("5")}) == 0;
}

class HolderPanelWheelTest : public TemplateWindowFixture {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb")
            || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "needs an X server and xdotool";
        TemplateWindowFixture::SetUp();
    }
};

}  // namespace

TEST_F(HolderPanelWheelTest, TheWheelOverAnOpenHoldersEffectsScrollsTheHolderList)
{
    openTemplate(QStringLiteral("Wood Table"));
    LMHolderSettingsPanel &panel = openRow(placed(0));
    auto *scroller = window->findChild<platform::controls::ScrollView *>(QStringLiteral("placeholderScrollView"));
    ASSERT_TRUE(scroller);
    QScrollBar *bar = scroller->verticalScroller();
    const int before = bar->value();
    ASSERT_LT(before, bar->maximum()) << "the list has no room left to scroll down";

    // Over the first effect of the panel, where the person sees it.
    VXListView *effects = panel.effectList();
    ASSERT_TRUE(effects);
    const QPoint onEffect(effects->width() / 2, 10);
    ASSERT_TRUE(isClickable(effects, onEffect));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_TRUE(turnWheelDownAt(effects->mapToGlobal(onEffect)));
    EXPECT_TRUE(testsupport::spinEventLoopUntil([bar, before] { return bar->value() != before; }))
        << "the wheel turned over the panel scrolled nothing";
    EXPECT_GT(bar->value(), before);
}
