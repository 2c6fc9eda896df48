#pragma once

#include "platform/imaging/Filter.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

// A filter made of other filters joined by connections, with chosen keys of the inner filters
// exported as its own inputs and outputs. Values are pulled lazily: setting an exported input
// marks the inner filters behind it dirty, and reading an exported output recomputes only the
// dirty part of the graph. Inner filters are copies of the caller's filters, known by the
// caller's filter ("%p" of its address); the group keeps the caller's filters alive so that an
// address cannot be reused for another filter while the group exists.
class VXGroupedFilter : public platform::imaging::Filter {
public:
    VXGroupedFilter();

    // Exports an input or output key of the (interned) filter under the name, else the key.
    void exportKey(const QString &key, const std::shared_ptr<platform::imaging::Filter> &filter, const QString &name = {});
    // Feeds the source's output key into the target's input key; refused when it would close a
    // cycle.
    void connectObject(const std::shared_ptr<platform::imaging::Filter> &source, const QString &sourceKey,
                       const std::shared_ptr<platform::imaging::Filter> &target, const QString &targetKey);
    // Sets the target's input key to a constant.
    void connectObject(const QVariant &constant, const std::shared_ptr<platform::imaging::Filter> &target,
                       const QString &targetKey);

    QStringList inputKeys() const override;
    QStringList outputKeys() const override;
    QVariant value(const QString &key) const override;
    void setValue(const QString &key, const QVariant &value) override;
    platform::imaging::Image outputImage() const override;
    std::shared_ptr<platform::imaging::Filter> copy() const override;

    std::shared_ptr<platform::imaging::Filter> internFilterForFilter(const std::shared_ptr<platform::imaging::Filter> &filter);
    // A value of one inner filter after bringing it up to date.
    QVariant valueForKey(const QString &key, const QString &objectString) const;
    // Marks the object dirty when anything feeding it is.
    void calculateDirtyStateClosure(const QString &objectString) const;
    QString description() const;
    // How many times inner filters were brought up to date (lets callers see what a read cost).
    int recomputations() const { return m_recomputations; }

private:
    struct Target {
        QString object;
        QString key;
    };
    struct Connection {
        QString sourceObject;   // empty for a constant
        QString sourceKey;
        QVariant constant;
        QString targetObject;
        QString targetKey;
    };

    static QString objectKey(const platform::imaging::Filter *filter);
    bool feeds(const QString &source, const QString &target) const;

    QHash<QString, std::shared_ptr<platform::imaging::Filter>> m_filters;
    QHash<QString, std::shared_ptr<platform::imaging::Filter>> m_originals;
    QStringList m_inputValues;
    QStringList m_outputValues;
    QHash<QString, std::vector<Target>> m_inputMapping;
    QHash<QString, Target> m_outputMapping;
    std::vector<Connection> m_connections;
    QHash<QString, std::vector<Connection>> m_inverseMapping;
    mutable QSet<QString> m_dirtyFilters;
    mutable int m_recomputations = 0;
};
