#include "platform/appkit/InterfaceLoader.h"
#include "platform/controls/ContainerClasses.h"
#include "platform/controls/SplitView.h"
#include "platform/controls/TabView.h"
#include "platform/controls/TabViewItem.h"
#include "platform/controls/TableView.h"
#include "platform/controls/ViewController.h"
#include "platform/controls/VisualEffectView.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace platform::controls;
using platform::appkit::InterfaceLoader;

namespace {

class PanesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerContainerClasses(); }
    void SetUp() override
    {
        panel = loader.loadFile(testsupport::testDataPath("PanesPanel.ui"));
        ASSERT_NE(panel, nullptr);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    }
    void TearDown() override { delete panel; }
    template <typename T> T *outlet(const char *name) { return InterfaceLoader::outlet<T>(panel, name); }

    InterfaceLoader loader;
    QWidget *panel = nullptr;
};

class Names : public TableView::DataSource, public TableView::Delegate {
public:
    QStringList names{"Ada", "Grace", "Edsger", "Barbara"};
    QList<int> selections;
    bool refuseSelection = false;
    int numberOfRows(const TableView &) const override { return int(names.size()); }
    QVariant objectValue(const TableView &, int row) const override { return names.value(row); }
    void setObjectValue(TableView &, const QVariant &value, int row) override { names[row] = value.toString(); }
    bool shouldSelectRow(TableView &, int) override { return !refuseSelection; }
    void selectionDidChange(TableView &table) override { selections << table.selectedRow(); }
};

class FixtureLabelController : public ViewController {
protected:
    void loadView() override { setView(new QLabel(QStringLiteral("made when shown"))); }
};

}  // namespace

TEST_F(PanesTest, TabViewMakesPagesFromItsFileAndSelects)
{
    auto *tabs = outlet<TabView>("tabs");
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->numberOfItems(), 2);
    EXPECT_EQ(tabs->items()[1]->label(), "No Contacts");
    EXPECT_EQ(tabs->indexOfSelectedItem(), 0);
    QWidget *choosers = outlet<QWidget>("choosers");
    QWidget *empty = outlet<QWidget>("empty");
    EXPECT_TRUE(choosers->isVisible());
    EXPECT_FALSE(empty->isVisible());

    QList<TabViewItem *> told;
    tabs->didSelectItem = [&](TabViewItem *item) { told << item; };
    tabs->selectItem(1);
    tabs->selectItem(7);  // outside: ignored
    EXPECT_EQ(told, QList<TabViewItem *>{tabs->items()[1]});
    EXPECT_TRUE(empty->isVisible());
    EXPECT_FALSE(choosers->isVisible());
    EXPECT_EQ(empty->geometry().bottom(), tabs->height() - 1) << "the page fills the room below the tabs";

    // A page made for a controller loads its view only when shown.
    auto *controller = new FixtureLabelController;
    TabViewItem *later = TabViewItem::withViewController(controller);
    later->setLabel("Later");
    tabs->addItem(later);
    EXPECT_FALSE(controller->isViewLoaded());
    tabs->selectItem(2);
    EXPECT_TRUE(controller->isViewLoaded());
    EXPECT_TRUE(controller->view()->isVisible());
    later->setLabel("Renamed");
    const QPointer<QWidget> pageFromFile = empty;
    const QPointer<ViewController> pageController = controller;
    tabs->removeAllItems();
    EXPECT_EQ(tabs->indexOfSelectedItem(), -1);
    EXPECT_EQ(tabs->selectedItem(), nullptr);
    EXPECT_TRUE(pageFromFile.isNull()) << "a page given directly goes with its item, not left without a parent";
    EXPECT_TRUE(pageController.isNull()) << "a controller goes with its item, and its view with it";
}

TEST_F(PanesTest, SplitViewDividerFollowsTheDragWithinItsLimits)
{
    auto *split = outlet<SplitView>("split");
    ASSERT_NE(split, nullptr);
    ASSERT_EQ(split->arrangedSubviews().size(), 2);
    EXPECT_EQ(split->positionOfDivider(0), 100);
    EXPECT_EQ(outlet<QWidget>("table")->geometry(), QRect(101, 0, 300, 150));

    split->constrainMinCoordinate = [](double, int) { return 60.0; };
    split->constrainMaxCoordinate = [](double, int) { return 250.0; };
    const QPoint divider(100, 75);
    QTest::mousePress(split, Qt::LeftButton, {}, divider);
    QTest::mouseMove(split, QPoint(180, 75));
    EXPECT_EQ(split->positionOfDivider(0), 180);
    QTest::mouseMove(split, QPoint(390, 75));
    EXPECT_EQ(split->positionOfDivider(0), 250) << "held at the maximum";
    QTest::mouseMove(split, QPoint(5, 75));
    EXPECT_EQ(split->positionOfDivider(0), 60) << "held at the minimum";
    QTest::mouseRelease(split, Qt::LeftButton, {}, QPoint(5, 75));
    EXPECT_EQ(outlet<QWidget>("sidebar")->width(), 60);
    EXPECT_EQ(outlet<QWidget>("table")->geometry(), QRect(61, 0, 340, 150));

    split->resize(501, 150);  // the last pane takes the difference
    EXPECT_EQ(outlet<QWidget>("sidebar")->width(), 60);
    EXPECT_EQ(outlet<QWidget>("table")->width(), 440);
}

TEST_F(PanesTest, TableSelectsByClickAsksTheDelegateAndEditsInPlace)
{
    auto *table = outlet<TableView>("table");
    ASSERT_NE(table, nullptr);
    Names names;
    table->setDataSource(&names);
    table->setDelegate(&names);
    EXPECT_EQ(table->numberOfRows(), 4);
    QObject *opened = nullptr;
    table->setCommandHandler("openRow:", [&](QObject *sender) { opened = sender; });

    QTest::mouseClick(table, Qt::LeftButton, {}, QPoint(20, 24 + 5));
    EXPECT_EQ(table->selectedRow(), 1);
    names.refuseSelection = true;
    QTest::mouseClick(table, Qt::LeftButton, {}, QPoint(20, 2 * 24 + 5));
    EXPECT_EQ(table->selectedRow(), 1) << "the delegate refused";
    EXPECT_EQ(table->clickedRow(), 2);
    names.refuseSelection = false;
    QTest::mouseClick(table, Qt::LeftButton, {}, QPoint(20, 140));  // below the rows
    EXPECT_EQ(table->selectedRow(), -1);
    EXPECT_EQ(names.selections, (QList<int>{1, -1}));
    QTest::mouseClick(table, Qt::LeftButton, {}, QPoint(20, 3 * 24 + 5));
    EXPECT_EQ(opened, nullptr);
    QTest::mouseClick(table, Qt::LeftButton, {}, QPoint(20, 3 * 24 + 5));
    EXPECT_EQ(opened, table) << "a double click sends the double action";

    for (bool escape : {false, true}) {
        table->editRow(0);
        ASSERT_TRUE(table->isEditing());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the earlier editor
        auto *editor = table->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, escape ? "Alan" : "Ada L.");
        QTest::keyClick(editor, escape ? Qt::Key_Escape : Qt::Key_Return);
        EXPECT_FALSE(table->isEditing());
        EXPECT_EQ(names.names[0], "Ada L.") << (escape ? "Escape keeps the row" : "Return stores");
    }
    names.names.removeLast();
    table->selectRow(3);
    table->reloadData();
    EXPECT_EQ(table->selectedRow(), -1) << "the selected row is gone";
}

// The table with the keyboard answers the keys of a list: each press below moves the selection
// (the delegate asked), letters go to the next name starting with them, round the end, and
// Return and Space send the double action.
TEST_F(PanesTest, TableAnswersArrowsLettersAndReturn)
{
    auto *table = outlet<TableView>("table");
    ASSERT_NE(table, nullptr);
    Names names;
    names.names = QStringList{"Ada", "Grace", "Edsger", "Barbara", "Alan", "Guido"};
    table->setDataSource(&names);
    table->setDelegate(&names);
    QObject *opened = nullptr;
    table->setCommandHandler("openRow:", [&](QObject *sender) { opened = sender; });
    table->setFocus(Qt::TabFocusReason);
    struct Press {
        int key;
        int selected;
    };
    const Press presses[] = {{Qt::Key_Down, 0}, {Qt::Key_Down, 1}, {Qt::Key_Up, 0}, {Qt::Key_Up, 0},
                             {Qt::Key_End, 5}, {Qt::Key_Home, 0}, {Qt::Key_PageDown, 5}, {Qt::Key_PageUp, 0},
                             {Qt::Key_A, 4}, {Qt::Key_A, 0}, {Qt::Key_G, 1}, {Qt::Key_G, 5}, {Qt::Key_B, 3},
                             {Qt::Key_Z, 3}};
    for (const Press &each : presses) {
        QTest::keyClick(table, Qt::Key(each.key));
        EXPECT_EQ(table->selectedRow(), each.selected) << QKeySequence(each.key).toString().toStdString();
    }
    names.refuseSelection = true;
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(table->selectedRow(), 3) << "the delegate refused";
    names.refuseSelection = false;
    EXPECT_EQ(opened, nullptr);
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_EQ(opened, table) << "Return sends the double action";
    opened = nullptr;
    QTest::keyClick(table, Qt::Key_Space);
    EXPECT_EQ(opened, table) << "Space sends the double action";
}

TEST_F(PanesTest, BackdropTakesItsMaterialFromItsFile)
{
    auto *backdrop = outlet<VisualEffectView>("backdrop");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->material(), VisualEffectView::Material::Dark);
    EXPECT_EQ(backdrop->blurRadius(), 8);
    EXPECT_TRUE(backdrop->isDark());
}

TEST(VisualEffectViewTest, ShowsABlurredTintedCopyOfWhatLiesBehind)
{
    QWidget window;
    window.resize(200, 100);
    auto *left = new QWidget(&window);
    left->setGeometry(0, 0, 100, 100);
    left->setStyleSheet("background: rgb(255, 0, 0)");
    auto *right = new QWidget(&window);
    right->setGeometry(100, 0, 100, 100);
    right->setStyleSheet("background: rgb(0, 0, 255)");
    auto *backdrop = new VisualEffectView(&window);
    backdrop->setGeometry(50, 0, 100, 100);
    auto *onTop = new QWidget(backdrop);  // drawn over the backdrop, never into it
    onTop->setGeometry(0, 0, 100, 100);
    onTop->setStyleSheet("background: rgb(0, 255, 0)");
    backdrop->setBlurRadius(6);
    window.show();
    backdrop->updateBackdrop();
    const QImage &copy = backdrop->backdrop();
    ASSERT_EQ(copy.size(), QSize(100, 100));
    const QColor farLeft = copy.pixelColor(2, 50);
    const QColor middle = copy.pixelColor(50, 50);
    const QColor farRight = copy.pixelColor(97, 50);
    EXPECT_GT(farLeft.red(), 200);
    EXPECT_LT(farLeft.blue(), 50);
    EXPECT_GT(farRight.blue(), 200);
    EXPECT_LT(farRight.red(), 50);
    EXPECT_GT(middle.red(), 60) << "blurred across the edge";
    EXPECT_GT(middle.blue(), 60) << "blurred across the edge";
    for (const QColor &colour : {farLeft, middle, farRight})
        EXPECT_LT(colour.green(), 30) << "its own subviews are not behind it";

    backdrop->setMaterial(VisualEffectView::Material::AppearanceBased);
    backdrop->setLook(ViewLook::Dark);
    EXPECT_TRUE(backdrop->isDark());
    backdrop->setMaterial(VisualEffectView::Material::Light);
    EXPECT_FALSE(backdrop->isDark());
}
