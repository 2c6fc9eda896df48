#include "ControlsFixture.h"

#include "platform/controls/NumberFormatter.h"
#include "platform/controls/TextField.h"
#include "platform/controls/TextFieldCell.h"

#include <QLineEdit>
#include <QTest>

using namespace platform::controls;

namespace {

// The editing steps a field reports, in order.
struct EditingLog {
    explicit EditingLog(TextField *field)
    {
        QObject::connect(field, &TextField::textDidBeginEditing, [this] { steps.append(QStringLiteral("begin")); });
        QObject::connect(field, &TextField::textDidChange, [this] { steps.append(QStringLiteral("change")); });
        QObject::connect(field, &TextField::textDidEndEditing, [this] { steps.append(QStringLiteral("end")); });
        QObject::connect(field, &TextField::didFailToFormat, [this](const QString &text, const QString &error) {
            steps.append(QStringLiteral("refused ") + text);
            lastError = error;
        });
    }
    QStringList steps;
    QString lastError;
};

}  // namespace

using TextFieldTest = ControlsFixture;

TEST_F(TextFieldTest, TypingReportsEachEditingStepAndReturnCommitsThroughTheFormatter)
{
    auto *count = outlet<TextField>("countField");
    ASSERT_NE(count->formatter(), nullptr) << "formatter attached by class name";
    EXPECT_EQ(count->objectValue(), QVariant(12));
    EXPECT_EQ(count->stringValue(), QStringLiteral("12"));
    EditingLog log(count);

    count->editor().setFocus();
    count->editor().selectAll();
    QTest::keyClicks(&count->editor(), QStringLiteral("34"));
    EXPECT_TRUE(count->isEditing());
    EXPECT_EQ(count->objectValue(), QVariant(12)) << "nothing is committed while typing";
    QTest::keyClick(&count->editor(), Qt::Key_Return);

    EXPECT_EQ(log.steps, QStringList({"begin", "change", "change", "end"}));
    EXPECT_FALSE(count->isEditing());
    EXPECT_EQ(count->objectValue(), QVariant(34));
    ASSERT_EQ(sent("countEntered:"), 1);
    EXPECT_EQ(values("countEntered:").first(), QVariant(34));
    EXPECT_EQ(sent("apply:"), 0) << "Return ended the editing, it did not click the default button";
    QTest::keyClick(&count->editor(), Qt::Key_Return);
    EXPECT_EQ(sent("apply:"), 1) << "with nothing being edited, Return reaches the default button";
    EXPECT_EQ(sent("countEntered:"), 1);
}

TEST_F(TextFieldTest, TextTheFormatterRefusesLeavesTheValueAndStaysForMending)
{
    auto *count = outlet<TextField>("countField");
    EditingLog log(count);
    count->editor().setFocus();
    count->editor().selectAll();
    QTest::keyClicks(&count->editor(), QStringLiteral("3x"));
    QTest::keyClick(&count->editor(), Qt::Key_Return);

    EXPECT_EQ(log.steps, QStringList({"begin", "change", "change", "refused 3x"}));
    EXPECT_EQ(log.lastError, QStringLiteral("“3x” is not a whole number"));
    EXPECT_EQ(count->lastFormatError(), log.lastError);
    EXPECT_EQ(count->objectValue(), QVariant(12));
    EXPECT_EQ(sent("countEntered:"), 0);
    EXPECT_TRUE(count->isEditing());
    EXPECT_EQ(count->editor().text(), QStringLiteral("3x")) << "the person's text stays to be mended";

    QTest::keyClick(&count->editor(), Qt::Key_Backspace);
    QTest::keyClick(&count->editor(), Qt::Key_Return);
    EXPECT_EQ(count->objectValue(), QVariant(3));
    EXPECT_EQ(sent("countEntered:"), 1);
    EXPECT_TRUE(count->lastFormatError().isEmpty());

    QTest::keyClicks(&count->editor(), QStringLiteral("z"));
    count->abortEditing();
    EXPECT_EQ(count->editor().text(), QStringLiteral("3")) << "aborting shows the value again";
    EXPECT_EQ(sent("countEntered:"), 1);
}

TEST_F(TextFieldTest, AFormatterReadsTheTextSetBeforeIt)
{
    TextField field;
    field.setStringValue(QStringLiteral("7"));
    field.setFormatter(new WholeNumberFormatter);
    EXPECT_EQ(field.objectValue(), QVariant(7));
    field.setStringValue(QStringLiteral("seven"));
    EXPECT_EQ(field.objectValue(), QVariant(QStringLiteral("seven"))) << "text set in code is kept even when refused";
}

TEST_F(TextFieldTest, AContinuousFieldSendsForEveryAcceptedChange)
{
    auto *count = outlet<TextField>("countField");
    count->setContinuous(true);
    count->editor().setFocus();
    count->editor().selectAll();
    QTest::keyClicks(&count->editor(), QStringLiteral("4a5"));
    // "4" is taken, "4a" refused, "4a5" refused.
    EXPECT_EQ(sent("countEntered:"), 1);
    EXPECT_EQ(values("countEntered:").first(), QVariant(4));
}

TEST_F(TextFieldTest, ALabelShowsItsTextInItsColourWithoutAnEditor)
{
    auto *caption = outlet<TextField>("captionLabel");
    EXPECT_FALSE(caption->isEditable());
    EXPECT_FALSE(caption->editor().isVisible());
    EXPECT_EQ(caption->textColour(), QColor(200, 0, 0));
    EXPECT_EQ(caption->textFieldCell()->effectiveTextColour(), QColor(200, 0, 0));
    EXPECT_EQ(caption->focusPolicy(), Qt::NoFocus);

    std::unique_ptr<TextField> label(TextField::labelWithString(QStringLiteral("Name:")));
    EXPECT_FALSE(label->isBezeled());
    EXPECT_FALSE(label->drawsBackground());
    EXPECT_EQ(label->stringValue(), QStringLiteral("Name:"));
    const double oneLine = label->intrinsicContentSize().height();
    label->setWraps(true);
    label->resize(60, 20);
    label->setStringValue(QStringLiteral("a longer text that has to wrap over several lines"));
    EXPECT_GT(label->intrinsicContentSize().height(), 2 * oneLine) << "a wrapping label grows downwards";
}

namespace {

// Takes letters only, and shows them in capitals as they are typed.
class CapitalsFormatter : public Formatter {
public:
    bool isPartialStringValid(const QString &partial, QString *newEditingString, QString *) const override
    {
        for (const QChar c : partial) {
            if (!c.isLetter())
                return false;
        }
        *newEditingString = partial.toUpper();
        return true;
    }
};

}  // namespace

TEST_F(TextFieldTest, EachKeystrokeIsCheckedByTheFormatterWhichMayMendTheText)
{
    auto *code = outlet<TextField>("countField");
    code->setFormatter(new CapitalsFormatter);
    code->editor().setFocus();
    code->editor().selectAll();
    QTest::keyClicks(&code->editor(), QStringLiteral("ab1c"));
    EXPECT_EQ(code->editor().text(), QStringLiteral("ABC")) << "the digit was refused, the letters mended";
    QTest::keyClick(&code->editor(), Qt::Key_Return);
    EXPECT_EQ(code->objectValue(), QVariant(QStringLiteral("ABC"))) << "a mended, accepted text still commits";

    code->setFormatter(nullptr);
    code->editor().selectAll();
    QTest::keyClicks(&code->editor(), QStringLiteral("a1"));
    EXPECT_EQ(code->editor().text(), QStringLiteral("a1")) << "without a formatter every keystroke is taken";
}

TEST_F(TextFieldTest, TheNumberFormatterTakesTextOnItsWayToANumber)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    NumberFormatter formatter;
    struct Case {
        const char *text;
        bool partial;
    };
    for (const Case c : {Case{"", true}, Case{"-", true}, Case{"12.", true}, Case{"1,234.5", true}, Case{"2e", true},
                         Case{"1e-3", true}, Case{"12a", false}, Case{"1.2.3", false}, Case{"--1", false}}) {
        SCOPED_TRACE(c.text);
        QString mended;
        EXPECT_EQ(formatter.isPartialStringValid(QString::fromLatin1(c.text), &mended, nullptr), c.partial);
    }
    QVariant value;
    EXPECT_TRUE(formatter.getObjectValue(value, QStringLiteral("1,234.5"), nullptr));
    EXPECT_DOUBLE_EQ(value.toDouble(), 1234.5);
    EXPECT_TRUE(formatter.getObjectValue(value, QStringLiteral(" "), nullptr));
    EXPECT_FALSE(value.isValid()) << "an empty field is no number";
    QString error;
    EXPECT_FALSE(formatter.getObjectValue(value, QStringLiteral("-"), &error)) << "a partial text is not a number yet";
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(formatter.stringForObjectValue(0.25), QStringLiteral("0.25"));
    EXPECT_EQ(formatter.stringForObjectValue(QVariant()), QString());
    QLocale::setDefault(previous);
}
