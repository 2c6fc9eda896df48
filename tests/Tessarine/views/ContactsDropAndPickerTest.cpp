/*
 * Drives the contact picker and the drop view through widget events: clicks on pop-up menus, and
 * drags that carry vCard bytes. The cards below are either parsed and handed to a picker or
 * dropped on the view, whose popover holds a picker of its own. Recording delegates note each
 * callback, so a test can compare what was reported with what the picker or view then holds. The
 * view classes are registered before a view is made, and the shared lookups for address book
 * handlers and contacts programs are replaced, so results do not depend on the desktop.
 */
#include "Tessarine/foundation/DesktopProgram.h"
#include "Tessarine/views/VXContactPickerViewController.h"
#include "Tessarine/views/VXContactsDropView.h"
#include "Tessarine/views/VXContactsDropViewDelegate.h"
#include "Tessarine/views/ViewClasses.h"

#include "platform/controls/Button.h"
#include "platform/controls/PopUpButton.h"
#include "platform/controls/Popover.h"
#include "platform/controls/TabView.h"
#include "platform/controls/TextField.h"
#include "platform/foundation/VCardReader.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>

using namespace Tessarine;
using platform::controls::PopUpButton;
using platform::foundation::Contact;

namespace {

// As a desktop address book exports them: grouped custom labels, types, several details.
const QByteArray mira = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ahlberg;Mira;;Dr.;PhD\r\nORG:Ahlberg Studio\r\n"
                        "TEL;type=CELL;type=VOICE;type=pref:+49 171 555 0101\r\nTEL:030 555 0102\r\n"
                        "item1.ADR;type=HOME:;;Lindenstrasse 12;Berlin;;10969;Germany\r\n"
                        "END:VCARD\r\n";
// Two emails but no phone or address, while mira has phones and an address but no email.
const QByteArray ada = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Berg;Ada;;;\r\nEMAIL;type=INTERNET:ada@example.org\r\n"
                       "EMAIL;type=INTERNET;type=WORK:ada@work.example\r\nEND:VCARD\r\n";
// Has an organisation but an empty name, which separates person titles from company titles.
const QByteArray kestrel = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nORG:Kestrel Print Works\r\n"
                           "TEL;type=WORK:+44 20 5550 0401\r\nEND:VCARD\r\n";
// The address holds a city and nothing else, and there is no organisation.
const QByteArray chidi = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Okafor;Chidi;;;\r\nADR;type=WORK:;;;Lagos;;;\r\n"
                         "EMAIL:chidi@example.com\r\nEMAIL;type=HOME:c.okafor@example.net\r\nEND:VCARD\r\n";
// Exactly one phone, email and address, so a drop of this card leaves nothing to choose.
const QByteArray single = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Solo;Sam;;;\r\nTEL:0301\r\nEMAIL:sam@example.org\r\n"
                          "ADR:;;Ring 1;Bonn;;53111;Germany\r\nEND:VCARD\r\n";

// Cards that cannot be read give an empty list, just like no cards. A mistake in a constant
// therefore shows up as missing contacts, not as an error here.
QList<Contact> contactsOf(const QByteArray &cards)
{
    return platform::foundation::VCardReader::read(cards).value_or(QList<Contact>());
}

// Opens the pop-up with a click and clicks the item, as the user does.
void choose(PopUpButton *popUp, int index)
{
    QTest::mouseClick(popUp, Qt::LeftButton, {}, popUp->rect().center());
    // A failed assertion leaves only this helper; the calling test runs on.
    ASSERT_TRUE(popUp->isMenuOpen());
    QMenu &menu = popUp->menu();
    // The menu has to be on screen before its item rectangles are used to aim the click.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    const QPoint spot = menu.actionGeometry(popUp->itemAtIndex(index)).center();
    QTest::mouseMove(&menu, spot);
    QTest::mouseClick(&menu, Qt::LeftButton, {}, spot);
}

// The picker's indices as they stood during one delegate call. The tests see option 0 for the name
// pop-up, 2 for email and 3 for phone.
struct Choice {
    int option;
    int contact, address, email, phone;
};

class RecordingPickerDelegate : public VXContactPickerViewControllerDelegate {
public:
    void applySelection(VXContactPickerViewController *picker, int option) override
    {
        // Reads the indices inside the callback, so an entry proves that the picker had updated
        // them before it told its delegate.
        choices.append({option, picker->contactIndex(), picker->addressIndex(), picker->emailIndex(), picker->phoneIndex()});
    }
    QList<Choice> choices;
};

class ContactPickerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerViewClasses(); }
    void SetUp() override
    {
        // Neither lookup finds anything, so no installed program can enable the button that opens
        // the address book. Both are set before view() loads the interface.
        VXContactPickerViewController::schemeHandlerLookup() = [](const QString &) { return false; };
        DesktopProgram::setFinder([](const QString &) { return QString(); });
        m_picker.setDelegate(&m_delegate);
        ASSERT_NE(m_picker.view(), nullptr) << "the interface file loads";
        m_picker.view()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_picker.view()));
    }
    // The contacts are stored first, then reloadContacts fills the pop-ups from them.
    void show(const QByteArray &cards)
    {
        m_picker.setContacts(contactsOf(cards));
        m_picker.reloadContacts();
    }
    void TearDown() override { DesktopProgram::setFinder({}); }

    // Declared before the picker and so destroyed after it: the picker never outlives the delegate
    // it was given.
    RecordingPickerDelegate m_delegate;
    VXContactPickerViewController m_picker;
};

}  // namespace

TEST_F(ContactPickerTest, NoContactsShowThePageToOpenTheAddressBook)
{
    show(mira);
    // Kept for comparison: when the contacts go, the name list is emptied but the phone pop-up
    // must still hold these two titles.
    const QStringList phones = m_picker.phonePopUp()->itemTitles();
    show(QByteArray());
    EXPECT_EQ(m_picker.tabView()->indexOfSelectedItem(), 1);
    EXPECT_EQ(m_picker.namePopUp()->numberOfItems(), 0);
    EXPECT_EQ(m_picker.phonePopUp()->itemTitles(), phones) << "details keep their items";
    EXPECT_FALSE(m_picker.openContactsButton()->isEnabled()) << "no address book handler nor contacts program here";
    show(mira);
    EXPECT_EQ(m_picker.tabView()->indexOfSelectedItem(), 0);
}

// Without a program for address-book addresses, the button opens the desktop's contacts program.
TEST(ContactPickerOpening, TheButtonStartsTheDesktopsContactsProgramWhereOneIsInstalled)
{
    registerViewClasses();
    VXContactPickerViewController::schemeHandlerLookup() = [](const QString &) { return false; };
    DesktopProgram::setFinder([](const QString &name) {
        return name == QLatin1String("kaddressbook") ? QStringLiteral("/usr/bin/kaddressbook") : QString();
    });
    QList<DesktopProgram> started;
    // Records the program instead of launching it. The comma expression appends first and then
    // answers true, as if the start had worked. The list is captured by reference, so it must
    // outlive the starter.
    DesktopProgram::setStarter([&started](const DesktopProgram &program) { return started.append(program), true; });
    {
        VXContactPickerViewController picker;
        ASSERT_NE(picker.view(), nullptr);
        picker.view()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(picker.view()));
        picker.setContacts({});
        picker.reloadContacts();
        ASSERT_TRUE(picker.openContactsButton()->isEnabled());
        QTest::mouseClick(picker.openContactsButton(), Qt::LeftButton);
    }
    // Put back before the checks below, because the starter refers to a local list and ASSERT_EQ
    // returns at once when it fails.
    DesktopProgram::setFinder({});
    DesktopProgram::setStarter({});
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].program, QStringLiteral("/usr/bin/kaddressbook"));
    EXPECT_TRUE(started[0].arguments.isEmpty());
}

TEST_F(ContactPickerTest, TitlesNamesAndMissingKinds)
{
    show(mira + kestrel + chidi);
    // A contact without a name still gets the blank that joins given and family name, hence the
    // title of one blank. Prefix and suffix bring their own blanks only when they are present.
    EXPECT_EQ(m_picker.namePopUp()->itemTitles(),
              (QStringList{"Dr. Mira Ahlberg PhD", QStringLiteral(" "), "Chidi Okafor"}));
    // Labelled numbers carry the translated label; an unlabelled one is the number alone.
    EXPECT_EQ(m_picker.phonePopUp()->itemTitles(), (QStringList{"mobile: +49 171 555 0101", "030 555 0102"}));
    // The pattern is fixed: street, comma, postcode, city, comma, country and a closing blank.
    // With only Lagos filled in, the blank after the comma and the one after the missing postcode
    // meet, which gives the two blanks before the city in the title checked below.
    EXPECT_EQ(m_picker.addressPopUp()->itemTitles(), (QStringList{"home: Lindenstrasse 12, 10969 Berlin, Germany "}));
    // For a kind the contact lacks, the pop-up is hidden and its label shown; for a kind it has,
    // the other way round.
    EXPECT_TRUE(m_picker.emailPopUp()->isHidden());
    EXPECT_EQ(m_picker.emailPopUp()->numberOfItems(), 0);
    EXPECT_FALSE(m_picker.emailLabel()->isHidden());
    EXPECT_TRUE(m_picker.phoneLabel()->isHidden());

    // Changing the contact refills the detail pop-ups without another reloadContacts.
    m_picker.setContactIndex(2);
    // Only a city: every separator stays.
    EXPECT_EQ(m_picker.addressPopUp()->itemTitles(), (QStringList{QStringLiteral("work: ,  Lagos,  ")}));
    EXPECT_TRUE(m_picker.phonePopUp()->isHidden());
    EXPECT_FALSE(m_picker.emailPopUp()->isHidden());

    // There are three contacts, so 7 is out of range and the two emails of chidi stay.
    m_picker.setContactIndex(7);
    EXPECT_EQ(m_picker.emailPopUp()->itemTitles().size(), 2) << "an index outside the contacts changes nothing";

    m_picker.setIsCompany(true);
    m_picker.reloadContacts();
    // A contact without an organisation keeps its row with an empty title, so a row in the pop-up
    // still matches the contact's index.
    EXPECT_EQ(m_picker.namePopUp()->itemTitles(), (QStringList{"Ahlberg Studio", "Kestrel Print Works", QString()}));
}

TEST_F(ContactPickerTest, ChoicesSetTheIndicesAndTellTheDelegate)
{
    show(mira + ada + chidi);
    choose(m_picker.phonePopUp(), 1);
    ASSERT_EQ(m_delegate.choices.size(), 1);
    EXPECT_EQ(m_delegate.choices[0].option, 3);
    EXPECT_EQ(m_picker.phoneIndex(), 1);

    choose(m_picker.namePopUp(), 2);
    ASSERT_EQ(m_delegate.choices.size(), 2);
    const Choice contact = m_delegate.choices[1];
    EXPECT_EQ(contact.option, 0);
    EXPECT_EQ(contact.contact, 2);
    // The phone index was 1 from the choice above. Picking another contact resets it to 0, and
    // does so before the delegate is called.
    EXPECT_EQ(contact.phone, 0);
    EXPECT_EQ(m_picker.emailPopUp()->indexOfSelectedItem(), 0);
    EXPECT_EQ(m_picker.emailPopUp()->itemTitles(), (QStringList{"chidi@example.com", "home: c.okafor@example.net"}));

    choose(m_picker.emailPopUp(), 1);
    EXPECT_EQ(m_delegate.choices.last().option, 2);
    EXPECT_EQ(m_picker.emailIndex(), 1);

    // A sender without a known tag does nothing.
    PopUpButton stranger;
    stranger.setProperty("tag", 5);
    m_picker.selectedOptionWithSender(&stranger);
    // Still the three entries from the phone, name and email pop-ups.
    EXPECT_EQ(m_delegate.choices.size(), 3);
}

namespace {

class RecordingDropDelegate : public VXContactsDropViewDelegate {
public:
    // Keeps the raw bits. The algebra test at the end implies 1 for address, 2 for email and 4 for
    // phone, so 7 reports all three.
    void contactsDropView(VXContactsDropView *, VXContactsDropViewOptions changed) override { changes.append(changed.rawValue()); }
    QList<qint64> changes;
};

// Sends an enter and a drop of the card under the type; answers (accepted on enter, on drop).
std::pair<bool, bool> dragOnto(QWidget *widget, const QByteArray &card, const QString &type = QStringLiteral("text/vcard"))
{
    // The events only point to this data, so it has to live until the drop has been handled.
    QMimeData data;
    data.setData(type, card);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Sent even if the enter was refused, which a real drag would not do, so the second answer
    // shows that the drop is turned down as well.
    QApplication::sendEvent(widget, &drop);
    return {enter.isAccepted(), drop.isAccepted()};
}

class ContactsDropViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerViewClasses(); }
    void SetUp() override
    {
        VXContactPickerViewController::schemeHandlerLookup() = [](const QString &) { return false; };
        DesktopProgram::setFinder([](const QString &) { return QString(); });
        m_window.resize(400, 300);
        // The window is the parent and deletes the view; m_view only borrows it.
        m_view = new VXContactsDropView(&m_window);
        m_view->setGeometry(50, 150, 200, 100);
        m_view->setDelegate(&m_delegate);
        // Called by hand because the view is made in code. Without it the view takes no drags, as
        // the first test below shows.
        m_view->awakeFromNib();
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }
    void TearDown() override { DesktopProgram::setFinder({}); }
    VXContactPickerViewController *picker()
    {
        // Null if the popover's controller is of another class. This picker belongs to the view
        // and is filled by its drops.
        return qobject_cast<VXContactPickerViewController *>(m_view->popover()->contentViewController());
    }

    QWidget m_window;
    VXContactsDropView *m_view = nullptr;
    RecordingDropDelegate m_delegate;
};

}  // namespace

TEST_F(ContactsDropViewTest, OnlyAwokenViewsTakeCards)
{
    VXContactsDropView fresh;
    // Other tests see this same card accepted, so the refusal comes from the missing awakeFromNib.
    EXPECT_EQ(dragOnto(&fresh, single), std::make_pair(false, false));
}

TEST_F(ContactsDropViewTest, ASimpleCardIsTakenWithoutChoices)
{
    for (const char *type : {"text/vcard", "text/x-vcard", "text/directory"}) {
        // Cleared in each round, so every type has to report its own change.
        m_delegate.changes.clear();
        EXPECT_EQ(dragOnto(m_view, single, QString::fromLatin1(type)), std::make_pair(true, true)) << type;
        // One call with 1 + 2 + 4: a drop replaces address, email and phone together.
        EXPECT_EQ(m_delegate.changes, QList<qint64>{7});
        EXPECT_EQ(m_view->contacts().size(), 1);
        EXPECT_FALSE(m_view->popover()->isShown());
        EXPECT_FALSE(m_view->isDropping()) << "the drag has ended";
    }
}

TEST_F(ContactsDropViewTest, AnEmptyCardIsTakenAndThePickerShowsItsSecondPage)
{
    // A full card goes first, so the empty result below shows that the old contact was replaced.
    dragOnto(m_view, single);
    m_delegate.changes.clear();
    // A blank line reads as zero cards, which is a valid result and not a failure, so the drop is
    // accepted.
    EXPECT_EQ(dragOnto(m_view, "\r\n"), std::make_pair(true, true));
    EXPECT_TRUE(m_view->contacts().isEmpty());
    EXPECT_EQ(m_delegate.changes, QList<qint64>{7});
    EXPECT_EQ(picker()->tabView()->indexOfSelectedItem(), 1);
    EXPECT_FALSE(m_view->popover()->isShown());
}

TEST_F(ContactsDropViewTest, RefusedDragsChangeNothing)
{
    dragOnto(m_view, mira + ada);
    m_delegate.changes.clear();
    // The note alone fills the maximum size; the lines around it push the card over the limit.
    const QByteArray oversized = "BEGIN:VCARD\r\nNOTE:" + QByteArray(platform::foundation::VCardReader::maximumSize, 'x')
        + "\r\nEND:VCARD\r\n";
    // A card that is never closed, text that is no card, and a card that is too large.
    for (const QByteArray &bad : {QByteArray("BEGIN:VCARD\r\nN:Open"), QByteArray("plain words"), oversized}) {
        EXPECT_EQ(dragOnto(m_view, bad), std::make_pair(false, false));
        EXPECT_FALSE(m_view->isDropping());
    }
    // The card itself is good, so the refusal rests on the type alone.
    EXPECT_EQ(dragOnto(m_view, single, QStringLiteral("text/plain")), std::make_pair(false, false));
    // Both contacts of the first drop are still there, in the view and in its picker.
    EXPECT_EQ(m_view->contacts().size(), 2);
    EXPECT_TRUE(m_delegate.changes.isEmpty());
    EXPECT_EQ(picker()->namePopUp()->numberOfItems(), 2);
}

TEST_F(ContactsDropViewTest, EnteringHighlightsUntilTheDragLeaves)
{
    QMimeData data;
    data.setData(QStringLiteral("text/vcard"), single);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_view, &enter);
    EXPECT_TRUE(m_view->isDropping());
    QDragLeaveEvent leave;
    QApplication::sendEvent(m_view, &leave);
    EXPECT_FALSE(m_view->isDropping());
}

TEST_F(ContactsDropViewTest, SeveralDetailsOfTheFirstContactOpenThePopover)
{
    platform::controls::Button button(QStringLiteral("Choose"), &m_window);
    button.setEnabled(false);
    // Handing over the button enables it, although nothing has been dropped yet.
    m_view->setShowChoicesButton(&button);
    EXPECT_TRUE(button.isEnabled());

    dragOnto(m_view, single + mira);  // later contacts with choices do not open it
    EXPECT_FALSE(m_view->popover()->isShown());
    EXPECT_EQ(picker()->namePopUp()->numberOfItems(), 2);

    dragOnto(m_view, mira + ada);
    EXPECT_TRUE(m_view->popover()->isShown());
    // Closed so that the next check of isShown proves a new opening.
    m_view->popover()->close();

    m_view->setShowChoicesButton(nullptr);
    dragOnto(m_view, mira);
    EXPECT_TRUE(m_view->popover()->isShown()) << "without a button, at the view's top edge";
    // A line of no height across the full width of 200, at 96 of the view's height of 100. It lies
    // near the top when y is counted upwards.
    EXPECT_EQ(m_view->popoverAnchor(), QRectF(0, 96, 200, 0));
    m_view->popover()->close();
}

TEST_F(ContactsDropViewTest, PickerChoicesMoveTheIndexPaths)
{
    dragOnto(m_view, mira + ada + chidi);
    // Drops the 7 reported for the cards, so only the picker's choices are counted from here.
    m_delegate.changes.clear();
    m_view->showPopOverWithSender(nullptr);
    ASSERT_TRUE(m_view->popover()->isShown());

    choose(picker()->namePopUp(), 2);
    using IndexPath = VXContactsDropView::IndexPath;
    // A path holds the detail first and the contact second: {0, 2} is the first detail of the
    // third contact. Choosing a contact moves all three paths at once.
    EXPECT_EQ(m_view->addressIndex(), (IndexPath{0, 2}));
    EXPECT_EQ(m_view->emailIndex(), (IndexPath{0, 2}));
    EXPECT_EQ(m_view->phoneIndex(), (IndexPath{0, 2}));
    EXPECT_TRUE(m_delegate.changes.isEmpty()) << "another contact is no detail change";

    choose(picker()->emailPopUp(), 1);
    // Only the email path moves, to the second email of the same contact, and the delegate hears
    // of email alone.
    EXPECT_EQ(m_view->emailIndex(), (IndexPath{1, 2}));
    EXPECT_EQ(m_delegate.changes, QList<qint64>{VXContactsDropViewOptions::email.rawValue()});
    EXPECT_EQ(m_view->contactIndex(), 0) << "the contact is the section";
}

TEST(VXContactsDropViewOptionsTest, SetAlgebra)
{
    using Options = VXContactsDropViewOptions;
    const Options all{Options::address, Options::email, Options::phone};
    EXPECT_EQ(all.rawValue(), 7);
    // Removing email's bit takes 2 from 7 and leaves address and phone, 1 + 4.
    EXPECT_EQ((all - Options::email).rawValue(), 5);
    // Exclusive or drops the shared bit: 1 against 7 leaves 6, email and phone.
    EXPECT_EQ((Options::address ^ all).rawValue(), 6);
    EXPECT_EQ((all & Options::phone), Options::phone);
    Options some;
    EXPECT_TRUE(some.isEmpty());
    some.insert(Options::email);
    EXPECT_TRUE(some.contains(Options::email));
    // contains asks for every bit of its argument, so email alone does not contain all three.
    EXPECT_FALSE(some.contains(all));
    some.remove(Options::email);
    EXPECT_TRUE(some.isEmpty());
}
