#pragma once

#include "platform/controls/Box.h"
#include "platform/controls/ViewController.h"

#include <QPointer>

#include <memory>

namespace Tessarine {

class VXExpressionBasedFilter;
class VXVariableSetViewController;

// Shows an expression-based filter: a box titled with the filter's translated name and the rows
// of the filter's variables. Outlets and filter may be given in any order.
class VXExpressionBasedFilterController : public platform::controls::ViewController {
    Q_OBJECT
public:
    using ViewController::ViewController;

    platform::controls::Box *boxView() const { return m_boxView; }
    void setBoxView(platform::controls::Box *box);

    const std::shared_ptr<VXExpressionBasedFilter> &filter() const { return m_filter; }
    void setFilter(std::shared_ptr<VXExpressionBasedFilter> filter);

    VXVariableSetViewController *variablesController() const { return m_variablesController; }
    void setVariablesController(VXVariableSetViewController *controller);

private:
    QString filterTitle() const;

    QPointer<platform::controls::Box> m_boxView;
    std::shared_ptr<VXExpressionBasedFilter> m_filter;
    QPointer<VXVariableSetViewController> m_variablesController;
};

}  // namespace Tessarine
