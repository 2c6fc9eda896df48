/*
 * Checks the list row that stands for one holder: its mark, title, settings, height and icon. The
 * fixture puts a real row into a real list in the window, with a holder whose settings height and
 * icon the test can change and a list that counts layout requests. Control runs both ways:
 * selecting or renaming the row acts on the holder, while notifications posted for the holder make
 * the row update. Such a notification must carry the right base address of the holder, since that
 * is how its observers find it.
 */
#include "CanvasFixtures.h"

#include "application/windows/LMListEntry.h"
#include "library/resources/LocalizedText.h"

#include "library/browsers/VXListView.h"
#include "library/browsers/VXRowView.h"
#include "library/controls/VXButton.h"
#include "platform/foundation/NotificationCenter.h"
#include "support/VisibleClick.h"

#include <QTest>

using namespace canvastest;
using platform::foundation::Notification;
using platform::foundation::NotificationCenter;

namespace {

// A placed holder whose settings height the test sets, as an effect added would.
class GrowingHolder : public LMPlaceholderView {
public:
    explicit GrowingHolder(LMThemeController *theme) : LMPlaceholderView(theme) {}
    // The pointer is guarded, so it is null if a parent widget has already deleted the settings,
    // and deleting null does nothing.
    ~GrowingHolder() override { delete settings.data(); }
    QWidget *settingsView() override
    {
        if (!settings) {
            settings = new QWidget;
            // The widget takes the height only when it is made; a later change of height reaches
            // the row through settingsHeight().
            settings->resize(300, int(height));
        }
        return settings;
    }
    double settingsHeight() override { return height; }
    QImage settingsIcon() const override { return icon.isNull() ? LMPlaceholderView::settingsIcon() : icon; }
    QPointer<QWidget> settings;
    QImage icon;
    double height = 120;
};

// Counts the layouts the list is asked for, and whether at once.
class CountingList : public VXListView {
public:
    // Counts the request and then passes it on, so that the list still lays itself out as usual.
    void listEntryNeedUpdate(VXListEntryView *entry, bool instantly) override
    {
        (instantly ? instantRequests : laterRequests)++;
        VXListView::listEntryNeedUpdate(entry, instantly);
    }
    int instantRequests = 0;
    int laterRequests = 0;
};

// Holds one row in a list that belongs to the window as its Qt child; the holder is shared between
// the fixture and the row.
class HolderListRowTest : public CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        holder = std::make_shared<GrowingHolder>(&theme);
        holder->setUndoEnabled(false);
        list = new CountingList;
        list->setParent(window.get());
        list->setGeometry(0, 0, 300, 0);
        row = new LMListEntry(holder, LMThemeController::imageHolderFeatures);
        list->addListEntry(row);
        list->show();
        pump();
    }

    std::shared_ptr<GrowingHolder> holder;
    CountingList *list = nullptr;
    LMListEntry *row = nullptr;
};

}  // namespace

TEST_F(HolderListRowTest, TheMarkShowsOnlyWhenTheThemeAnswers)
{
    QVariant asked;
    // This observer takes the place of whoever would answer: it notes which holder was asked about
    // and posts nothing back, so the mark must stay off.
    const auto token = NotificationCenter::defaultCenter().addObserver(
        LMThemeController::shouldMarkEntryNotification, &theme,
        [&asked](const Notification &note) { asked = note.userInfo().value(LMThemeController::markedHolderKey); });
    list->setSelectedEntry(row);
    // The row laid out in its list, as the window's list lays it out, so that its mark is shown.
    list->updateListLayout(VXListView::immediate);
    pump(1);
    ASSERT_TRUE(clickVisible(row->rowView()->markButton(), QPoint(9, 14)));
    // The observer writes to a local variable by reference and must not outlive this test.
    NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(asked.value<LMHolder *>(), static_cast<LMHolder *>(holder.get()));
    EXPECT_FALSE(row->rowView()->isMarked()) << "the click alone changes nothing";

    // The cast to LMHolder decides which address is posted. The holder is also a QObject, and the
    // address of that base may differ, so the two are not interchangeable here.
    NotificationCenter::defaultCenter().post(LMThemeController::markEntryNotification,
                                             static_cast<const void *>(static_cast<LMHolder *>(holder.get())));
    EXPECT_TRUE(row->rowView()->isMarked());
    NotificationCenter::defaultCenter().post(LMThemeController::unMarkEntryNotification,
                                             static_cast<const void *>(static_cast<LMHolder *>(holder.get())));
    EXPECT_FALSE(row->rowView()->isMarked());
}

TEST_F(HolderListRowTest, AnEmptiedTitleGivesTheHolderBackItsOwnName)
{
    // Called directly, as the row would after a rename; the new title must reach the holder and
    // come back as the row's title.
    row->rowChangedTitle(QStringLiteral("Grandma"));
    EXPECT_EQ(holder->displayName(), QStringLiteral("Grandma"));
    EXPECT_EQ(row->title(), QStringLiteral("Grandma"));
    // The holder's own name: the one its picture gives, here a picture without a name.
    row->rowChangedTitle(QString());
    EXPECT_EQ(holder->displayName(), QVXExtension::localized(QStringLiteral("Unnamed Image")));
    EXPECT_EQ(row->title(), holder->displayName());
}

TEST_F(HolderListRowTest, SelectingActivatesTheHolderAndGrownSettingsRelayoutAtOnce)
{
    list->setSelectedEntry(row);
    pump(1);
    EXPECT_TRUE(holder->isActive());
    // An opened row is as tall as the holder's settings, here 120, plus the margin.
    EXPECT_DOUBLE_EQ(row->preferredHeight(), 120 + LMListEntry::settingsMargin);
    EXPECT_EQ(row->contentView(), holder->settings.data());

    // Selecting may have asked for layouts already, so only the increase from here on is checked.
    const int before = list->instantRequests;
    holder->height = 200;
    NotificationCenter::defaultCenter().post(LMBasicImageholderView::imageViewChangedNotification,
                                             static_cast<const QObject *>(holder.get()));
    // The later request is not enough: the change of height must ask for exactly one layout at
    // once.
    EXPECT_EQ(list->instantRequests, before + 1);
    EXPECT_DOUBLE_EQ(row->preferredHeight(), 200 + LMListEntry::settingsMargin);

    list->setSelectedEntry(row);
    EXPECT_TRUE(holder->isActive()) << "selecting the selected row changes nothing";
    list->setSelectedEntry(nullptr);
    EXPECT_FALSE(holder->isActive());
    // Without the selection the settings are folded away and only the header's height is left.
    EXPECT_DOUBLE_EQ(row->preferredHeight(), VXRowView::rowHeight);
}

TEST_F(HolderListRowTest, TheButtonsNameWhatTheHolderIs)
{
    ASSERT_NE(row->rowView()->markButton(), nullptr);
    EXPECT_EQ(row->rowView()->markButton()->toolTip(), QStringLiteral("Makes this image holder the model of new image holders."));
    EXPECT_EQ(row->rowView()->removeButton()->toolTip(), QStringLiteral("Removes this element from the picture."));
}

TEST_F(HolderListRowTest, TheRowDrawsTheHoldersIconBeforeItsTitleAndFollowsItsChanges)
{
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    holder->icon = red;
    // Setting the icon alone tells the row nothing; the notification makes it fetch the icon
    // again.
    NotificationCenter::defaultCenter().post(LMBasicImageholderView::imageViewChangedNotification,
                                             static_cast<const QObject *>(holder.get()));
    EXPECT_EQ(row->rowView()->icon(), red);
    pump();
    const QImage drawn = row->rowView()->grab().toImage();
    // Kept as a value, so it still holds the old place when the icon is removed below. With a
    // title starting at 60, the point sampled lies at x 34: the gap of 10 and half the icon's
    // width of 32 to the left.
    const QRectF title = row->rowView()->titleRect();
    // The icon at its own size ends 10 before the title.
    const QPoint inIcon(qRound(title.x() - 10 - red.width() / 2.0), qRound(drawn.height() - title.center().y()));
    EXPECT_EQ(drawn.pixelColor(inIcon * drawn.devicePixelRatio()), QColor(Qt::red));

    row->rowView()->setIcon(QImage());
    EXPECT_GT(title.x(), row->rowView()->titleRect().x()) << "without an icon the title takes its room";
}
