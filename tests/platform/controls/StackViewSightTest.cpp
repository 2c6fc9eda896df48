#include "platform/animation/Layer.h"
#include "platform/animation/Transaction.h"
#include "platform/appkit/View.h"
#include "platform/controls/ScrollView.h"
#include "platform/controls/StackView.h"
#include "support/VisibleClick.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using platform::controls::ScrollView;
using platform::controls::StackView;

namespace {

// A window of 200 × 100 points with a long stack, detaching its views out of sight, in a scroll view.
class StackViewSightTest : public ::testing::Test {
protected:
    QWidget window;
    ScrollView *scroll = new ScrollView(&window);
    StackView *stack = new StackView;
    StackViewSightTest()
    {
        window.resize(200, 100);
        scroll->setGeometry(0, 0, 200, 100);
        stack->setSpacing(0);
        scroll->setDocumentView(stack);
        stack->setDetachesViewsOutOfSight(true);
    }
};

}  // namespace

// A long stack in a scroll view keeps only the views in or near sight in the widget tree.
TEST_F(StackViewSightTest, ViewsOutOfSightLeaveTheTreeAndComeBackWhenScrolledTo)
{
    std::vector<QWidget *> views;
    for (int i = 0; i < 100; ++i) {
        auto *view = new QWidget;
        view->setFixedHeight(20);
        stack->addView(view, StackView::Gravity::Top, StackView::Change::Animated);
        views.push_back(view);
    }
    stack->resize(200, 2000);
    window.show();
    QApplication::processEvents();

    EXPECT_EQ(stack->views(StackView::Gravity::Top).size(), 100);
    // In sight: the first 100 points, with a screenful beyond (rows 0…9 and their neighbours).
    EXPECT_TRUE(stack->isAttached(views[0]));
    EXPECT_TRUE(stack->isAttached(views[9]));
    EXPECT_FALSE(stack->isAttached(views[50]));
    EXPECT_EQ(views[50]->parentWidget(), nullptr);
    EXPECT_EQ(views[50]->geometry(), QRect(0, 1000, 200, 20));  // placed even while away

    scroll->scrollBy(QPointF(0, 990));
    QApplication::processEvents();
    EXPECT_TRUE(stack->isAttached(views[50]));
    EXPECT_TRUE(views[50]->isVisible());
    EXPECT_FALSE(stack->isAttached(views[0]));

    // A view hidden by its owner stays hidden, and a removed one never comes back.
    views[51]->hide();
    stack->removeView(views[52]);
    scroll->scrollBy(QPointF(0, -990));
    QApplication::processEvents();
    scroll->scrollBy(QPointF(0, 990));
    QApplication::processEvents();
    EXPECT_TRUE(views[51]->isHidden());
    EXPECT_EQ(views[52]->parentWidget(), nullptr);
    delete views[52];

    // Turned off, every view is in the tree again.
    stack->setDetachesViewsOutOfSight(false);
    EXPECT_TRUE(stack->isAttached(views[99]));
}

// Scrolling looks only at the rows near sight: after steps, jumps and a row grown between them,
// exactly the rows within a screenful of sight are in the tree, whatever their heights.
TEST_F(StackViewSightTest, AfterEveryScrollExactlyTheRowsNearSightAreInTheTree)
{
    const int heights[] = {10, 35, 20, 60, 5};
    std::vector<QWidget *> views;
    for (int i = 0; i < 200; ++i) {
        auto *view = new QWidget;
        view->setFixedHeight(heights[i % 5]);
        stack->addView(view, StackView::Gravity::Top, StackView::Change::Immediate);
        views.push_back(view);
    }
    stack->resize(200, stack->sizeHint().height());
    window.show();
    QApplication::processEvents();

    struct Step {
        const char *name;
        double by;
        int grownRow = -1;  // a row made taller before the step
    };
    const Step steps[] = {
        {"a small step down", 30},     {"another", 45},
        {"a jump far past sight", 2500}, {"a small step up", -40},
        {"a row above grows", 10, 120}, {"a row in sight grows", 15, 150},
        {"to the end", 1e6},           {"back to the top", -1e6},
        {"a jump into the middle", 2000},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        if (step.grownRow >= 0) {
            views[step.grownRow]->setFixedHeight(views[step.grownRow]->height() + 90);
            QApplication::processEvents();
        }
        scroll->scrollBy(QPointF(0, step.by));
        QApplication::processEvents();
        const double top = -stack->y();
        const QRectF sight(-200, top - 100, 600, 300);  // the clip view's 200 × 100 and a screenful around
        int inTree = 0;
        for (std::size_t i = 0; i < views.size(); ++i) {
            const bool near = QRectF(views[i]->geometry()).intersects(sight);
            EXPECT_EQ(stack->isAttached(views[i]), near) << "row " << i << " at " << views[i]->y() << ", sight from " << top;
            inTree += near;
        }
        EXPECT_GT(inTree, 3);
    }
}

// Views out of sight are out of the widget tree but still the stack's: they go with it, and one
// its owner deleted while it was away is forgotten, not deleted a second time.
TEST_F(StackViewSightTest, ViewsOutOfSightGoWithTheStack)
{
    std::vector<QPointer<QWidget>> views;
    for (int i = 0; i < 100; ++i) {
        auto *view = new QWidget;
        view->setFixedHeight(20);
        stack->addView(view, StackView::Gravity::Top);
        views.emplace_back(view);
    }
    stack->resize(200, 2000);
    window.show();
    QApplication::processEvents();
    ASSERT_FALSE(stack->isAttached(views[50]));
    ASSERT_FALSE(stack->isAttached(views[60]));
    delete views[60].data();
    scroll->scrollBy(QPointF(0, 1190));
    QApplication::processEvents();
    EXPECT_TRUE(stack->isAttached(views[61]));

    delete scroll;
    for (std::size_t i = 0; i < views.size(); ++i)
        EXPECT_TRUE(views[i].isNull()) << "row " << i;
}

namespace {

// A row whose whole picture is a sublayer's colour: a change of it reaches the row's picture only
// through the frame the change asks for, not through the row's own need to draw.
struct ColouredRow : platform::appkit::View {
    std::shared_ptr<platform::animation::Layer> fill = std::make_shared<platform::animation::Layer>();
    ColouredRow()
    {
        setFixedHeight(20);
        fill->setBackgroundColor(Qt::red);
        layer().addSublayer(fill);
    }
    void paint(const QColor &colour)
    {
        platform::animation::Transaction::begin();
        platform::animation::Transaction::setDisableActions(true);
        fill->setBackgroundColor(colour);
        platform::animation::Transaction::commit();
    }
    void resizeEvent(QResizeEvent *event) override
    {
        View::resizeEvent(event);
        platform::animation::Transaction::begin();
        platform::animation::Transaction::setDisableActions(true);
        fill->setFrame(QRectF(QPointF(0, 0), QSizeF(size())));
        platform::animation::Transaction::commit();
    }
};

QColor shownAt(QWidget &window, QWidget *row)
{
    return window.grab().toImage().pixelColor(row->mapTo(&window, QPoint(100, 10)));
}

}  // namespace

// Rows out of sight leave the tree and hear of no frames; a row changed while away and scrolled
// back into view shows its new picture, and a row drawn without ever being shown (a snapshot)
// never shows a stale one.
TEST_F(StackViewSightTest, ARowScrolledBackIntoViewShowsItsPictureAsItIsNow)
{
    std::vector<ColouredRow *> rows;
    for (int i = 0; i < 100; ++i) {
        rows.push_back(new ColouredRow);
        stack->addView(rows.back(), StackView::Gravity::Top);
    }
    stack->resize(200, 2000);
    window.show();
    QApplication::processEvents();
    ASSERT_EQ(shownAt(window, rows[1]), QColor(Qt::red));

    scroll->scrollBy(QPointF(0, 990));
    QApplication::processEvents();
    ASSERT_FALSE(stack->isAttached(rows[1]));
    rows[1]->paint(Qt::blue);
    QApplication::processEvents();
    scroll->scrollBy(QPointF(0, -990));
    QApplication::processEvents();
    ASSERT_TRUE(stack->isAttached(rows[1]));
    EXPECT_EQ(shownAt(window, rows[1]), QColor(Qt::blue));

    // In sight, a change reaches the screen with the next frame.
    rows[2]->paint(Qt::green);
    QApplication::processEvents();
    EXPECT_EQ(shownAt(window, rows[2]), QColor(Qt::green));

    // Never shown: drawn for a snapshot, changed, drawn again.
    ColouredRow loose;
    loose.resize(200, 20);
    EXPECT_EQ(loose.grab().toImage().pixelColor(100, 10), QColor(Qt::red));
    loose.paint(Qt::blue);
    QApplication::processEvents();
    EXPECT_EQ(loose.grab().toImage().pixelColor(100, 10), QColor(Qt::blue));
}

namespace {

// A row that draws itself in one colour and counts its drawings.
struct DrawnRow : platform::appkit::View {
    QColor colour = Qt::darkCyan;
    int drawings = 0;
    DrawnRow() { setFixedHeight(20); }
    void drawRect(QPainter &painter, const QRectF &) override
    {
        ++drawings;
        painter.fillRect(bounds(), colour);
    }
};

}  // namespace

// A row scrolled out of sight lets go of its drawing, and draws it again when it comes back.
TEST_F(StackViewSightTest, ARowOutOfSightLetsGoOfItsDrawingAndDrawsAgainWhenBack)
{
    std::vector<DrawnRow *> rows;
    for (int i = 0; i < 100; ++i) {
        rows.push_back(new DrawnRow);
        stack->addView(rows.back(), StackView::Gravity::Top);
    }
    stack->resize(200, 2000);
    window.show();
    QApplication::processEvents();
    ASSERT_EQ(shownAt(window, rows[1]), QColor(Qt::darkCyan));
    ASSERT_FALSE(rows[1]->layer().contents().isNull());
    const int drawings = rows[1]->drawings;

    scroll->scrollBy(QPointF(0, 990));
    QApplication::processEvents();
    ASSERT_FALSE(stack->isAttached(rows[1]));
    EXPECT_TRUE(rows[1]->layer().contents().isNull());

    scroll->scrollBy(QPointF(0, -990));
    QApplication::processEvents();
    EXPECT_EQ(shownAt(window, rows[1]), QColor(Qt::darkCyan));
    EXPECT_GT(rows[1]->drawings, drawings);
}

namespace {

// A row holding a text field a person can click into and leave with Tab.
struct FieldRow : QWidget {
    QLineEdit *field = new QLineEdit(this);
    explicit FieldRow(int index)
    {
        setFixedHeight(20);
        field->setObjectName(QStringLiteral("field %1").arg(index));
        field->setGeometry(10, 0, 100, 20);
    }
};

QString focusedName()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("(none)");
}

}  // namespace

// Tab walks the fields of the rows near sight in their order, before and after scrolling, and never
// into a row out of sight; a field scrolled out of sight gives up the focus instead of passing it
// to another row.
TEST_F(StackViewSightTest, TabWalksTheRowsNearSightAndTheFocusLeavesWithARowScrolledAway)
{
    std::vector<FieldRow *> rows;
    for (int i = 0; i < 100; ++i) {
        rows.push_back(new FieldRow(i));
        stack->addView(rows.back(), StackView::Gravity::Top);
    }
    stack->resize(200, 2000);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QApplication::processEvents();

    ASSERT_TRUE(clickVisible(rows[2]->field));
    EXPECT_EQ(focusedName(), "field 2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focusedName(), "field 3");

    // Row 3 leaves sight: the focus goes with it, to no other row.
    scroll->scrollBy(QPointF(0, 990));
    QApplication::processEvents();
    ASSERT_FALSE(stack->isAttached(rows[3]));
    EXPECT_EQ(QApplication::focusWidget(), nullptr) << focusedName().toStdString();

    // Among the rows now in sight, Tab goes down row by row, stays on rows a person can reach and
    // brings each into sight.
    ASSERT_TRUE(clickVisible(rows[50]->field));
    for (int expected = 51; expected <= 55; ++expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(focusedName(), QStringLiteral("field %1").arg(expected));
    }
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        const QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(focus->isVisible()) << focusedName().toStdString();
        EXPECT_TRUE(stack->isAttached(focus->parentWidget())) << focusedName().toStdString();
        EXPECT_FALSE(focus->visibleRegion().isEmpty()) << focusedName().toStdString() << " is out of sight";
    }

    // Back at the top, the rows taken up again answer clicks and Tab as before.
    scroll->scrollBy(QPointF(0, -stack->height()));
    QApplication::processEvents();
    ASSERT_TRUE(clickVisible(rows[2]->field));
    EXPECT_EQ(focusedName(), "field 2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focusedName(), "field 3");
}

// A view the stack put away out of sight, removed and given to a stack that shows all its views,
// is shown there: being out of sight left no mark of its owner's on it.
TEST_F(StackViewSightTest, AViewRemovedWhileOutOfSightShowsInItsNextStack)
{
    std::vector<QWidget *> views;
    for (int i = 0; i < 100; ++i) {
        views.push_back(new QWidget);
        views.back()->setFixedHeight(20);
        stack->addView(views.back(), StackView::Gravity::Top);
    }
    stack->resize(200, 2000);
    window.show();
    QApplication::processEvents();
    scroll->scrollBy(QPointF(0, 990));
    QApplication::processEvents();
    ASSERT_FALSE(stack->isAttached(views[1]));

    stack->removeView(views[1]);
    StackView other(&window);
    other.setGeometry(0, 0, 200, 100);
    other.addView(views[1], StackView::Gravity::Top);
    other.show();
    QApplication::processEvents();
    EXPECT_TRUE(views[1]->isVisible());
}

// Two views of a long stack that grow in one pass (a part inside each asking for more room) are
// both asked their height: each takes its new height and the views after them move down by both.
TEST_F(StackViewSightTest, TwoViewsGrownInOnePassAreBothAskedTheirHeight)
{
    std::vector<QWidget *> views;
    std::vector<QWidget *> parts;
    for (int i = 0; i < 100; ++i) {
        auto *view = new QWidget;
        auto *layout = new QVBoxLayout(view);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *part = new QWidget;
        part->setFixedHeight(20);
        layout->addWidget(part);
        stack->addView(view, StackView::Gravity::Top, StackView::Change::Immediate);
        views.push_back(view);
        parts.push_back(part);
    }
    stack->resize(200, 2000);
    window.show();
    QApplication::processEvents();
    ASSERT_EQ(views[4]->geometry(), QRect(0, 80, 200, 20));

    parts[1]->setFixedHeight(50);
    parts[3]->setFixedHeight(50);
    // The layout follows a few passes of the event loop later.
    for (int pass = 0; pass < 1000 && views[4]->y() != 140; ++pass)
        QApplication::processEvents();
    EXPECT_EQ(views[1]->geometry(), QRect(0, 20, 200, 50));
    EXPECT_EQ(views[3]->geometry(), QRect(0, 90, 200, 50));
    EXPECT_EQ(views[4]->geometry(), QRect(0, 140, 200, 20));
    EXPECT_EQ(views[50]->geometry(), QRect(0, 1060, 200, 20));
}
