/*
 * Checks how a button builds the name of a drawing operation from its symbol and state, looks it
 * up in a style kit and falls back when there is none, and how it picks a shadow and sends its
 * action. The tests register operations that paint nothing and only record their calls. Painting
 * is forced with grab, after which the recorded calls show what the button chose. The kits are a
 * registry shared by the whole program, so the fixture removes its own kit after each test.
 */
#include "library/controls/VXSymbolButton.h"

#include <gtest/gtest.h>


namespace {

const QString kit = QStringLiteral("FixtureStyleKit");

struct Call {
    QString operation;
    QSizeF size;
    double state;
    bool on;
};

class SymbolButtonTest : public ::testing::Test {
protected:
    // The registered drawings hold a pointer to this fixture, so they must be gone before it is
    // destroyed. Removing the kit also lets the next test start with no operations.
    void TearDown() override { VXStyleKitDrawings::removeKit(kit); }
    void add(const QString &operation)
    {
        VXStyleKitDrawings::registerDrawing(kit, operation, [this, operation](QPainter &, const QSizeF &size, double state, bool on) {
            calls.push_back({operation, size, state, on});
        });
    }
    // The operation drawn for each (visual state, on) pair, in the order disabled, normal, hover, down.
    QStringList drawnPerState(VXSymbolButton &button, bool on)
    {
        QStringList drawn;
        // The on flag is separate from the visual state, which follows from the enabled, hovered
        // and mouse down flags set in the loop.
        button.setState(on ? 1 : 0);
        // Each pass sets the three flags afresh, so nothing carries over from the pass before. For
        // state 2 the button is enabled and hovered but not down.
        for (int state : {0, 1, 2, 3}) {
            button.setEnabled(state != 0);
            button.setHovered(state == 2);
            button.setMouseDown(state == 3);
            calls.clear();
            button.grab();
            // An empty name stands for a button that drew nothing, which keeps the list at four
            // entries.
            drawn << (calls.empty() ? QString() : calls.back().operation);
        }
        return drawn;
    }
    std::vector<Call> calls;
};

TEST_F(SymbolButtonTest, TheGeneralOperationIsCalledForEveryStateWithStateAndOnFlag)
{
    add(QStringLiteral("drawCloseWithState:isOn:"));
    add(QStringLiteral("drawCloseDown"));
    VXSymbolButton button;
    button.resize(20, 16);
    button.setStyleKitName(kit);
    button.setSymbolName(QStringLiteral("Close"));
    const QString general = QStringLiteral("drawCloseWithState:isOn:");
    // The operation that takes the state and the on flag wins in the four states, even though a
    // separate drawing for the down state is registered too.
    EXPECT_EQ(drawnPerState(button, false), QStringList(4, general));
    button.setState(1);
    button.setEnabled(true);
    button.setMouseDown(true);
    calls.clear();
    button.grab();
    ASSERT_EQ(calls.size(), 1u);
    // The state is passed as a number in the order used above, so a pressed button gives 3.
    EXPECT_EQ(calls[0].state, 3.0);
    EXPECT_TRUE(calls[0].on);
}

TEST_F(SymbolButtonTest, MissingStateDrawingsFallBackAndAnOnButtonSwapsNormalAndDown)
{
    add(QStringLiteral("drawClose"));
    add(QStringLiteral("drawCloseDown"));
    VXSymbolButton button;
    button.resize(20, 16);
    button.setStyleKitName(kit);
    button.setSymbolName(QStringLiteral("Close"));
    const QString plain = QStringLiteral("drawClose"), down = QStringLiteral("drawCloseDown");
    EXPECT_EQ(drawnPerState(button, false), (QStringList{plain, plain, plain, down}));
    // Switched on, the button draws the down picture in its normal state and the plain one while
    // pressed. Disabled and hover have no drawing of their own and still fall back to the plain
    // one.
    EXPECT_EQ(drawnPerState(button, true), (QStringList{plain, down, plain, plain}));
}

TEST_F(SymbolButtonTest, FlexibleSizeFindsOnlySizedOperationsAndPassesTheBounds)
{
    add(QStringLiteral("drawClose"));
    VXSymbolButton button;
    button.resize(30, 18);
    button.setStyleKitName(kit);
    button.setSymbolName(QStringLiteral("Close"));
    button.setFlexibleSize(true);
    // The name is formed whether or not such an operation exists. The current operation is empty
    // because the kit has only a drawing without a size.
    EXPECT_EQ(button.selectorOfType(QStringLiteral("Down")), QStringLiteral("drawCloseDownWithSize:"));
    EXPECT_TRUE(button.currentOperation().isEmpty());
    add(QStringLiteral("drawCloseWithSize:"));
    // The flag is set again after the sized operation has been registered, and the next drawing
    // then uses it.
    button.setFlexibleSize(true);
    calls.clear();
    button.grab();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].operation, QStringLiteral("drawCloseWithSize:"));
    EXPECT_EQ(calls[0].size, QSizeF(30, 18));
}

TEST_F(SymbolButtonTest, ShadowsFollowTheStateAndTheDefaultKitDrawsOnlyTheImage)
{
    add(QStringLiteral("drawClose"));
    platform::appkit::TextShadow normal, down;
    // The two blur radii differ so that the comparisons can tell the shadows apart.
    normal.blurRadius = 1;
    down.blurRadius = 3;
    VXStyleKitDrawings::registerShadow(kit, QStringLiteral("shadowForClose"), [normal] { return normal; });
    VXStyleKitDrawings::registerShadow(kit, QStringLiteral("shadowForCloseDown"), [down] { return down; });
    VXSymbolButton button;
    button.setStyleKitName(kit);
    button.setSymbolName(QStringLiteral("Close"));
    EXPECT_EQ(button.currentShadow(), normal);
    button.setMouseDown(true);
    EXPECT_EQ(button.currentShadow(), down);
    button.setMouseDown(false);
    button.setHovered(true);
    EXPECT_EQ(button.currentShadow(), normal) << "no hover shadow: the default";

    VXSymbolButton plain;
    plain.resize(10, 10);
    EXPECT_EQ(plain.styleKitName(), QStringLiteral("VXSymbolStyleKit"));
    plain.setSymbolName(QStringLiteral("Close"));
    EXPECT_TRUE(plain.currentOperation().isEmpty());
    EXPECT_FALSE(plain.currentShadow());
    QImage red(4, 4, QImage::Format_ARGB32);
    red.fill(Qt::red);
    // The picture of 4 by 4 is smaller than the button of 10 by 10. The pixel read next is near
    // the middle, clear of the button's edges.
    plain.setImage(red);
    EXPECT_EQ(plain.grab().toImage().pixelColor(5, 5).red(), 255);
}

TEST_F(SymbolButtonTest, OnlyAReleaseOverTheButtonSendsTheAction)
{
    VXSymbolButton button;
    int sent = 0;
    button.setAction(QStringLiteral("fire:"));
    QWidget window;
    auto *host = new platform::appkit::View(&window);
    // The host is the button's target and handles its action by name. The handler counts how often
    // the action arrives.
    host->setCommandHandler(QStringLiteral("fire:"), [&sent](QObject *) { ++sent; });
    button.setParent(host);
    button.setTarget(host);
    platform::appkit::Event event;
    button.mouseEntered(event);
    button.mouseDown(event);
    // The pointer leaves before the release, which must cancel the click. The second sequence
    // stays inside and sends the action once.
    button.mouseExited(event);
    button.mouseUp(event);
    EXPECT_EQ(sent, 0);
    button.mouseEntered(event);
    button.mouseDown(event);
    button.mouseUp(event);
    EXPECT_EQ(sent, 1);
    // The button is a local object and not on the heap. The window is destroyed first and would
    // delete it as a child of the host, so it has to be detached here.
    button.setParent(nullptr);
}

}  // namespace
