#include "support/ClockSteps.h"
#include "RowListRecorder.h"
#include "support/VisibleClick.h"

#include "Tessarine/views/VXImageButton.h"
#include "Tessarine/views/VXColorDragView.h"
#include "Tessarine/views/VXListHeaderView.h"
#include "Tessarine/views/ViewClasses.h"
#include "platform/animation/Layer.h"
#include "platform/controls/ScrollView.h"
#include "platform/controls/ClipView.h"
#include "platform/controls/StackView.h"
#include "platform/controls/TextField.h"
#include "platform/imaging/QColorBridge.h"

#include <QApplication>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using platform::controls::StackView;
using platform::foundation::Clock;
using platform::foundation::ManualClock;
using testsupport::RowListRecorder;
using Tessarine::VXColorDragView;
using Tessarine::VXListHeaderView;
using Tessarine::VXListRowView;
using Tessarine::VXListViewController;

namespace {

// Takes releases with a chosen click count, as the desktop's double-click rules would count them.
struct ReleasableHeader : VXListHeaderView {
    void releaseMouse(const platform::appkit::Event &event) { mouseUp(event); }
};

// Rows made as the application makes them, with the header from the framework's interface file,
// in a shown window, driven by QTest's events.
class RowViewsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Tessarine::registerViewClasses(); }
    void SetUp() override
    {
        Clock::setCurrent(&clock);
        window.resize(320, 400);
        stack = new StackView(&window);
        stack->setGeometry(0, 0, 320, 400);
        stack->setSpacing(0);
        list.setView(stack);
        list.setDelegate(&recorder);
        for (const char *name : {"A", "B", "C"}) {
            auto *content = new QWidget;
            content->setMinimumHeight(60);
            VXListRowView *row = VXListRowView::clickableRow(content, nullptr);
            row->setObjectName(QString::fromLatin1(name));
            list.addRow(row);
        }
        window.show();
        settle();
        recorder.reports.clear();
        recorder.start = clock.now();
    }
    void TearDown() override { Clock::setCurrent(nullptr); }

    void advance(double seconds) { testsupport::advanceInSteps(clock, seconds); }
    void settle() { advance(0.6); }
    QPoint titleSpot(VXListRowView *row) { return QPoint(row->header()->width() / 2, row->header()->height() / 2); }

    ManualClock clock{100};
    QWidget window;
    StackView *stack = nullptr;
    VXListViewController list;
    RowListRecorder recorder;
};

TEST_F(RowViewsTest, TheHeaderFileGivesEveryOutletAndRowsFollowTheirOptions)
{
    VXListRowView *row = list.at(0);
    VXListHeaderView *header = row->header();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->delegate(), row);
    ASSERT_NE(header->titleLabel(), nullptr);
    ASSERT_NE(header->subtitleLabel(), nullptr);
    ASSERT_NE(header->markButton(), nullptr);
    ASSERT_NE(header->optionsConstraints(), nullptr);
    EXPECT_NE(header->imageView(), nullptr);
    EXPECT_NE(header->labelStack(), nullptr);
    EXPECT_EQ(header->optionsConstraints()->constant(), 38);

    struct Case {
        int headerOptions;
        bool subtitleShown;
        bool markShown;
    };
    for (const Case &c : {Case{16, false, false}, Case{19, true, false}, Case{83, true, true}}) {
        header->setOptionsRaw(c.headerOptions);
        EXPECT_EQ(!header->subtitleLabel()->isHidden(), c.subtitleShown) << c.headerOptions;
        EXPECT_EQ(!header->markButton()->isHidden(), c.markShown) << c.headerOptions;
    }

    // The export drawer's rows: no corner buttons, the narrow inset, yet they still open.
    row->setOptionsRaw(VXListRowView::autoClosesOption);
    row->updateTrackingAreas();
    EXPECT_TRUE(row->trackingAreas().empty());
    EXPECT_TRUE(row->removeButton()->isHidden());
    EXPECT_TRUE(row->dragView()->isHidden());
    EXPECT_EQ(header->optionsConstraints()->constant(), 8);
    EXPECT_FALSE(row->optionsStackView()->isHidden());

    // A mark set before the header exists reaches it once loaded.
    auto *fresh = new VXListRowView;
    fresh->setMarked(true);
    EXPECT_EQ(fresh->loadedHeader(), nullptr);
    ASSERT_NE(fresh->header(), nullptr);
    EXPECT_TRUE(fresh->header()->isMarked());
    EXPECT_EQ(fresh->header()->markButton()->imageName().value_or(QString()), "MarkedHeaderActive");
    delete fresh;

    // A basic row never loads a header.
    VXListRowView *basic = VXListRowView::basicRow(nullptr, nullptr);
    EXPECT_EQ(basic->header(), nullptr);
    delete basic;
}

// The header file is read once for all rows: each row still builds its own header, whose title,
// mark and mark picture are its own.
TEST_F(RowViewsTest, EveryRowHasItsOwnHeaderFromTheOnceReadFile)
{
    const QList<VXListRowView *> rows = list.rows();
    ASSERT_EQ(rows.size(), 3);
    QSet<VXListHeaderView *> headers;
    for (VXListRowView *row : rows) {
        ASSERT_NE(row->header(), nullptr);
        EXPECT_EQ(row->header()->parentWidget(), row->stackView());
        EXPECT_EQ(row->header()->delegate(), row);
        headers.insert(row->header());
    }
    EXPECT_EQ(headers.size(), 3);

    rows[0]->header()->titleLabel()->setStringValue(QStringLiteral("first only"));
    rows[1]->setMarked(true);
    struct Case {
        int row;
        const char *title;
        bool marked;
        const char *markImage;
    };
    for (const Case &c : {Case{0, "first only", false, "MarkedHeader"}, Case{1, "", true, "MarkedHeaderActive"},
                          Case{2, "", false, "MarkedHeader"}}) {
        VXListHeaderView *header = rows[c.row]->header();
        EXPECT_EQ(header->titleLabel()->stringValue(), QString::fromLatin1(c.title)) << c.row;
        EXPECT_EQ(header->isMarked(), c.marked) << c.row;
        EXPECT_EQ(header->markButton()->imageName().value_or(QString()), QString::fromLatin1(c.markImage)) << c.row;
        EXPECT_FALSE(header->markButton()->image().isNull()) << c.row;
    }
    EXPECT_NE(rows[1]->header()->markButton()->image(), rows[0]->header()->markButton()->image())
        << "the marked picture differs from the unmarked one";
}

TEST_F(RowViewsTest, ClicksOnTheHeaderSelectAndDeselectAndTheMarkButtonToggles)
{
    VXListRowView *a = list.at(0);
    QTest::mouseClick(a->header(), Qt::LeftButton, {}, titleSpot(a));
    EXPECT_EQ(list.selectedRow(), a);
    settle();
    QTest::mouseClick(a->header(), Qt::LeftButton, {}, titleSpot(a));
    EXPECT_EQ(list.selectedRow(), nullptr);
    settle();
    EXPECT_EQ(recorder.text(), "0.0 canSelect A | 0.0 select A | 0.4 open A | 0.6 deselect A | 1.0 close A");
    recorder.reports.clear();

    QTest::mouseClick(a->header()->markButton(), Qt::LeftButton);
    EXPECT_TRUE(a->isMarked());
    EXPECT_EQ(a->header()->markButton()->imageName().value_or(QString()), "MarkedHeaderActive");
    EXPECT_EQ(recorder.reports.size(), 1);
    EXPECT_TRUE(recorder.reports.front().endsWith("mark A on"));
    recorder.reports.clear();

    // The remove button is the framework's image button; its action reaches the row.
    VXListRowView *b = list.at(1);
    b->setOptionsRaw(VXListRowView::canRemove);
    settle();
    EXPECT_EQ(b->removeButton()->currentImage().size(), QSize(16, 16));
    QTest::mouseClick(b->removeButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(list.rows().size(), 2);
    ASSERT_FALSE(recorder.reports.empty());
    EXPECT_TRUE(recorder.reports.back().endsWith("remove B 1")) << recorder.text();
    // A removed row leaves the list's views and is the list's user's to delete.
    EXPECT_EQ(b->parent(), nullptr);
    delete b;
}

TEST_F(RowViewsTest, AnEditableTitleWaitsForADoubleClickAndEndsWithReturn)
{
    VXListRowView *b = list.at(1);
    VXListHeaderView *header = b->header();
    QStringList titles;
    header->setTitleChanged([&](VXListHeaderView *, const QString &title) { titles << title; });
    header->setTitleLabel(header->titleLabel());  // the field becomes editable now
    header->titleLabel()->setStringValue("Old");

    // A single click is reported after half the double-click interval.
    QTest::mouseClick(header, Qt::LeftButton, {}, titleSpot(b));
    EXPECT_TRUE(recorder.reports.isEmpty());
    EXPECT_TRUE(header->hasPendingClick());
    advance(QApplication::doubleClickInterval() / 1000.0);
    EXPECT_EQ(list.selectedRow(), b);
    settle();
    recorder.reports.clear();

    // A double click edits in place without a report; Escape keeps editing; Return delivers.
    // Two clicks at one moment of the clock make a double click.
    QTest::mouseClick(header, Qt::LeftButton, {}, titleSpot(b));
    QTest::mouseClick(header, Qt::LeftButton, {}, titleSpot(b));
    advance(QApplication::doubleClickInterval() / 1000.0);
    QLineEdit &editor = header->titleLabel()->editor();
    EXPECT_TRUE(header->titleLabel()->isEditable());
    EXPECT_TRUE(header->titleLabel()->isBezeled());
    editor.setFocus();
    editor.selectAll();
    QTest::keyClicks(&editor, "New");
    QTest::keyClick(&editor, Qt::Key_Escape);
    EXPECT_TRUE(header->titleLabel()->isEditable());
    EXPECT_TRUE(titles.isEmpty());
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_EQ(titles, QStringList{"New"});
    EXPECT_FALSE(header->titleLabel()->isEditable());
    EXPECT_FALSE(header->titleLabel()->isBezeled());
    EXPECT_EQ(header->titleLabel()->stringValue(), "New");
    EXPECT_EQ(list.selectedRow(), b);  // no click was reported
    EXPECT_TRUE(recorder.reports.isEmpty());
}

// A title shown as a label carries no line editor (a long list holds thousands); a double click
// makes one, takes the keyboard to it, and the typed name comes back with Return.
TEST_F(RowViewsTest, ALabelTitleGetsItsEditorWhenADoubleClickStartsEditing)
{
    VXListRowView *c = list.at(2);
    VXListHeaderView *header = c->header();
    platform::controls::TextField *title = header->titleLabel();
    ASSERT_NE(title, nullptr);
    ASSERT_NE(header->subtitleLabel(), nullptr);
    EXPECT_FALSE(title->hasEditor());
    EXPECT_FALSE(header->subtitleLabel()->hasEditor());
    EXPECT_EQ(header->findChild<QLineEdit *>(), nullptr);
    title->setStringValue("Old");
    QStringList titles;
    header->setTitleChanged([&](VXListHeaderView *, const QString &title) { titles << title; });
    EXPECT_FALSE(title->hasEditor());

    QTest::mouseClick(header, Qt::LeftButton, {}, titleSpot(c));
    QTest::mouseClick(header, Qt::LeftButton, {}, titleSpot(c));
    advance(QApplication::doubleClickInterval() / 1000.0);
    ASSERT_TRUE(title->hasEditor());
    EXPECT_TRUE(title->editor().isVisible());
    EXPECT_EQ(title->editor().text(), "Old");
    // The keys go where the window sends them: its focus widget.
    ASSERT_EQ(window.focusWidget(), &title->editor());
    title->editor().selectAll();
    QTest::keyClicks(window.focusWidget(), "Renamed");
    QTest::keyClick(window.focusWidget(), Qt::Key_Escape);  // the header's: editing goes on
    EXPECT_TRUE(titles.isEmpty());
    QTest::keyClick(window.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(titles, QStringList{"Renamed"});
    EXPECT_EQ(title->stringValue(), "Renamed");
    EXPECT_FALSE(title->isEditable());
    EXPECT_TRUE(recorder.reports.isEmpty());
}

TEST_F(RowViewsTest, HeaderClickRulesFollowClickabilityAndEditability)
{
    struct Case {
        int options;
        bool editable;
        QList<int> clickCounts;
        int immediate;  // clicks reported at once
        int later;      // clicks reported once the timer fired
    };
    const Case cases[] = {
        {16, false, {1, 2}, 2, 0},  // every release is a click, also both of a double click
        {16, true, {1}, 0, 1},      // a single click waits
        {16, true, {1, 2}, 0, 0},   // a double click in time edits instead
        {16, true, {3}, 1, 0},      // a third click counts at once
        {0, true, {1}, 0, 0},       // not clickable: no clicks
    };
    struct Counter : Tessarine::VXListHeaderViewDelegate {
        int clicks = 0;
        void toggleMarkWithHeader(VXListHeaderView *) override {}
        void headerClicked(VXListHeaderView *) override { ++clicks; }
    };
    for (const Case &c : cases) {
        ReleasableHeader header;
        auto *title = new platform::controls::TextField(&header);
        Counter counter;
        header.setDelegate(&counter);
        header.setOptionsRaw(c.options);
        if (c.editable)
            header.setTitleChanged([](VXListHeaderView *, const QString &) {});
        header.setTitleLabel(title);
        for (int count : c.clickCounts) {
            platform::appkit::Event release;
            release.type = platform::appkit::Event::Type::MouseUp;
            release.clickCount = count;
            header.releaseMouse(release);
        }
        EXPECT_EQ(counter.clicks, c.immediate) << c.options << " " << c.clickCounts.size();
        advance(QApplication::doubleClickInterval() / 1000.0);
        EXPECT_EQ(counter.clicks, c.immediate + c.later) << c.options;
    }
}

TEST_F(RowViewsTest, AGripDragLiftsTheRowReordersAndReports)
{
    VXListRowView *a = list.at(0);
    VXListRowView *b = list.at(1);
    VXColorDragView *grip = a->dragView();
    ASSERT_FALSE(grip->isHidden());
    const QPoint grab(4, 4);
    QTest::mousePress(grip, Qt::LeftButton, {}, grab);
    EXPECT_TRUE(grip->isActive());
    EXPECT_DOUBLE_EQ(a->layer().shadowOpacity(), 0.75);
    EXPECT_DOUBLE_EQ(a->layer().shadowRadius(), 5);
    ASSERT_NE(list.liftedSnapshot(), nullptr);

    // Below the middle of B: A goes between B and C.
    const QPoint belowB = grip->mapFrom(stack, QPoint(10, b->geometry().center().y() + 5));
    QTest::mouseMove(grip, belowB);
    EXPECT_EQ(recorder.text(), "0.0 move A 0 1");
    settle();
    EXPECT_EQ(list.rows().indexOf(a), 1);
    // The row follows the pointer, drawn as a snapshot over the others.
    EXPECT_FALSE(a->layer().transform().isIdentity());
    EXPECT_EQ(stack->children().last(), list.liftedSnapshot());

    // Far below the last row: never below it, so A stays.
    QTest::mouseMove(grip, grip->mapFrom(stack, QPoint(10, 399)));
    settle();
    EXPECT_EQ(list.rows().indexOf(a), 1);
    QTest::mouseRelease(grip, Qt::LeftButton, {}, grip->mapFrom(stack, QPoint(10, 399)));
    EXPECT_FALSE(grip->isActive());
    EXPECT_TRUE(a->layer().transform().isIdentity());
    EXPECT_TRUE(a->layer().masksToBounds());
    EXPECT_EQ(list.liftedSnapshot(), nullptr);
    EXPECT_EQ(recorder.reports.size(), 1);
}

TEST_F(RowViewsTest, ARowThatCannotBeDraggedIsNeverPassed)
{
    VXListRowView *a = list.at(0);
    VXListRowView *b = list.at(1);
    list.at(2)->setOptionsRaw(VXListRowView::canRemove);
    VXColorDragView *grip = a->dragView();
    QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseMove(grip, grip->mapFrom(stack, QPoint(10, b->geometry().center().y() + 5)));
    QTest::mouseRelease(grip, Qt::LeftButton);
    EXPECT_TRUE(recorder.reports.isEmpty());
    EXPECT_EQ(list.rows().indexOf(a), 0);

    // Dragging C up above the middle of A takes it to the top.
    VXListRowView *c = list.at(2);
    c->setOptionsRaw(VXListRowView::allOptions);
    settle();
    recorder.start = clock.now();
    QTest::mousePress(c->dragView(), Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseMove(c->dragView(), c->dragView()->mapFrom(stack, QPoint(10, a->geometry().center().y() - 5)));
    QTest::mouseRelease(c->dragView(), Qt::LeftButton);
    EXPECT_EQ(recorder.text(), "0.0 move C 2 0");
}

// Two hundred clickable rows, titled, in a long list inside a 320 x 400 scroll view of a shown
// window, as a list of many export targets; the document holds every row, as its owner sizes it.
class LongRowListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tessarine::registerViewClasses();
        Clock::setCurrent(&clock);
        window.resize(320, 400);
        scroll->setGeometry(0, 0, 320, 400);
        stack->setSpacing(0);
        scroll->setDocumentView(stack);
        list.setView(stack);
        list.setDelegate(&recorder);
        for (int i = 0; i < 200; ++i) {
            auto *content = new QWidget;
            content->setFixedHeight(60);
            VXListRowView *row = VXListRowView::clickableRow(content, nullptr);
            row->setObjectName(QString::number(i));
            row->setTitle(QStringLiteral("Target %1").arg(i));
            list.addRow(row);
            rows.push_back(row);
        }
        window.show();
        testsupport::advanceInSteps(clock, 0.6);
        fitDocument();
    }
    void TearDown() override { Clock::setCurrent(nullptr); }

    void fitDocument()
    {
        stack->resize(320, stack->sizeHint().height());
        testsupport::advanceInSteps(clock, 0.6);
    }
    // A touchpad's exact distance at the middle of the window, carried up from the widget under
    // the pointer until one takes it, as the desktop's own wheel events are.
    void wheel(int distance)
    {
        for (QWidget *taker = window.childAt(160, 200); taker; taker = taker->parentWidget()) {
            const QPointF at = taker->mapFrom(&window, QPointF(160, 200));
            QWheelEvent event(at, taker->mapToGlobal(at), QPoint(0, -distance), QPoint(), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            if (QCoreApplication::sendEvent(taker, &event) && event.isAccepted())
                break;
        }
        testsupport::advanceInSteps(clock, 0.6);
    }

    ManualClock clock{100};
    RowListRecorder recorder;
    QWidget window;
    platform::controls::ScrollView *scroll = new platform::controls::ScrollView(&window);
    StackView *stack = new StackView;
    VXListViewController list;
    std::vector<VXListRowView *> rows;
};

// A long list in a scroll view, as a list of many export targets: a row's header is made only
// when the person's wheel brings the row within a screen of sight, and then shows the title given
// beforehand; rows without a header yet keep their place in the scroll extent, and a click on the
// header made late selects its row. A row and its header keep one picture each, the view's.
TEST_F(LongRowListTest, HeadersAreMadeAsTheWheelBringsRowsNearSightAndViewsKeepOnePicture)
{

    const auto headersOf = [](VXListRowView *row) { return row->findChildren<VXListHeaderView *>().size(); };
    ASSERT_NE(rows[0]->loadedHeader(), nullptr);
    const int rowHeight = rows[0]->height();
    EXPECT_EQ(rowHeight, rows[0]->loadedHeader()->height());
    EXPECT_EQ(stack->height(), 200 * rowHeight) << "rows without a header yet take their place";
    for (int far : {60, 150, 199}) {
        EXPECT_EQ(rows[far]->loadedHeader(), nullptr) << far;
        EXPECT_EQ(headersOf(rows[far]), 0) << far;
        EXPECT_EQ(rows[far]->title(), QStringLiteral("Target %1").arg(far));
    }

    // A touchpad's exact distance, given to the row under the pointer, from where it travels
    // up to the scroll view: row 150 comes to the top.
    QWidget *underPointer = window.childAt(160, 200);
    ASSERT_NE(underPointer, nullptr);
    const QPointF at = underPointer->mapFrom(&window, QPointF(160, 200));
    QWheelEvent wheel(at, underPointer->mapToGlobal(at), QPoint(0, -150 * rowHeight), QPoint(), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(underPointer, &wheel);
    testsupport::advanceInSteps(clock, 0.6);
    EXPECT_EQ(scroll->contentView()->boundsOrigin(), QPointF(0, 150 * rowHeight));

    VXListHeaderView *header = rows[150]->loadedHeader();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(headersOf(rows[150]), 1);
    EXPECT_EQ(header->titleLabel()->stringValue(), QStringLiteral("Target 150"));
    EXPECT_EQ(rows[150]->mapTo(&window, QPoint()), QPoint(0, 0));
    EXPECT_EQ(rows[60]->loadedHeader(), nullptr) << "rows passed over far away stay without";

    ASSERT_TRUE(clickVisible(header, QPoint(header->width() / 3, header->height() / 2)));
    EXPECT_EQ(list.selectedRow(), rows[150]);
    EXPECT_TRUE(recorder.text().find("select 150") != std::string::npos) << recorder.text();

    testsupport::advanceInSteps(clock, 0.6);  // the row has opened
    const QImage shown = window.grab().toImage();
    // The opened row's fill reaches below its header, around its content, also after its layer moved.
    const QPoint besideContent = rows[150]->mapTo(&window, QPoint(2, header->height() + 30));
    EXPECT_EQ(shown.pixelColor(besideContent).rgb(), platform::imaging::toQColor(rows[150]->backgroundColor()).rgb());
    EXPECT_TRUE(rows[150]->layer().contents().isNull());
    EXPECT_TRUE(header->layer().contents().isNull());
    EXPECT_TRUE(scroll->layer().contents().isNull());
    EXPECT_TRUE(scroll->contentView()->layer().contents().isNull());
    // The selected header's white fill, drawn into the view's picture only, is on the screen.
    EXPECT_EQ(shown.pixelColor(header->mapTo(&window, QPoint(4, 20))).rgb(), QColor(Qt::white).rgb());
}

// A row scrolled out of sight and back keeps what the person did to it: it is still marked, and
// its header and buttons answer clicks; a row selected or deselected while out of sight opens or
// closes there and has its room when it comes back.
TEST_F(LongRowListTest, ARowScrolledAwayAndBackKeepsItsStateAndAnswersClicks)
{
    const auto headerSpot = [](VXListRowView *row) {
        return QPoint(row->header()->width() / 3, row->header()->height() / 2);
    };
    const int closedHeight = rows[0]->height();

    ASSERT_TRUE(clickVisible(rows[1]->header(), headerSpot(rows[1])));
    ASSERT_TRUE(clickVisible(rows[2]->header()->markButton()));
    testsupport::advanceInSteps(clock, 0.6);
    fitDocument();
    ASSERT_TRUE(rows[1]->isSelected());
    ASSERT_TRUE(rows[1]->contentView()->isVisible());
    ASSERT_TRUE(rows[2]->isMarked());

    // Away and back with the wheel; meanwhile row 120, far out of sight, is selected.
    wheel(100 * closedHeight);
    ASSERT_FALSE(stack->isAttached(rows[1]));
    ASSERT_FALSE(stack->isAttached(rows[2]));
    list.setSelectedRow(rows[120]);
    testsupport::advanceInSteps(clock, 0.6);
    fitDocument();
    wheel(rows[118]->y() - scroll->contentView()->boundsOrigin().y());
    ASSERT_TRUE(stack->isAttached(rows[120]));
    EXPECT_TRUE(rows[120]->contentView()->isVisible());
    EXPECT_EQ(rows[121]->y(), rows[120]->y() + rows[120]->height()) << "the row opened away takes its room";
    EXPECT_GT(rows[120]->height(), closedHeight);
    wheel(-scroll->contentView()->boundsOrigin().y());
    ASSERT_TRUE(stack->isAttached(rows[1]));
    EXPECT_FALSE(rows[1]->isSelected());
    EXPECT_TRUE(rows[2]->isMarked());
    EXPECT_EQ(rows[2]->header()->markButton()->imageName(), VXListHeaderView::markImageName(true));

    // Its header and mark button still answer.
    ASSERT_TRUE(clickVisible(rows[1]->header(), headerSpot(rows[1])));
    EXPECT_EQ(list.selectedRow(), rows[1]);
    testsupport::advanceInSteps(clock, 0.6);
    fitDocument();
    EXPECT_TRUE(rows[1]->contentView()->isVisible());
    EXPECT_EQ(rows[2]->y(), rows[1]->y() + rows[1]->height()) << "the opened row pushes the next one down";
    ASSERT_TRUE(clickVisible(rows[2]->header()->markButton()));
    EXPECT_FALSE(rows[2]->isMarked());

    // Row 120, closed by the click on row 1 while away, gives its room back.
    wheel(rows[118]->y() - scroll->contentView()->boundsOrigin().y());
    EXPECT_FALSE(rows[120]->contentView()->isVisible());
    EXPECT_EQ(rows[120]->height(), closedHeight);
    EXPECT_EQ(rows[121]->y(), rows[120]->y() + closedHeight);
}

TEST(ColorDragViewTest, LinesEveryThreePointsInTheStateColour)
{
    EXPECT_EQ(VXColorDragView::lineOffsets(8), (std::vector<double>{7.5, 4.5, 1.5}));
    EXPECT_EQ(VXColorDragView::lineOffsets(10), (std::vector<double>{9.5, 6.5, 3.5, 0.5}));

    VXColorDragView grip;
    const auto &palette = grip.usedPalette();
    EXPECT_EQ(grip.lineColor(), palette.controlAccent());
    QTest::mousePress(&grip, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(grip.lineColor(), palette.selectedControlActive());
    EXPECT_EQ(grip.dragOffset(), QPointF(3, 3));
    QTest::mouseRelease(&grip, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(grip.lineColor(), palette.controlAccent());
    grip.setEnabled(false);
    EXPECT_EQ(grip.lineColor(), palette.disabledControlUI());
    EXPECT_EQ(VXColorDragView::phaseFromRaw(3), std::nullopt);
}

}  // namespace

TEST(ListRowColoursTest, UnsetColoursFollowThePaletteTheRowIsShownWithAndSetOnesStay)
{
    using platform::foundation::Color;
    using platform::imaging::toQColor;
    QWidget window;
    VXListRowView *basic = VXListRowView::basicRow(new QWidget, nullptr);
    VXListRowView *clickable = VXListRowView::clickableRow(new QWidget, nullptr);
    VXListRowView *coloured = VXListRowView::basicRow(new QWidget, nullptr);
    const Color chosen = Color::calibratedWhite(0.9, 1);
    coloured->setBackgroundColor(chosen);
    coloured->setBorderColor(chosen);
    for (VXListRowView *row : {basic, clickable, coloured})
        row->setParent(&window);
    for (const QColor &windowColour : {QColor(239, 239, 239), QColor(43, 43, 46)}) {
        QPalette palette;
        palette.setColor(QPalette::Window, windowColour);
        window.setPalette(palette);
        const bool dark = windowColour.lightnessF() < 0.5;
        EXPECT_EQ(toQColor(basic->backgroundColor()).lightnessF() < 0.5, dark) << windowColour.name().toStdString();
        EXPECT_EQ(toQColor(basic->borderColor()).lightnessF() < 0.5, dark) << windowColour.name().toStdString();
        EXPECT_EQ(toQColor(clickable->backgroundColor()).lightnessF() < 0.5, dark) << windowColour.name().toStdString();
        EXPECT_FALSE(clickable->borderColor().isValid()) << "only a basic row has a border of its own";
        EXPECT_EQ(toQColor(coloured->backgroundColor()), toQColor(chosen));
        EXPECT_EQ(toQColor(coloured->borderColor()), toQColor(chosen));
    }
}
