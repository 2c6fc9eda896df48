#include "library/help/StringEncoding.h"
#include "library/help/VXEncoding.h"
#include "library/help/VXEncodingPopupButton.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QStandardItemModel>

namespace {

// Counts the actions the button sends and remembers what it said.
class ActionTarget : public QObject {
    Q_OBJECT
public:
    QList<quint64> chosen;

public slots:
    void encodingChanged(QObject *sender) { chosen.append(qobject_cast<VXEncodingPopupButton *>(sender)->selectedEncoding()); }
};

int indexOfTitle(const VXEncodingPopupButton &button, const char *title)
{
    return button.menu().findText(QString::fromUtf8(title));
}

}  // namespace

TEST(EncodingPopupButton, ItemsFollowTheEncodingTable)
{
    VXEncodingPopupButton button(QRectF(0, 0, 200, 26));
    EXPECT_EQ(button.frame(), QRectF(0, 0, 200, 26));
    const QComboBox &menu = button.menu();
    const auto &table = VXEncoding::encodingTable();
    ASSERT_EQ(menu.count(), int(table.size()));
    for (int index = 0; index < menu.count(); ++index) {
        const auto &entry = table[std::size_t(index)];
        if (!entry) {
            // The separator cannot be chosen.
            EXPECT_EQ(index, 23);
            const auto *model = qobject_cast<const QStandardItemModel *>(menu.model());
            ASSERT_NE(model, nullptr);
            EXPECT_FALSE(model->item(index)->isSelectable());
            continue;
        }
        EXPECT_EQ(menu.itemText(index), entry->name()) << index;
        EXPECT_EQ(menu.itemData(index).toULongLong(), entry->codePage()) << index;
    }
    EXPECT_EQ(menu.itemText(0), QStringLiteral("Automatic"));
    EXPECT_EQ(menu.itemText(22), QStringLiteral("Non Lossy ASCII"));
    EXPECT_EQ(menu.itemText(24), QStringLiteral("Chinese GB 18030"));
    // Nothing chosen yet: "Automatic".
    EXPECT_EQ(button.selectedEncoding(), 0u);
}

TEST(EncodingPopupButton, ChoosingAnItemSelectsTheFirstWithItsEncodingAndTellsTheTarget)
{
    VXEncodingPopupButton button;
    ActionTarget target;
    button.setTarget(&target);
    button.setAction(QStringLiteral("encodingChanged:"));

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
        QComboBox &menu = button.menu();
        menu.setCurrentIndex(indexOfTitle(button, entry.choice));
        emit menu.activated(menu.currentIndex());
        EXPECT_EQ(menu.currentText(), QString::fromUtf8(entry.selected)) << entry.choice;
        EXPECT_EQ(button.selectedEncoding(), entry.encoding) << entry.choice;
        EXPECT_EQ(button.objectValue().toULongLong(), entry.encoding) << entry.choice;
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
    EXPECT_EQ(button.menu().currentText(), QStringLiteral("Window Latin 5"));
    EXPECT_EQ(button.selectedEncoding(), StringEncoding::windowsCP1254);
    // An encoding no item offers keeps the selection.
    button.selectItemWithEncoding(StringEncoding::ascii);
    EXPECT_EQ(button.selectedEncoding(), StringEncoding::windowsCP1254);
    button.setupButton();
    EXPECT_EQ(button.selectedEncoding(), 0u);
    EXPECT_TRUE(target.chosen.isEmpty());
}

#include "EncodingPopupButtonTest.moc"
