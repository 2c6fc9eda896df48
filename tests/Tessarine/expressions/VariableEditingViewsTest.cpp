#include "Tessarine/expressions/VXConstantValue.h"
#include "Tessarine/expressions/VXExpressionBasedFilter.h"
#include "Tessarine/expressions/VXExpressionBasedFilterController.h"
#include "Tessarine/expressions/VXExpressionBasedFilterDescription.h"
#include "Tessarine/expressions/VXIteratorValue.h"
#include "Tessarine/expressions/VXVariable.h"
#include "Tessarine/expressions/VXVariableSet.h"
#include "Tessarine/expressions/VXVariableSetViewController.h"
#include "Tessarine/expressions/VXVariableValue.h"
#include "Tessarine/expressions/VXVariableViewController.h"

#include "platform/controls/Box.h"
#include "platform/controls/Slider.h"
#include "platform/controls/StackView.h"
#include "platform/controls/TextField.h"
#include "Tessarine/foundation/ClassBundle.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/LogCapture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>

using namespace Tessarine;
using platform::controls::StackView;

namespace {

// Its end is a value record, so the range can move.
std::shared_ptr<VXIteratorValue> oneToFive()
{
    return std::make_shared<VXIteratorValue>(
        VXIteratorValue::Range{std::make_shared<VXConstantValue>(1.0), std::make_shared<VXVariableValue>(5.0, 0, 10)},
        VXIteratorStride::stepSize(std::make_shared<VXConstantValue>(1.0)));
}

// A value, a constant and an iterator variable, as an expression-based filter carries them.
std::shared_ptr<VXVariableSet> threeVariables()
{
    auto set = VXVariableSet::make();
    set->appendVariable(std::make_shared<VXVariable>(QStringLiteral("amount"), std::make_shared<VXVariableValue>(0.25, 0, 2)));
    set->appendVariable(std::make_shared<VXVariable>(QStringLiteral("offset"), std::make_shared<VXConstantValue>(3.0)));
    set->appendVariable(std::make_shared<VXVariable>(QStringLiteral("step"), oneToFive()));
    return set;
}

QStringList rowNames(const StackView &stack)
{
    QStringList names;
    for (QWidget *row : stack.views(StackView::Gravity::Center))
        if (auto *title = row->findChild<platform::controls::TextField *>(QStringLiteral("expressionTitleField")))
            names.append(title->stringValue());
    return names;
}

class VariableEditingViewsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::foundation::Clock::setCurrent(&m_clock);
        m_stack = new StackView(&m_window);
        m_stack->setOrientation(Qt::Vertical);
        m_stack->setGeometry(0, 0, 400, 400);
        m_window.resize(400, 400);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }
    void TearDown() override { platform::foundation::Clock::setCurrent(nullptr); }

    platform::foundation::ManualClock m_clock;
    QWidget m_window;
    StackView *m_stack = nullptr;
};

}  // namespace

TEST_F(VariableEditingViewsTest, RowsFollowTheSetsAdditionsAndRemovals)
{
    VXVariableSetViewController rows;
    rows.setVariableStack(m_stack);
    auto set = threeVariables();
    rows.setVariableSet(set);
    EXPECT_EQ(rows.variableControllers().size(), 3);
    EXPECT_EQ(rowNames(*m_stack), (QStringList{"amount", "offset", "step"}));

    set->appendVariableNamed(QStringLiteral("scale"), QStringLiteral("offset*2"));
    EXPECT_EQ(rowNames(*m_stack), (QStringList{"amount", "offset", "step", "scale"}));
    EXPECT_EQ(rows.variableControllers()[3]->variable()->name(), QStringLiteral("scale"));

    platform::foundation::LogCapture log;
    set->removeVariableAtIndex(1);
    EXPECT_EQ(rowNames(*m_stack), (QStringList{"amount", "step", "scale"}));
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(VariableEditingViewsTest, ARowKeptInTheStackOutlivesItsSetController)
{
    auto rows = std::make_unique<VXVariableSetViewController>();
    rows->setVariableStack(m_stack);
    auto set = threeVariables();
    rows->setVariableSet(set);
    rows->setVariableSet(nullptr);
    EXPECT_TRUE(rows->variableControllers().isEmpty());
    ASSERT_EQ(m_stack->views(StackView::Gravity::Center).size(), 3) << "the stack keeps showing the rows";
    rows.reset();

    // An edit in a kept row still reaches a living row.
    auto *field = m_stack->views(StackView::Gravity::Center)[1]->findChild<platform::controls::TextField *>(
        QStringLiteral("expressionInputField"));
    ASSERT_NE(field, nullptr);
    field->editor().setFocus();
    field->editor().selectAll();
    QTest::keyClicks(&field->editor(), QStringLiteral("7"));
    m_clock.advance(1.0);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ((*set)[QStringLiteral("offset")]->value(), 7.0);
}

TEST_F(VariableEditingViewsTest, ARowBindsItsValueRecordAndDescribesItsExpression)
{
    auto set = threeVariables();
    VXVariableViewController amount((*set)[QStringLiteral("amount")], set);
    ASSERT_NE(amount.view(), nullptr) << "the interface file loads";
    ASSERT_NE(amount.valueSlider(), nullptr);
    EXPECT_EQ(amount.valueSlider()->maxValue(), 2.0);
    EXPECT_DOUBLE_EQ(amount.valueSlider()->doubleValue(), 0.25);
    auto *record = dynamic_cast<VXVariableValue *>((*set)[QStringLiteral("amount")]->expression().get());
    record->setValue(1.5);
    EXPECT_DOUBLE_EQ(amount.valueSlider()->doubleValue(), 1.5);
    EXPECT_EQ(amount.valueInputField()->objectValue().toDouble(), 1.5);
    EXPECT_EQ(amount.iteratorText(), QStringLiteral("No Iterator"));
    EXPECT_EQ(amount.constantText(), QStringLiteral("1.5"));

    VXVariableViewController step((*set)[QStringLiteral("step")], set);
    EXPECT_EQ(step.iteratorText(), QStringLiteral("1.0 to 5.0 by 1.0"));
    int refreshed = 0;
    QObject::connect(&step, &VXVariableViewController::iteratorTextChanged, [&] { ++refreshed; });
    auto iterator = std::dynamic_pointer_cast<VXIteratorValue>((*set)[QStringLiteral("step")]->expression());
    dynamic_cast<VXVariableValue *>(iterator->range().second.get())->setValue(6);
    EXPECT_GE(refreshed, 1);
    EXPECT_EQ(step.iteratorText(), QStringLiteral("1.0 to 6.0 by 1.0"));

    VXVariableViewController unknown;
    EXPECT_EQ(unknown.variable()->name(), QStringLiteral("Unknown"));
    EXPECT_EQ(unknown.constantText(), QStringLiteral("0.0"));
}

TEST(VariableNumberTextTest, ShortestRoundTripWithAFraction)
{
    const std::pair<double, const char *> cases[] = {{1, "1.0"}, {0.25, "0.25"}, {-3, "-3.0"}, {0.1 + 0.2, "0.30000000000000004"},
                                                     {1e21, "1e+21"}};
    for (const auto &[value, text] : cases)
        EXPECT_EQ(VXVariableViewController::numberText(value), QString::fromLatin1(text)) << text;
}

TEST_F(VariableEditingViewsTest, TheFilterBoxShowsTheFiltersNameAndVariables)
{
    auto filter = VXExpressionBasedFilter::fromDescription({{kVXFilterNameSaveKey, QStringLiteral("CIAffineTransform")}}, nullptr);
    ASSERT_TRUE(filter);
    filter->setVariables(threeVariables());
    platform::controls::Box box(&m_window);
    box.setTitle(QStringLiteral("before"));
    VXVariableSetViewController rows;
    rows.setVariableStack(m_stack);

    VXExpressionBasedFilterController controller;
    controller.setBoxView(&box);
    EXPECT_EQ(box.title(), QStringLiteral("before")) << "no filter yet";
    controller.setVariablesController(&rows);
    controller.setFilter(filter);
    EXPECT_EQ(box.title(), QStringLiteral("CIAffineTransform"));
    EXPECT_EQ(rows.variableSet(), filter->variables());
    EXPECT_EQ(rows.variableControllers().size(), 3);

    controller.setFilter(nullptr);
    EXPECT_TRUE(box.title().isEmpty());
    EXPECT_EQ(rows.variableSet(), nullptr);
}

TEST(VariableEditingViews, AProgramsOwnRowInterfaceWinsOverTheFrameworks)
{
    using platform::foundation::Bundle;
    const QString own = Bundle::main().path() + QStringLiteral("/interfaces/VXVariableViewController.ui");
    ASSERT_FALSE(QFile::exists(own)) << "the program ships no row of its own";
    VXVariableViewController framework;
    EXPECT_EQ(framework.nibBundle(), &Tessarine::kQVXBundle());

    const auto shipped = Tessarine::kQVXBundle().pathForResource(QStringLiteral("VXVariableViewController"),
                                                                 QStringLiteral("ui"), QStringLiteral("interfaces"));
    ASSERT_TRUE(shipped);
    ASSERT_TRUE(QFile::copy(*shipped, own));
    struct RemoveOnExit {
        QString path;
        ~RemoveOnExit() { QFile::remove(path); }
    } removal{own};
    VXVariableViewController program;
    EXPECT_EQ(program.nibBundle(), &Bundle::main());
}
