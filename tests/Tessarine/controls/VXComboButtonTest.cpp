/*
 * Drives a button that joins a list of items with a text field, and watches what reaches the
 * outside. Each test builds a Combo, which fills the list and connects the button to a Model as
 * both action target and binding. Typed text travels from the inner editor to the button when it
 * is committed, becomes an item if it is new, and arrives at the Model as a value and an action.
 */
#include "Tessarine/controls/VXComboButton.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QTest>

using Tessarine::VXComboButton;

namespace {

// Records the actions sent and the value the "selectedValue" binding writes.
class Model : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString value MEMBER value)
public:
    QString value;
    QStringList actionTitles;
    VXComboButton *button = nullptr;
    // Reads the title at the moment the action arrives, so a title updated only after sending
    // would be recorded wrongly and fail the test.
    Q_INVOKABLE void changed(QObject *) { actionTitles.append(button->title()); }
};

struct Combo {
    Combo()
    {
        button.resize(160, 24);
        button.addItemsWithTitles({QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("50")});
        // The selection is made before the target is connected, so the Model starts with no
        // recorded action.
        button.selectItemAtIndex(0);
        model.button = &button;
        button.setTarget(&model);
        button.setAction(QStringLiteral("changed:"));
        button.bindSelectedValue(&model, "value");
        button.show();
    }
    void type(const QString &text)
    {
        // Editing begins with the focus; without it there would be no editing for endEditing() to
        // finish.
        button.textField().setFocus();
        QTest::keyClicks(&button.textField().editor(), text);
    }
    void endEditing() { button.textField().endEditing(); }

    VXComboButton button;
    Model model;
};

}  // namespace

TEST(VXComboButtonTest, TypedValueIsCommittedAtTheEndOfEditing)
{
    Combo combo;
    // The field still holds the text of the selected item, which would otherwise mix with the
    // typed one.
    combo.button.textField().editor().clear();
    combo.type(QStringLiteral("35"));
    EXPECT_EQ(combo.button.stringValue(), QStringLiteral("35")) << "as typed, before committing";
    EXPECT_TRUE(combo.model.actionTitles.isEmpty());
    combo.endEditing();
    EXPECT_EQ(combo.model.actionTitles, QStringList{QStringLiteral("35")});
    EXPECT_EQ(combo.model.value, QStringLiteral("35"));
    // The three items from the set-up and the typed \"35\".
    EXPECT_EQ(combo.button.numberOfItems(), 4);
    EXPECT_EQ(combo.button.titleOfSelectedItem(), QStringLiteral("35"));
}

// Every key commits, so the action carries \"a\", \"ab\" and \"abc\" in turn, but one round of
// editing keeps a single item and rewrites it: 3 + 1 = 4 items, not 6.
TEST(VXComboButtonTest, ContinuousEditingCommitsEachKeystrokeButAddsOneItem)
{
    Combo combo;
    combo.button.setContinuous(true);
    combo.button.textField().editor().clear();
    // Clearing the field may have sent an action of its own, so the record starts afresh just
    // before typing.
    combo.model.actionTitles.clear();
    combo.type(QStringLiteral("abc"));
    EXPECT_EQ(combo.model.actionTitles.last(), QStringLiteral("abc"));
    EXPECT_GE(combo.model.actionTitles.size(), 3);
    EXPECT_EQ(combo.model.value, QStringLiteral("abc"));
    EXPECT_EQ(combo.button.numberOfItems(), 4);
    EXPECT_EQ(combo.button.itemTitles().last(), QStringLiteral("abc"));
    combo.endEditing();
    combo.button.textField().editor().clear();
    combo.type(QStringLiteral("x"));
    EXPECT_EQ(combo.button.numberOfItems(), 5) << "a new round keeps what the last one added";
}

// Selecting from code replaces the shown text but sends nothing, which is why the record holds one
// entry at the end. Text set in the editor without a commit gives way to the selected title when
// the action is sent.
TEST(VXComboButtonTest, ChoosingAnItemShowsItsTitleBeforeTheActionIsSent)
{
    Combo combo;
    combo.button.textField().editor().setText(QStringLiteral("typed"));
    combo.button.selectItemAtIndex(2);
    EXPECT_EQ(combo.button.stringValue(), QStringLiteral("50"));
    combo.button.textField().editor().setText(QStringLiteral("typed"));
    combo.button.sendAction();
    EXPECT_EQ(combo.model.actionTitles, QStringList{QStringLiteral("50")});
    EXPECT_EQ(combo.button.stringValue(), QStringLiteral("50"));
}

TEST(VXComboButtonTest, NumbersAreShownInTheirDefaultForm)
{
    Combo combo;
    combo.button.setIntegerValue(3);
    EXPECT_EQ(combo.button.stringValue(), QStringLiteral("3"));
    EXPECT_EQ(combo.button.integerValue(), 3);
    combo.button.setDoubleValue(3);
    EXPECT_EQ(combo.button.stringValue(), QStringLiteral("3.0"));
    EXPECT_EQ(combo.button.doubleValue(), 3.0);
    // A string equal to an existing title selects that item.
    combo.button.setStringValue(QStringLiteral("20"));
    EXPECT_EQ(combo.button.indexOfSelectedItem(), 1);
    combo.button.setEnabled(false);
    EXPECT_FALSE(combo.button.textField().isEnabled());
}

namespace {

class Points : public platform::controls::Formatter {
public:
    QString stringForObjectValue(const QVariant &value) const override
    {
        // A negative number yields an empty string, which is how the test makes this formatter
        // have no text.
        return value.toDouble() < 0 ? QString() : QString::number(value.toDouble(), 'f', 2) + QStringLiteral(" pt");
    }
    bool getObjectValue(QVariant &value, const QString &string, QString *) const override
    {
        value = QString(string).remove(QStringLiteral(" pt")).toDouble();
        return true;
    }
};

}  // namespace

TEST(VXComboButtonTest, AFormatterWritesNumbersAndGivesWayWhenItHasNoText)
{
    Combo combo;
    combo.button.setFormatter(new Points);
    combo.button.setDoubleValue(3);
    EXPECT_EQ(combo.button.title(), QStringLiteral("3.00 pt"));
    EXPECT_EQ(combo.button.stringValue(), QStringLiteral("3.00 pt"));
    // The formatter answers with nothing for -2, so the button falls back to the plain form of the
    // number.
    combo.button.setIntegerValue(-2);
    EXPECT_EQ(combo.button.title(), QStringLiteral("-2"));
}

#include "VXComboButtonTest.moc"
