#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>

namespace platform::animation {

// The values of one layer as its animations see them at one moment: each animation reads the
// value left by the animations before it (or the model value) and writes its own.
class AnimatedValues {
public:
    explicit AnimatedValues(std::function<QVariant(const QString &)> modelValue)
        : m_modelValue(std::move(modelValue))
    {
    }

    QVariant value(const QString &key) const
    {
        const auto found = m_changes.constFind(key);
        return found != m_changes.constEnd() ? *found : m_modelValue(key);
    }
    void setValue(const QString &key, const QVariant &value) { m_changes.insert(key, value); }
    const QHash<QString, QVariant> &changes() const { return m_changes; }

private:
    std::function<QVariant(const QString &)> m_modelValue;
    QHash<QString, QVariant> m_changes;
};

}  // namespace platform::animation
