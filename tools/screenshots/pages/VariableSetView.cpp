// An expression-based filter's box: its translated name as title and one row per variable (a
// value with its slider, a constant and an iterator), the expression fields below the sliders.
#include "Tessarine/expressions/VXConstantValue.h"
#include "Tessarine/expressions/VXExpressionBasedFilter.h"
#include "Tessarine/expressions/VXExpressionBasedFilterController.h"
#include "Tessarine/expressions/VXExpressionBasedFilterDescription.h"
#include "Tessarine/expressions/VXIteratorValue.h"
#include "Tessarine/expressions/VXVariable.h"
#include "Tessarine/expressions/VXVariableSet.h"
#include "Tessarine/expressions/VXVariableSetViewController.h"
#include "Tessarine/expressions/VXVariableValue.h"

#include "platform/appkit/View.h"
#include "platform/controls/Box.h"
#include "platform/controls/StackView.h"


using namespace Tessarine;

QWidget *variableSetView()
{
    auto *page = new platform::appkit::View;
    page->resize(420, 380);
    auto *box = new platform::controls::Box(page);
    box->setGeometry(10, 10, 400, 360);
    auto *stack = new platform::controls::StackView(box);
    stack->setOrientation(Qt::Vertical);
    stack->setGeometry(8, 28, 384, 320);

    auto set = VXVariableSet::make();
    set->appendVariable(std::make_shared<VXVariable>(QStringLiteral("angle"), std::make_shared<VXVariableValue>(0.6, 0, 1)));
    set->appendVariable(std::make_shared<VXVariable>(QStringLiteral("offset"), std::make_shared<VXConstantValue>(12.0)));
    set->appendVariable(std::make_shared<VXVariable>(
        QStringLiteral("step"),
        std::make_shared<VXIteratorValue>(
            VXIteratorValue::Range{std::make_shared<VXConstantValue>(1.0), std::make_shared<VXConstantValue>(5.0)},
            VXIteratorStride::stepSize(std::make_shared<VXConstantValue>(1.0)))));
    auto filter = VXExpressionBasedFilter::fromDescription({{kVXFilterNameSaveKey, QStringLiteral("CIAffineTransform")}}, nullptr);
    filter->setVariables(set);

    auto *rows = new VXVariableSetViewController(page);
    rows->setVariableStack(stack);
    auto *controller = new VXExpressionBasedFilterController(page);
    controller->setBoxView(box);
    controller->setVariablesController(rows);
    controller->setFilter(filter);
    return page;
}
