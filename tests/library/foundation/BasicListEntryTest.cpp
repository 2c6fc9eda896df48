/*
 * Checks a list entry's layout, feature buttons, enable box and title with real widgets in a shown
 * window. The fixture installs a hand-driven clock before it builds the list, so time moves on
 * only when settle() advances it. Each test adds its entries and settles before it reads geometry
 * or opacity; hover() sends the pointer events itself and then settles again, so that fades have
 * ended when it returns.
 */
#include "library/browsers/VXBasicListEntryView.h"
#include "library/browsers/VXListView.h"
#include "library/controls/VXButton.h"
#include "library/controls/VXDragButton.h"

#include "platform/controls/Button.h"
#include "platform/foundation/Clock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEnterEvent>
#include <QTest>

using platform::foundation::Clock;
using platform::foundation::ManualClock;

namespace {

class BasicListEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::setCurrent(&clock);
        // The button positions expected in the tests are counted from this width.
        window.resize(349, 400);
        list = new VXListView(&window);
        list->setGeometry(0, 0, 349, 0);
        delegate = std::make_shared<VXListViewDelegate>();
        list->setDelegate(delegate);
        window.show();
    }
    // The clock is a member of the fixture, so it must be detached before it is destroyed.
    void TearDown() override { Clock::setCurrent(nullptr); }
    void settle()
    {
        // Two seconds pass in four steps with events handled after each, so work that one step
        // posts can still finish in a later one.
        for (int pass = 0; pass < 4; ++pass) {
            clock.advance(0.5);
            QCoreApplication::processEvents();
        }
    }
    void hover(VXBasicListEntryView *entry, bool inside)
    {
        if (inside) {
            // The event goes straight to the entry, so the real pointer has no part in the result.
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), entry->mapToGlobal(QPointF(5, 5)));
            QCoreApplication::sendEvent(entry, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(entry, &leave);
        }
        settle();
    }

    // Declared before window, so that it is destroyed after the widgets.
    ManualClock clock{10};
    QWidget window;
    VXListView *list = nullptr;
    std::shared_ptr<VXListViewDelegate> delegate;
};

TEST_F(BasicListEntryTest, HeightIsTheTitleBandPlusTheContentOpenOrNot)
{
    auto *entry = new VXBasicListEntryView(43);
    list->addListEntry(entry);
    settle();
    EXPECT_EQ(entry->preferredHeight(), 45);
    EXPECT_EQ(entry->height(), 45);
    auto *content = new QWidget;
    content->resize(200, 100);
    entry->setContentView(content);
    settle();
    EXPECT_EQ(entry->height(), 145);
    list->setSelectedEntry(entry);
    settle();
    EXPECT_EQ(entry->height(), 145) << "selection does not change a basic entry";
    EXPECT_EQ(content->parentWidget(), entry->detailContainer());
    // The content starts at 32 and is 100 high, so it ends at 132 and leaves 13 of the entry's 145
    // below it.
    EXPECT_EQ(content->mapTo(entry, QPoint(0, 0)), QPoint(21, 32)) << "the content's top touches the title band";
}

TEST_F(BasicListEntryTest, FeaturesMakeTheirButtonsAndOnlyTheyFadeWithThePointer)
{
    // Spelling out the type keeps the zero from being taken for a null pointer.
    auto *bare = new VXBasicListEntryView(std::uint64_t{0});
    auto *full = new VXBasicListEntryView(43);
    list->addListEntry(bare);
    list->addListEntry(full);
    settle();
    EXPECT_FALSE(bare->dragButton() || bare->removeButton() || bare->entryCopyButton() || bare->enabledBox());
    EXPECT_EQ(bare->titleRect().x(), 23);
    ASSERT_TRUE(full->dragButton() && full->removeButton() && full->entryCopyButton() && full->entryPasteButton());
    // The enable box moves the title 20 to the right, from 23 to 43.
    EXPECT_EQ(full->titleRect().x(), 43) << "beside the enable box";
    // Copy and Paste, each as wide as its word, close together left of the drag button.
    const QRect paste = full->entryPasteButton()->geometry();
    const QRect copy = full->entryCopyButton()->geometry();
    // x + width is used because QRect::right() is one less. Paste ends at 349 - 17 - 19 = 313, and
    // Copy ends 2 before Paste begins.
    EXPECT_EQ(paste.x() + paste.width(), 349 - 17 - 19);
    EXPECT_EQ(copy.x() + copy.width(), paste.x() - 2);
    for (const QRect &button : {paste, copy}) {
        EXPECT_EQ(button.y(), 8);
        EXPECT_EQ(button.height(), 18);
        EXPECT_LT(button.width(), 65);
    }
    EXPECT_EQ(full->removeButton()->alphaValue(), 0);

    hover(full, true);
    EXPECT_TRUE(full->mouseInside());
    // The list needs one common type, hence QWidget. The cast back to View is unchecked and holds
    // only while each of these buttons derives from it.
    for (QWidget *button : {static_cast<QWidget *>(full->dragButton()), static_cast<QWidget *>(full->removeButton()),
                            static_cast<QWidget *>(full->entryCopyButton())})
        EXPECT_EQ(static_cast<platform::appkit::View *>(button)->alphaValue(), 1);
    hover(full, false);
    EXPECT_EQ(full->entryPasteButton()->alphaValue(), 0);
}

TEST_F(BasicListEntryTest, ClickingTheEnableBoxStrikesTheTitleAndTellsTheClient)
{
    auto *entry = new VXBasicListEntryView(VXListEntryView::enableBox);
    entry->setTitle(QStringLiteral("Blur"));
    list->addListEntry(entry);
    settle();
    QList<bool> reported;
    // The client must hear the new state once for each click: first off, then on.
    delegate->entryEnableDidChange = [&reported](VXListView *, VXListEntryView *, bool on) { reported << on; };
    QTest::mouseClick(entry->enabledBox(), Qt::LeftButton, {}, QPoint(6, 11));
    EXPECT_FALSE(entry->isEnabledEntry());
    EXPECT_EQ(reported, QList<bool>{false});
    // The line itself is not searched for; the test needs only that the entry paints differently
    // when off and when on.
    QImage struck = entry->grab().toImage();
    QTest::mouseClick(entry->enabledBox(), Qt::LeftButton, {}, QPoint(6, 11));
    EXPECT_TRUE(entry->isEnabledEntry());
    EXPECT_EQ(reported, (QList<bool>{false, true}));
    EXPECT_NE(entry->grab().toImage(), struck) << "the line through the title goes";
}

TEST_F(BasicListEntryTest, ALongTitleIsCutBesideTheCopyButtonOnlyWhileHovered)
{
    auto *entry = new VXBasicListEntryView(VXListEntryView::copyable);
    entry->setTitle(QStringLiteral("A very long effect title that runs under the copy and paste buttons"));
    list->addListEntry(entry);
    settle();
    EXPECT_EQ(entry->displayedTitle(), entry->title());
    // This overlap is the precondition: a title that fitted beside the button would not have to be
    // cut on hover.
    EXPECT_GT(entry->titleRect().right(), entry->entryCopyButton()->x());
    hover(entry, true);
    EXPECT_NE(entry->displayedTitle(), entry->title());
    EXPECT_LE(entry->titleRect().right(), entry->entryCopyButton()->x() - 5);
}

}  // namespace
