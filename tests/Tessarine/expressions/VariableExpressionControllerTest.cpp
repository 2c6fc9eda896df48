#include "Tessarine/expressions/VXConstantValue.h"
#include "Tessarine/expressions/VXLimitedVariableSet.h"
#include "Tessarine/expressions/VXVariable.h"
#include "Tessarine/expressions/VXVariableExpressionController.h"
#include "Tessarine/expressions/VXVariableSet.h"

#include "platform/controls/TextField.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/LogCapture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace Tessarine;
using platform::controls::TextField;

namespace {

class VariableExpressionControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::foundation::Clock::setCurrent(&m_clock);
        m_window.resize(300, 60);
        m_field = new TextField(&m_window);
        m_field->setGeometry(10, 10, 200, 24);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        m_variable = std::make_shared<VXVariable>(QStringLiteral("size"), std::make_shared<VXConstantValue>(3.0));
        m_controller.setExpressionTextField(m_field);
        m_controller.setVariable(m_variable);
    }
    void TearDown() override { platform::foundation::Clock::setCurrent(nullptr); }

    void advance(double seconds)
    {
        m_clock.advance(seconds);
        QApplication::processEvents();
    }
    // Types as the user does, into the field's editor.
    void type(const QString &text)
    {
        m_field->editor().setFocus();
        QTest::keyClicks(&m_field->editor(), text);
    }
    void retype(const QString &text)
    {
        m_field->editor().setFocus();
        m_field->editor().selectAll();
        QTest::keyClick(&m_field->editor(), Qt::Key_Backspace);
        type(text);
    }

    platform::foundation::ManualClock m_clock;
    QWidget m_window;
    TextField *m_field = nullptr;
    std::shared_ptr<VXVariable> m_variable;
    VXVariableExpressionController m_controller;
};

}  // namespace

TEST_F(VariableExpressionControllerTest, ThePauseParsesAndAFailureColoursTheField)
{
    EXPECT_EQ(m_field->stringValue(), QStringLiteral("3.0"));
    retype(QStringLiteral("1+"));
    advance(0.99);
    EXPECT_TRUE(m_field->toolTip().isEmpty()) << "no parse before the pause";
    advance(0.02);
    EXPECT_TRUE(m_field->toolTip().startsWith(QStringLiteral("Error: "))) << m_field->toolTip().toStdString();
    EXPECT_EQ(m_field->backgroundColour(), QColor::fromRgbF(1.0f, 0.7f, 0.7f));
    EXPECT_DOUBLE_EQ(m_variable->value(), 3.0) << "the variable keeps its expression";

    type(QStringLiteral("5"));
    advance(1.0);
    EXPECT_TRUE(m_field->toolTip().isEmpty());
    EXPECT_EQ(m_field->backgroundColour(), QColor(Qt::white));
    EXPECT_EQ(m_variable->expressionString(), QStringLiteral("1+5"));
    EXPECT_DOUBLE_EQ(m_variable->value(), 6.0);
}

TEST_F(VariableExpressionControllerTest, EachKeystrokeRestartsThePause)
{
    retype(QStringLiteral("4"));
    for (const QChar c : QStringLiteral("*5+1")) {
        advance(0.6);
        type(QString(c));
    }
    EXPECT_EQ(m_variable->expressionString(), QStringLiteral("3.0")) << "typing without a pause never parses";
    EXPECT_TRUE(m_controller.hasPendingUpdate());
    advance(1.0);
    EXPECT_FALSE(m_controller.hasPendingUpdate());
    EXPECT_DOUBLE_EQ(m_variable->value(), 21.0);
}

TEST_F(VariableExpressionControllerTest, LeavingWithBadTextLogsOnceAndKeepsTheColour)
{
    retype(QStringLiteral("2*"));
    advance(1.0);
    const QColor red = m_field->backgroundColour();
    platform::foundation::LogCapture log;
    type(QStringLiteral("("));
    m_field->endEditing();
    EXPECT_FALSE(m_controller.hasPendingUpdate());
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().first().startsWith(QStringLiteral("Warning: Could not parse expression 2*(, because ")))
        << log.lines().first().toStdString();
    EXPECT_EQ(m_field->backgroundColour(), red);
    EXPECT_TRUE(m_field->toolTip().isEmpty());
    advance(2.0);
    EXPECT_EQ(log.lines().size(), 1);
}

TEST_F(VariableExpressionControllerTest, NamesNeedTheVariablesLimitedSet)
{
    retype(QStringLiteral("width*2"));
    advance(1.0);
    EXPECT_TRUE(m_field->toolTip().startsWith(QStringLiteral("Error: "))) << "no set: only constants and functions";

    auto width = std::make_shared<VXVariable>(QStringLiteral("width"), std::make_shared<VXConstantValue>(4.0));
    auto set = VXVariableSet::make(VXVariableList{width, m_variable});
    m_variable->setLimitedVariableSet(std::make_shared<VXLimitedVariableSet>(set, m_variable));
    type(QStringLiteral(" "));
    advance(1.0);
    EXPECT_TRUE(m_field->toolTip().isEmpty());
    EXPECT_DOUBLE_EQ(m_variable->value(), 8.0);
}

TEST_F(VariableExpressionControllerTest, WithoutAVariableTheFieldIsDisabledAndEmpty)
{
    m_controller.setVariable(nullptr);
    EXPECT_FALSE(m_field->isEnabled());
    EXPECT_TRUE(m_field->stringValue().isEmpty());
    EXPECT_NO_THROW(m_controller.updateExpression());

    // A replaced field is no longer followed.
    TextField other(&m_window);
    m_controller.setVariable(m_variable);
    m_controller.setExpressionTextField(&other);
    type(QStringLiteral("9"));
    EXPECT_FALSE(m_controller.hasPendingUpdate());
}
