#pragma once

#include "platform/controls/StackView.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

namespace Tessarine {

class VXVariable;
class VXVariableSet;
class VXVariableViewController;

// Fills a stack view with one row per variable of a set, in the set's order, and follows the
// set's additions and removals. After a row that could not be made, the rows are rebuilt from the
// set, so rows and variables stay aligned. Giving it no set empties its row list but leaves the
// stack showing the previous rows, which live on with their views.
class VXVariableSetViewController : public QObject {
    Q_OBJECT
public:
    explicit VXVariableSetViewController(QObject *parent = nullptr);
    ~VXVariableSetViewController() override;

    platform::controls::StackView *variableStack() const { return m_variableStack; }
    void setVariableStack(platform::controls::StackView *stack);

    const std::shared_ptr<VXVariableSet> &variableSet() const { return m_variableSet; }
    void setVariableSet(std::shared_ptr<VXVariableSet> variableSet);

    QList<VXVariableViewController *> variableControllers() const;

    void fillStack();
    void variableDidInsert(const std::shared_ptr<VXVariable> &variable, int index);

private:
    void didAddVariable(const QVariantMap &userInfo);
    void didRemoveVariable(const QVariantMap &userInfo);
    void stopObserving();

    QPointer<platform::controls::StackView> m_variableStack;
    std::shared_ptr<VXVariableSet> m_variableSet;
    QList<QPointer<VXVariableViewController>> m_variableControllers;
};

}  // namespace Tessarine
