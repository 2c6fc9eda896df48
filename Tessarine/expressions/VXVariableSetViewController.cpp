/*
 * Mirrors a variable set as a list of row controllers and puts their views into a stack. Assigning
 * a set subscribes to its addition and removal notifications and builds one row per variable;
 * after that, the index in each notification is used directly as the row position, so rows and
 * variables must share one order. An index that does not fit makes the controller assign the same
 * set again, which rebuilds the list. Inserting or removing a row ends by refilling the stack.
 */
#include "Tessarine/expressions/VXVariableSetViewController.h"

#include "Tessarine/expressions/VXLimitedVariableSet.h"
#include "Tessarine/expressions/VXVariable.h"
#include "Tessarine/expressions/VXVariableSet.h"
#include "Tessarine/expressions/VXVariableViewController.h"
#include "platform/controls/StackView.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

using platform::foundation::NotificationCenter;

namespace Tessarine {

namespace {

// A row whose view exists goes with that view; one without a view goes now.
void release(VXVariableViewController *row)
{
    if (!row)
        return;
    // Without a parent the row survives this controller; the connection made in its viewDidLoad
    // deletes it once its view is destroyed.
    if (row->isViewLoaded())
        row->setParent(nullptr);
    else
        delete row;
}

}  // namespace

VXVariableSetViewController::VXVariableSetViewController(QObject *parent) : QObject(parent)
{
}

VXVariableSetViewController::~VXVariableSetViewController()
{
    stopObserving();
    // Rows with views must be detached here, because the QObject destructor deletes the children
    // that are still attached.
    for (const QPointer<VXVariableViewController> &row : std::as_const(m_variableControllers))
        release(row);
}

QList<VXVariableViewController *> VXVariableSetViewController::variableControllers() const
{
    QList<VXVariableViewController *> rows;
    // A row that went with its view stays listed as null, so later positions still match the
    // set's.
    for (const QPointer<VXVariableViewController> &row : m_variableControllers)
        rows.append(row.data());
    return rows;
}

void VXVariableSetViewController::setVariableStack(platform::controls::StackView *stack)
{
    m_variableStack = stack;
    fillStack();
}

void VXVariableSetViewController::stopObserving()
{
    if (m_variableSet)
        NotificationCenter::defaultCenter().removeObserver(this, QString(), static_cast<const void *>(m_variableSet.get()));
}

// Taking the pointer by value lets a rebuild pass m_variableSet itself: the copy keeps the set
// alive while the member is replaced.
void VXVariableSetViewController::setVariableSet(std::shared_ptr<VXVariableSet> variableSet)
{
    // Has to come before m_variableSet changes, since the observers are removed by the old set's
    // address.
    stopObserving();
    for (const QPointer<VXVariableViewController> &row : std::as_const(m_variableControllers))
        release(row);
    m_variableControllers.clear();
    m_variableSet = std::move(variableSet);
    if (!m_variableSet)
        return;
    const void *set = m_variableSet.get();
    NotificationCenter::defaultCenter().addObserver(
        kVXVariableSetDidAddVariableNotification, set,
        [this](const platform::foundation::Notification &notification) { didAddVariable(notification.userInfo()); }, this);
    NotificationCenter::defaultCenter().addObserver(
        kVXVariableSetDidRemoveVariableNotification, set,
        [this](const platform::foundation::Notification &notification) { didRemoveVariable(notification.userInfo()); }, this);
    const VXVariableList variables = m_variableSet->variables();
    for (const VXVariablePointer &variable : variables)
        variableDidInsert(variable, int(m_variableControllers.size()));
}

void VXVariableSetViewController::variableDidInsert(const std::shared_ptr<VXVariable> &variable, int index)
{
    if (!m_variableSet)
        return;
    // An index equal to the row count appends: with two rows, 0 to 2 are accepted and 3 leads to a
    // rebuild.
    if (!variable || index < 0 || index > m_variableControllers.size()) {
        platform::foundation::Log::warning(QStringLiteral("Variable Controller counld not be created"));
        setVariableSet(m_variableSet);  // rebuilt from the set, so every row matches its variable
        return;
    }
    auto limited = std::make_shared<VXLimitedVariableSet>(m_variableSet, variable);
    m_variableControllers.insert(index, new VXVariableViewController(variable, limited, this));
    fillStack();
}

void VXVariableSetViewController::fillStack()
{
    if (!m_variableSet || !m_variableStack)
        return;
    QList<QWidget *> views;
    for (const QPointer<VXVariableViewController> &row : std::as_const(m_variableControllers))
        if (row && row->view())
            views.append(row->view());
    m_variableStack->setViews(views, platform::controls::StackView::Gravity::Center);
}

void VXVariableSetViewController::didAddVariable(const QVariantMap &userInfo)
{
    const QVariant variable = userInfo.value(kVXVariableSetVariableKey);
    const QVariant index = userInfo.value(kVXVariableSetIndexKey);
    // The type is checked first because value() on another type would give a null pointer, which
    // variableDidInsert answers with a rebuild.
    if (variable.metaType() != QMetaType::fromType<VXVariablePointer>() || !index.isValid())
        return;
    variableDidInsert(variable.value<VXVariablePointer>(), index.toInt());
}

void VXVariableSetViewController::didRemoveVariable(const QVariantMap &userInfo)
{
    const QVariant variable = userInfo.value(kVXVariableSetVariableKey);
    const QVariant index = userInfo.value(kVXVariableSetIndexKey);
    if (variable.metaType() != QMetaType::fromType<VXVariablePointer>() || !index.isValid())
        return;
    const int position = index.toInt();
    if (position < 0 || position >= m_variableControllers.size()) {
        setVariableSet(m_variableSet);
        return;
    }
    QPointer<VXVariableViewController> row = m_variableControllers.takeAt(position);
    if (row && row->variable() != variable.value<VXVariablePointer>())
        platform::foundation::Log::warning(QStringLiteral("Inconsistency between Variable Set & Variable Set Controller"));
    fillStack();
    // The view is already out of the list given to the stack. For a row that has gone, data() is
    // null and delete does nothing.
    if (row && row->isViewLoaded())
        row->view()->deleteLater();  // the row goes with it
    else
        delete row.data();
}

}  // namespace Tessarine
