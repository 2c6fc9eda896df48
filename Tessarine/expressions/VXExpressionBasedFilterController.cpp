/*
 * Keeps a box title and a variables view in step with one filter. Each setter stores its argument,
 * then pushes the current state to the parts present, so whichever arrives last completes the
 * picture.
 */
#include "Tessarine/expressions/VXExpressionBasedFilterController.h"

#include "Tessarine/expressions/VXExpressionBasedFilter.h"
#include "Tessarine/expressions/VXVariableSetViewController.h"
#include "Tessarine/foundation/LocalizedText.h"
#include "platform/controls/Box.h"

namespace Tessarine {

QString VXExpressionBasedFilterController::filterTitle() const
{
    return m_filter ? localized(m_filter->filterName()) : QString();
}

void VXExpressionBasedFilterController::setBoxView(platform::controls::Box *box)
{
    m_boxView = box;
    // Without a filter the box keeps the title it came with; setFilter with null clears it
    // instead.
    if (box && m_filter)
        box->setTitle(filterTitle());
}

void VXExpressionBasedFilterController::setFilter(std::shared_ptr<VXExpressionBasedFilter> filter)
{
    // Stored first, because filterTitle() and the variable set below are read from m_filter.
    m_filter = std::move(filter);
    if (m_variablesController)
        m_variablesController->setVariableSet(m_filter ? m_filter->variables() : nullptr);
    if (m_boxView)
        m_boxView->setTitle(filterTitle());
}

void VXExpressionBasedFilterController::setVariablesController(VXVariableSetViewController *controller)
{
    m_variablesController = controller;
    if (controller)
        controller->setVariableSet(m_filter ? m_filter->variables() : nullptr);
}

}  // namespace Tessarine
