#pragma once

#include "Tessarine/expressions/VXVariable.h"
#include "Tessarine/expressions/VXVariableByName.h"
#include "platform/foundation/NotificationCenter.h"

#include <QList>
#include <QVariantMap>

#include <memory>
#include <utility>

namespace Tessarine {

// Notifications of a set, posted with the set as object (its VXVariableSet address): after an
// addition and after a removal (user information "Index" and "Variable"), and after every change
// a member variable announces (no user information).
inline const QString kVXVariableSetDidAddVariableNotification = QStringLiteral("kVXVariableSetDidAddVariableNotification");
inline const QString kVXVariableSetDidRemoveVariableNotification = QStringLiteral("kVXVariableSetDidRemoveVariableNotification");
inline const QString kVXVariableSetValueDidChangeNotification = QStringLiteral("kVXVariableSetValueDidChangeNotification");
// User information: the position (integer) and the VXVariablePointer added or removed.
inline const QString kVXVariableSetIndexKey = QStringLiteral("Index");
inline const QString kVXVariableSetVariableKey = QStringLiteral("Variable");
// Key of the list of variable descriptions in a set's save form.
inline const QString kKVariableSetVariablesSaveKey = QStringLiteral("Variables");

// An ordered list of variables with an optional parent scope. A name is looked up in the set's
// own list first (an earlier variable hides a later one of the same name) and then in the
// parents. The set announces every addition, removal and value change of its variables, and
// saves and loads them all as one dictionary.
//
// Sets are held by std::shared_ptr (they hand themselves to the parser and to their variables'
// limited sets), so they are made only through the make functions.
class VXVariableSet : public VXVariableByName, public std::enable_shared_from_this<VXVariableSet> {
public:
    static std::shared_ptr<VXVariableSet> make(std::shared_ptr<VXVariableSet> parentSet = nullptr);
    // A set without parent holding the variables, each added (and announced) in order.
    static std::shared_ptr<VXVariableSet> make(const VXVariableList& variables);
    // The variables of a save form, each element parsed against the set as loaded so far; elements
    // that give no variable are left out. A form without a "Variables" list gives an empty set.
    static std::shared_ptr<VXVariableSet> fromDescription(const QVariantMap& description,
                                                          std::shared_ptr<VXVariableSet> parentSet);
    // The lookup of variables that belong to no set: no variables, no parent, never changed.
    static const std::shared_ptr<VXVariableSet>& empty();

    ~VXVariableSet() override;

    const std::shared_ptr<VXVariableSet>& parentVariablesSet() const { return m_parentVariablesSet; }
    // The variables at the moment of the call, in list order; iterating the copy is unaffected by
    // later additions and removals.
    VXVariableList variables() const { return m_variables; }

    // The first variable of the name in the list, else the parent's (canonically equivalent
    // Unicode texts count as equal).
    VXVariablePointer operator[](const QString& name) const override;

    // A variable parsed from the text against this set and added; none when the text does not
    // parse (the set is then unchanged).
    VXVariablePointer appendVariableNamed(const QString& name, const QString& expressionString);
    VXVariablePointer appendVariableNamed(const QString& name, VXExpressionPointer expression);
    // Adds the variable at the end, also a second time; a variable not yet in any set looks up the
    // names of its own expression text through this set from now on.
    virtual void appendVariable(const VXVariablePointer& variable);
    // The removed variable, or none for a position outside the list. Every relay of the variable's
    // changes by this set ends, also of a second entry of the same variable.
    VXVariablePointer removeVariableAtIndex(qsizetype index);

    // "Variables" with the save forms of the variables that can be saved, in list order.
    QVariantMap saveDescription() const;
    // The parent's text and " ->" first, then one line per variable.
    QString description() const override;

protected:
    explicit VXVariableSet(std::shared_ptr<VXVariableSet> parentSet);

private:
    void variableDidChange();
    void post(const QString& name, const QVariantMap& userInfo = {});

    const std::shared_ptr<VXVariableSet> m_parentVariablesSet;
    VXVariableList m_variables;
    QList<std::pair<const VXVariable*, platform::foundation::ObserverToken>> m_observations;
};

} // namespace Tessarine
