#pragma once

#include "Tessarine/expressions/VXConstantValue.h"
#include "Tessarine/expressions/VXVariable.h"
#include "Tessarine/expressions/VXVariableByName.h"
#include "Tessarine/expressions/VXVariableValue.h"
#include "platform/foundation/NotificationCenter.h"

#include <QHash>

namespace expressiontest {

inline Tessarine::VXExpressionPointer constant(double value)
{
    return std::make_shared<Tessarine::VXConstantValue>(value);
}

// A leaf that counts how often it is read, to show which branches and caches are used.
class CountingValue : public Tessarine::VXExpression {
public:
    explicit CountingValue(double value) : m_value(value) {}
    double value() override
    {
        ++reads;
        return m_value;
    }
    QString stringDescription() const override { return QStringLiteral("counted"); }
    QString description() const override { return QStringLiteral("Counted"); }
    int reads = 0;

private:
    double m_value;
};

// Variables by name for the parser, each a variable over a value record; a later variable of a
// name replaces an earlier one.
class VariableTable : public Tessarine::VXVariableByName {
public:
    std::shared_ptr<Tessarine::VXVariableValue> add(const QString& name, double value)
    {
        auto record = std::make_shared<Tessarine::VXVariableValue>(value);
        m_variables.insert(name, std::make_shared<Tessarine::VXVariable>(name, record));
        m_records.insert(name, record);
        return record;
    }
    std::shared_ptr<Tessarine::VXVariableValue> record(const QString& name) const { return m_records.value(name); }
    Tessarine::VXVariablePointer operator[](const QString& name) const override { return m_variables.value(name); }
    QString description() const override { return QStringLiteral("VariableTable"); }

private:
    QHash<QString, Tessarine::VXVariablePointer> m_variables;
    QHash<QString, std::shared_ptr<Tessarine::VXVariableValue>> m_records;
};

// Counts the change notifications posted about one node while it lives.
class ChangeCounter {
public:
    explicit ChangeCounter(const Tessarine::VXExpression* node)
    {
        m_token = platform::foundation::NotificationCenter::defaultCenter().addObserver(
            Tessarine::kVXExpressionDidChangeNotification, Tessarine::expressionIdentity(node),
            [this](const platform::foundation::Notification&) { ++count; });
    }
    ~ChangeCounter() { platform::foundation::NotificationCenter::defaultCenter().removeObserver(m_token); }
    ChangeCounter(const ChangeCounter&) = delete;
    ChangeCounter& operator=(const ChangeCounter&) = delete;
    int count = 0;

private:
    platform::foundation::ObserverToken m_token;
};

} // namespace expressiontest
