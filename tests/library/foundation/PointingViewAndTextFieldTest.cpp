/*
 * Tests a callout view with an arrow, a rounded rectangle with faded fill and rim, and a text
 * field that posts a notice when it gives up the focus. The two views are checked through their
 * geometry and through pixels of a drawn image, whose y runs down while the callout's outline has
 * y running up. The text field tests use a real active window with a second field, because the
 * notice depends on the focus moving from one to the other.
 */
#include "library/controls/VXTextField.h"
#include "library/views/VXPointingView.h"
#include "library/views/VXRoundedRect.h"

#include "platform/controls/Formatter.h"
#include "platform/foundation/NotificationCenter.h"

#include "DrawnView.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

// On a side 200 long the tip is kept 14 away from both ends: 5 becomes 14, 300 becomes 186, and 90
// stays as it is. The outline has y running up, so the tip on the top side is at y 100.
TEST(PointingView, TheArrowTipIsClampedAlongItsSideAndStandsTenPointsOut)
{
    VXPointingView view;
    view.resize(200, 100);
    view.setPointingSide(VXPointingView::Top);
    struct Case {
        double distance;
        double tipX;
    };
    for (const Case &c : {Case{5, 14}, Case{300, 186}, Case{90, 90}}) {
        view.setDistance(c.distance);
        EXPECT_EQ(view.arrowTip(), QPointF(c.tipX, 100)) << c.distance;
        EXPECT_TRUE(view.outlinePath().contains(QPointF(c.tipX, 99))) << "the arrow is part of the outline";
    }
    // The box itself ends 10 below the tip; away from the arrow nothing is drawn above it.
    EXPECT_FALSE(view.outlinePath().contains(QPointF(100, 95)));

    // Drawn (y down): the arrow's column is dark right under the top edge, beside it clear.
    view.setDistance(100);
    const QImage image = drawnView(view);
    EXPECT_GT(qAlpha(image.pixel(100, 3)), 150);
    EXPECT_EQ(qAlpha(image.pixel(40, 3)), 0);
    // An opacity of 0.8 gives an alpha of about 204, inside the bounds of 150 and 220.
    EXPECT_GT(qAlpha(image.pixel(40, 50)), 150) << "the box is filled at 0.8";
    EXPECT_LT(qAlpha(image.pixel(40, 50)), 220);
}

TEST(PointingView, SubviewsGoIntoTheContainerWhichStaysClearOfTheArrow)
{
    VXPointingView view;
    view.resize(200, 100);
    auto *label = new QWidget;
    label->setGeometry(5, 5, 20, 20);
    view.addSubview(label);
    EXPECT_EQ(label->parentWidget(), view.containerView());
    EXPECT_EQ(view.children().size(), 1) << "the container is the only direct subview";

    // A child given to the callout directly (as an interface file does) is moved on the next pass.
    auto *stray = new QWidget(&view);
    // The move waits for the event loop, so the stray keeps the callout as its parent until events
    // are processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(stray->parentWidget(), view.containerView());

    struct Case {
        int side;
        QRect containerFrame;  // y down
    };
    // Each frame leaves about 10 points free on the arrow's side and 1 or 2 on the others. For
    // Left in a view of 200 by 100, x runs from 10 to 198 and y from 1 to 99.
    for (const Case &c : {Case{VXPointingView::Left, QRect(10, 1, 188, 98)},
                          Case{VXPointingView::Top, QRect(1, 11, 198, 88)},
                          Case{VXPointingView::Right, QRect(1, 1, 188, 98)},
                          Case{VXPointingView::Bottom, QRect(1, 2, 198, 88)}}) {
        view.setPointingSide(c.side);
        EXPECT_EQ(view.containerView()->geometry(), c.containerFrame) << c.side;
    }
    // After side 8 the container starts 10 points above the bottom edge, and the content is still
    // placed in it.
    EXPECT_EQ(view.height() - view.containerView()->geometry().bottom() - 1, 10);
    // The label kept its own position of (5, 5) and the container now starts at (1, 2), which adds
    // up to (6, 7).
    EXPECT_EQ(label->mapTo(&view, QPoint()), QPoint(6, 7));

    // Qt holds back the resize event of a hidden widget, so the view is shown before its size
    // changes. The container then grows by the same 100 and 50: from 198 to 298 and from 88 to
    // 138.
    view.show();
    view.resize(300, 150);
    EXPECT_EQ(view.containerView()->geometry(), QRect(1, 2, 298, 138)) << "flexible width and height";
}

TEST(RoundedRect, ANewOneDrawsAFadingRimOverAFadingFill)
{
    VXRoundedRect rect;
    rect.resize(100, 60);
    const QImage image = drawnView(rect);
    // The expected alphas are about 128 for the rim and 102 falling to 51 for the fill. The
    // tolerances are there because the end rows already lie a little way into the fade.
    EXPECT_NEAR(qAlpha(image.pixel(50, 0)), 0.5 * 255, 8) << "rim at the top";
    EXPECT_LT(qAlpha(image.pixel(50, 59)), 6) << "rim fades out at the bottom";
    EXPECT_NEAR(qAlpha(image.pixel(50, 1)), 0.4 * 255, 6) << "fill at the top";
    EXPECT_NEAR(qAlpha(image.pixel(50, 58)), 0.2 * 255, 6) << "fill at the bottom";
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the corner is rounded";
    EXPECT_EQ(qRed(image.pixel(50, 30)), 0) << "black";

    rect.setTopFillColorName(QStringLiteral("1 0 0 1"));
    // The name is a string of colour components, and setting it changes the colour itself, not
    // just the stored text.
    EXPECT_GT(rect.topFillColor().red(), 0.99);
    EXPECT_DOUBLE_EQ(rect.cornerRadius(), 10);
}

// Refuses any text that is not a whole number.
class WholeNumbers : public platform::controls::Formatter {
public:
    // The value is written only on success, so a refused text leaves the caller's value untouched.
    // The error text is optional and skipped when no place for it is given.
    bool getObjectValue(QVariant &value, const QString &string, QString *error) const override
    {
        bool ok = false;
        const int number = string.toInt(&ok);
        if (!ok && error)
            *error = QStringLiteral("not a whole number");
        if (ok)
            value = number;
        return ok;
    }
};

// The window owns both fields as Qt children, so the plain pointers last as long as it does.
class TextFieldFocus : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(200, 80);
        field = new VXTextField(window.get());
        field->setGeometry(10, 10, 100, 22);
        other = new QLineEdit(window.get());
        other->setGeometry(10, 40, 100, 22);
        window->show();
        window->activateWindow();
        // Focus changes reach the widgets only in an active window, so the setup stops here if
        // activation fails.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        auto &centre = platform::foundation::NotificationCenter::defaultCenter();
        token = centre.addObserver(VXTextField::resignFirstResponderNotification(), field,
                                   [this](const platform::foundation::Notification &) { ++notices; });
    }
    // The callback captures the fixture, so it has to be unregistered before the fixture is
    // destroyed.
    void TearDown() override { platform::foundation::NotificationCenter::defaultCenter().removeObserver(token); }

    void typeIntoFieldThenFocusTheOther(const QString &text)
    {
        field->editor().setFocus(Qt::TabFocusReason);
        // Selecting everything makes the typed text replace the old content instead of adding to
        // it.
        field->editor().selectAll();
        QTest::keyClicks(&field->editor(), text);
        other->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<QWidget> window;
    VXTextField *field = nullptr;
    QLineEdit *other = nullptr;
    platform::foundation::ObserverToken token;
    int notices = 0;
};

TEST_F(TextFieldFocus, LosingFocusEndsTheEditAndPostsOneNotice)
{
    typeIntoFieldThenFocusTheOther(QStringLiteral("renamed"));
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(field->stringValue(), QStringLiteral("renamed"));

    // Switching windows is not giving the focus up.
    field->editor().setFocus(Qt::TabFocusReason);
    // The event is sent by hand with the reason Qt uses when another window becomes active. The
    // count must stay at 1, since the user returns to the same field afterwards.
    QFocusEvent deactivated(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(&field->editor(), &deactivated);
    EXPECT_EQ(notices, 1);
}

TEST_F(TextFieldFocus, AFieldThatRefusesToResignPostsNothingAndKeepsTheFocus)
{
    field->setFormatter(new WholeNumbers);
    // "3x" fails the conversion, so the edit cannot end. The focus goes back to the field although
    // the other one had asked for it.
    typeIntoFieldThenFocusTheOther(QStringLiteral("3x"));
    EXPECT_EQ(notices, 0);
    EXPECT_TRUE(field->editor().hasFocus()) << "the refused text stays for mending";

    field->editor().selectAll();
    QTest::keyClicks(&field->editor(), QStringLiteral("34"));
    other->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(notices, 1);
    // The value is the number produced by the formatter, not the typed string.
    EXPECT_EQ(field->objectValue(), QVariant(34));
}

}  // namespace
