#include "ControlsFixture.h"

#include "platform/controls/Button.h"
#include "platform/controls/ButtonCell.h"
#include "platform/controls/TitleFitting.h"

#include <QApplication>
#include <QTest>

using namespace platform::controls;

using ButtonTest = ControlsFixture;

TEST_F(ButtonTest, AClickInsideSendsTheActionOnceAndAPressDraggedOutsideSendsNothing)
{
    auto *apply = outlet<Button>("applyButton");
    QTest::mouseClick(apply, Qt::LeftButton, {}, apply->rect().center());
    EXPECT_EQ(sent("apply:"), 1);

    const QPointF inside = apply->rect().center();
    press(apply, inside);
    EXPECT_TRUE(apply->isHighlighted());
    drag(apply, QPointF(-20, inside.y()));
    EXPECT_FALSE(apply->isHighlighted()) << "the highlight follows the pointer";
    drag(apply, inside);
    EXPECT_TRUE(apply->isHighlighted());
    drag(apply, QPointF(-20, inside.y()));
    release(apply, QPointF(-20, inside.y()));
    EXPECT_EQ(sent("apply:"), 1) << "released outside";
    EXPECT_FALSE(apply->isHighlighted());

    apply->setEnabled(false);
    QTest::mouseClick(apply, Qt::LeftButton, {}, inside.toPoint());
    apply->performClick();
    EXPECT_EQ(sent("apply:"), 1) << "a disabled button does nothing";
}

TEST_F(ButtonTest, ReturnClicksTheDefaultButtonOfTheWindow)
{
    auto *apply = outlet<Button>("applyButton");
    EXPECT_TRUE(apply->isDefaultButton());
    QTest::keyClick(&root(), Qt::Key_Return);
    QTest::keyClick(&root(), Qt::Key_Enter);
    EXPECT_EQ(sent("apply:"), 2);
    apply->setKeyEquivalent(QString());
    QTest::keyClick(&root(), Qt::Key_Return);
    EXPECT_EQ(sent("apply:"), 2);
}

TEST_F(ButtonTest, EachButtonTypeMovesItsStateOnAClick)
{
    using Type = Button::ButtonType;
    using State = Button::State;
    struct Case {
        Type type;
        State before;
        State after;
    };
    const Case cases[] = {
        {Type::Switch, State::Off, State::On},        {Type::Switch, State::On, State::Off},
        {Type::Switch, State::Mixed, State::On},      {Type::PushOnPushOff, State::Off, State::On},
        {Type::Toggle, State::On, State::Off},        {Type::MomentaryPushIn, State::Off, State::Off},
        {Type::Radio, State::On, State::On},
    };
    for (const Case &c : cases) {
        Button button;
        button.setButtonType(c.type);
        button.setAllowsMixedState(true);
        button.setState(c.before);
        int clicks = 0;
        QObject::connect(&button, &Button::clicked, [&] { ++clicks; });
        button.performClick();
        EXPECT_EQ(button.state(), c.after) << int(c.type) << " from " << int(c.before);
        EXPECT_EQ(clicks, 1);
    }

    Button refuses;
    refuses.setButtonType(Type::Switch);
    refuses.setState(State::Mixed);
    EXPECT_EQ(refuses.state(), State::On) << "mixed only where allowed";
}

TEST_F(ButtonTest, RadioButtonsWithOneActionAreOneChoice)
{
    QWidget group;
    Button *radios[3];
    for (Button *&radio : radios) {
        radio = new Button(&group);
        radio->setButtonType(Button::ButtonType::Radio);
        radio->setAction(QStringLiteral("pickShape:"));
    }
    auto *other = new Button(&group);
    other->setButtonType(Button::ButtonType::Radio);
    other->setAction(QStringLiteral("pickColour:"));
    other->setState(Button::State::On);

    radios[0]->performClick();
    radios[2]->performClick();
    EXPECT_EQ(radios[0]->state(), Button::State::Off);
    EXPECT_EQ(radios[2]->state(), Button::State::On);
    EXPECT_EQ(other->state(), Button::State::On) << "another action is another choice";
}

TEST_F(ButtonTest, TheSwitchFromTheInterfaceFileTogglesAndReportsItsState)
{
    auto *grid = outlet<Button>("gridSwitch");
    EXPECT_EQ(grid->buttonType(), Button::ButtonType::Switch);
    EXPECT_EQ(grid->state(), Button::State::On);
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->rect().center());
    ASSERT_EQ(sent("toggleGrid:"), 1);
    EXPECT_EQ(values("toggleGrid:").first().toInt(), 0) << "the action sees the new state";
}

TEST_F(ButtonTest, AnInterfaceFileAttachesACellByClassNameWithItsAttributes)
{
    auto *padded = outlet<Button>("paddedButton");
    auto *cell = qobject_cast<PaddedTestCell *>(padded->cell());
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->controlView(), padded);
    EXPECT_EQ(cell->padding, 12) << "an attribute given before the class still reaches the cell";
    EXPECT_EQ(padded->cellClass(), QStringLiteral("PaddedTestCell"));

    padded->setCellClass(QStringLiteral("NoSuchCell"));
    EXPECT_EQ(padded->cell(), cell) << "an unknown class keeps the cell";
}

TEST_F(ButtonTest, ImagesArePlacedByPositionAndLayoutDirection)
{
    Button button(QStringLiteral("Title"));
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::black);
    button.setImage(image);
    button.setBordered(false);
    auto *cell = button.buttonCell();
    const QRectF content(0, 0, 200, 30);
    using Position = Button::ImagePosition;

    struct Case {
        Position position;
        Qt::LayoutDirection direction;
        Position resolved;
    };
    const Case cases[] = {
        {Position::Leading, Qt::LeftToRight, Position::Left},
        {Position::Leading, Qt::RightToLeft, Position::Right},
        {Position::Trailing, Qt::LeftToRight, Position::Right},
        {Position::Trailing, Qt::RightToLeft, Position::Left},
        {Position::Above, Qt::RightToLeft, Position::Above},
    };
    for (const Case &c : cases) {
        button.setImagePosition(c.position);
        button.setLayoutDirection(c.direction);
        EXPECT_EQ(button.resolvedImagePosition(), c.resolved);
        const auto layout = cell->layoutContent(content);
        switch (c.resolved) {
        case Position::Left: EXPECT_LT(layout.image.right(), layout.title.left()); break;
        case Position::Right: EXPECT_GT(layout.image.left(), layout.title.left()); break;
        case Position::Above: EXPECT_LE(layout.image.bottom(), layout.title.top()); break;
        default: break;
        }
    }

    button.setLayoutDirection(Qt::LeftToRight);
    button.setImagePosition(Position::ImageOnly);
    EXPECT_TRUE(cell->layoutContent(content).title.isEmpty());
    button.setImagePosition(Position::NoImage);
    EXPECT_TRUE(cell->layoutContent(content).image.isEmpty());

    // Too big for the room beside the title: shrunk with its aspect kept, unless not scaled.
    button.setImage(QImage(80, 40, QImage::Format_ARGB32));
    button.setImagePosition(Position::Left);
    const QRectF tight(0, 0, 200, 20);
    EXPECT_DOUBLE_EQ(cell->layoutContent(tight).image.height(), 20);
    EXPECT_DOUBLE_EQ(cell->layoutContent(tight).image.width(), 40);
    button.setImageScaling(Button::ImageScaling::None);
    EXPECT_DOUBLE_EQ(cell->layoutContent(tight).image.width(), 80);

    // Unbordered, the intrinsic width is image, gutter and title.
    button.setImage(image);
    const QSizeF title = cell->titleSize();
    EXPECT_DOUBLE_EQ(button.intrinsicContentSize().width(), 16 + ButtonCell::gutter + title.width());
}

TEST_F(ButtonTest, TheAlternateTitleShowsWhileOn)
{
    Button button(QStringLiteral("Play"));
    button.setAlternateTitle(QStringLiteral("Pause"));
    button.setButtonType(Button::ButtonType::Toggle);
    EXPECT_EQ(button.displayedTitle().text, QStringLiteral("Play"));
    button.performClick();
    EXPECT_EQ(button.displayedTitle().text, QStringLiteral("Pause"));
}

TEST_F(ButtonTest, TheDisclosureTrianglePointsRightWhileOffAndDownWhileOn)
{
    Button button;
    button.setBezelStyle(Button::BezelStyle::Disclosure);
    button.setButtonType(Button::ButtonType::PushOnPushOff);
    button.setBordered(false);
    EXPECT_EQ(button.intrinsicContentSize(), QSizeF(13, 13)) << "the triangle alone";
    button.resize(13, 13);
    const auto drawn = [&] {
        QImage picture(button.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        button.render(&picture);
        return picture;
    };
    // Right of the centre on the middle row is inside a right-pointing triangle only; below the
    // centre in the middle column inside a down-pointing one only.
    const QPoint right(8, 6), below(6, 8);
    QImage off = drawn();
    EXPECT_LT(off.pixelColor(right).lightness(), 200);
    EXPECT_GT(off.pixelColor(below.x() + 3, below.y() + 3).lightness(), 200);
    button.performClick();
    QImage on = drawn();
    EXPECT_LT(on.pixelColor(below).lightness(), 200);
    EXPECT_GT(on.pixelColor(right.x() + 3, right.y() - 3).lightness(), 200);
}

// A title too wide for its room loses its head, tail or middle to an ellipsis by the mode, or is
// left whole for clipping and wrapping; the wrapping modes ask the drawing to wrap.
TEST(ButtonTitleFitting, EachModeFitsTheTitleItsOwnWay)
{
    const QFontMetricsF metrics(QFont(QStringLiteral("DejaVu Sans"), 12));
    const QString title = QStringLiteral("Beginning middle end");
    const double room = metrics.horizontalAdvance(title) / 2;
    const QChar ellipsis(0x2026);
    struct Case {
        Button::LineBreakMode mode;
        int flags;
        bool startsWhole, endsWhole, elided;
    } cases[] = {
        {Button::LineBreakMode::TruncatingTail, 0, true, false, true},
        {Button::LineBreakMode::TruncatingHead, 0, false, true, true},
        {Button::LineBreakMode::TruncatingMiddle, 0, true, true, true},
        {Button::LineBreakMode::Clipping, 0, true, true, false},
        {Button::LineBreakMode::WordWrapping, Qt::TextWordWrap, true, true, false},
        {Button::LineBreakMode::CharWrapping, Qt::TextWrapAnywhere, true, true, false},
    };
    for (const Case &c : cases) {
        QString text = title;
        EXPECT_EQ(fitTitle(c.mode, metrics, text, room), c.flags) << int(c.mode);
        EXPECT_EQ(text.contains(ellipsis), c.elided) << int(c.mode);
        EXPECT_EQ(text.startsWith(QStringLiteral("Beg")), c.startsWhole) << int(c.mode);
        EXPECT_EQ(text.endsWith(QStringLiteral("end")), c.endsWhole) << int(c.mode);
        if (c.elided) {
            EXPECT_LE(metrics.horizontalAdvance(text), room) << int(c.mode);
        }
    }
}

// A button and a pop-up that Tab comes to show it by a ring, which goes when the keyboard goes.
TEST_F(ButtonTest, AControlWithTheKeyboardShowsIt)
{
    for (const char *name : {"applyButton", "sizePopUp"}) {
        SCOPED_TRACE(name);
        auto *control = outlet<Button>(name);
        ASSERT_TRUE(control);
        if (control->hasFocus())
            QTest::keyClick(control, Qt::Key_Tab);
        ASSERT_FALSE(control->hasFocus());
        const QImage without = control->grab().toImage();
        for (int press = 0; press < 20 && !control->hasFocus(); ++press)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &root(), Qt::Key_Tab);
        ASSERT_TRUE(control->hasFocus()) << "Tab does not reach it";
        EXPECT_NE(control->grab().toImage(), without) << "the control looks the same with the keyboard";
        QTest::keyClick(control, Qt::Key_Tab);
        ASSERT_FALSE(control->hasFocus());
        EXPECT_EQ(control->grab().toImage(), without) << "the ring stays when the keyboard has gone";
    }
}
