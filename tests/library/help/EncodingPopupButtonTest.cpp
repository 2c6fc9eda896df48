/*
 * Checks that the encoding pop-up button lists the entries of VXEncoding's table in order, and
 * when it reports a selection. Choosing a menu action moves the selection and calls the slot named
 * by setAction on the object given to setTarget; ActionTarget records what it hears there.
 * Selecting in code moves the same selection without that call. The last test makes the button by
 * its class name, after registerInterfaceClass has been called.
 */
#include "library/subtitles/StringEncoding.h"
#include "library/subtitles/VXEncoding.h"
#include "library/subtitles/VXEncodingPopupButton.h"
#include "platform/appkit/InterfaceLoader.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <memory>

namespace {

// Counts the actions the button sends and remembers what it said.
class ActionTarget : public QObject {
    Q_OBJECT
public:
    QList<quint64> chosen;

public slots:
    // Asks the button for its selection during the call, so the recorded list also proves that the
    // selection has already moved when the message goes out. The sender has to be the button
    // itself.
    void encodingChanged(QObject *sender) { chosen.append(qobject_cast<VXEncodingPopupButton *>(sender)->selectedEncoding()); }
};

QAction *itemTitled(const VXEncodingPopupButton &button, const char *title)
{
    return button.itemWithTitle(QString::fromUtf8(title));
}

}  // namespace

TEST(EncodingPopupButton, ItemsFollowTheEncodingTable)
{
    VXEncodingPopupButton button(QRectF(0, 0, 200, 26));
    EXPECT_EQ(button.frame(), QRectF(0, 0, 200, 26));
    const auto &table = VXEncoding::encodingTable();
    // Stops the test on a mismatch, because the loop below indexes the table with the button's
    // item numbers.
    ASSERT_EQ(button.numberOfItems(), int(table.size()));
    for (int index = 0; index < button.numberOfItems(); ++index) {
        const auto &entry = table[std::size_t(index)];
        QAction *item = button.itemAtIndex(index);
        // An empty table entry stands for the separator, which has no name or code page to
        // compare.
        if (!entry) {
            // The separator cannot be chosen.
            EXPECT_EQ(index, 23);
            EXPECT_TRUE(item->isSeparator());
            button.entrySelected(item);
            EXPECT_EQ(button.indexOfSelectedItem(), 0);
            continue;
        }
        EXPECT_EQ(item->text(), entry->name()) << index;
        EXPECT_EQ(quint64(VXEncodingPopupButton::tag(item)), entry->codePage()) << index;
    }
    EXPECT_EQ(button.itemAtIndex(0)->text(), QStringLiteral("Automatic"));
    EXPECT_EQ(button.itemAtIndex(22)->text(), QStringLiteral("Non Lossy ASCII"));
    EXPECT_EQ(button.itemAtIndex(24)->text(), QStringLiteral("Chinese GB 18030"));
    // Tags wider than 32 bits are kept whole.
    EXPECT_GE(button.indexOfItemWithTag(qint64(StringEncoding::utf16LittleEndian)), 0);
    // Nothing chosen yet: "Automatic".
    EXPECT_EQ(button.selectedEncoding(), 0u);
}

TEST(EncodingPopupButton, ChoosingAnItemSelectsTheFirstWithItsEncodingAndTellsTheTarget)
{
    VXEncodingPopupButton button;
    ActionTarget target;
    button.setTarget(&target);
    button.setAction(QStringLiteral("encodingChanged:"));

    // Two items can share one encoding, and the selection is then shown on the first of them.
    // Choosing "Windows CP1252" gives encoding 12, whose first item is "Window Latin 1", so that
    // title appears. The second case chooses the item already selected, to show that this is
    // reported too.
    const struct {
        const char *choice;
        const char *selected;
        quint64 encoding;
    } cases[] = {
        {"Windows CP1252", "Window Latin 1", StringEncoding::windowsCP1252},
        {"Window Latin 1", "Window Latin 1", StringEncoding::windowsCP1252},
        {"Windows CP1250", "Window Latin 2", StringEncoding::windowsCP1250},
        {"Cyrillic (Windows)", "Cyrillic (Windows)", StringEncoding::windowsCP1251},
        {"UTF-8", "UTF-8", StringEncoding::utf8},
    };
    for (const auto &entry : cases) {
        // As the person chooses it from the menu.
        QAction *item = itemTitled(button, entry.choice);
        ASSERT_NE(item, nullptr) << entry.choice;
        // The slot has run by the time trigger() returns, so the selection can be checked at once.
        item->trigger();
        EXPECT_EQ(button.titleOfSelectedItem(), QString::fromUtf8(entry.selected)) << entry.choice;
        EXPECT_EQ(button.selectedEncoding(), entry.encoding) << entry.choice;
    }
    // Every choice is reported, also one that leaves the encoding as it was.
    EXPECT_EQ(target.chosen, QList<quint64>({StringEncoding::windowsCP1252, StringEncoding::windowsCP1252,
                                             StringEncoding::windowsCP1250, StringEncoding::windowsCP1251,
                                             StringEncoding::utf8}));
}

TEST(EncodingPopupButton, SelectingInCodeTellsNoOne)
{
    VXEncodingPopupButton button;
    ActionTarget target;
    button.setTarget(&target);
    button.setAction(QStringLiteral("encodingChanged:"));

    button.selectItemWithEncoding(StringEncoding::windowsCP1254);
    EXPECT_EQ(button.titleOfSelectedItem(), QStringLiteral("Window Latin 5"));
    EXPECT_EQ(button.selectedEncoding(), StringEncoding::windowsCP1254);
    // An encoding no item offers keeps the selection.
    button.selectItemWithEncoding(StringEncoding::ascii);
    EXPECT_EQ(button.selectedEncoding(), StringEncoding::windowsCP1254);
    // Setting the button up again drops the selection back to "Automatic", encoding 0, and this is
    // as silent as selecting in code.
    button.setupButton();
    EXPECT_EQ(button.selectedEncoding(), 0u);
    EXPECT_TRUE(target.chosen.isEmpty());
}

TEST(EncodingPopupButton, IsMadeFromInterfaceFilesByItsClassName)
{
    VXEncodingPopupButton::registerInterfaceClass();
    // The unique_ptr owns the new widget. The last argument comes back as its object name.
    std::unique_ptr<QWidget> made(platform::appkit::InterfaceLoader::createRegistered(QStringLiteral("VXEncodingPopupButton"), nullptr, QStringLiteral("encodings")));
    auto *button = qobject_cast<VXEncodingPopupButton *>(made.get());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->objectName(), QStringLiteral("encodings"));
    // The items are already there on creation; no separate setupButton() call is needed.
    EXPECT_EQ(button->titleOfSelectedItem(), QStringLiteral("Automatic"));
}

#include "EncodingPopupButtonTest.moc"
