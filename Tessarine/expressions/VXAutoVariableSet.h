#pragma once

#include "Tessarine/expressions/VXAutoVariableDescription.h"
#include "Tessarine/expressions/VXVariableSet.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace Tessarine {

// A set that never comes back empty-handed for a plain name: a name it cannot find becomes a new
// variable of the set, made from its description (or a default record). Names "proxy" followed by
// digits stand for variables of the surrounding sets: "proxyK" for the K-th default proxy (K from
// 2), any other for the first variable of the nearest parent that has variables. A proxy keeps
// its first resolution for the set's life.
class VXAutoVariableSet : public VXVariableSet {
public:
    static std::shared_ptr<VXAutoVariableSet> make(const QHash<QString, VXAutoVariableDescription>& descriptions,
                                                   const QStringList& defaultProxies,
                                                   std::shared_ptr<VXVariableSet> parent);

    const QHash<QString, VXAutoVariableDescription>& variableDescriptions() const { return m_variableDescriptions; }
    const QStringList& defaultProxies() const { return m_defaultProxies; }
    const QHash<QString, QString>& proxies() const { return m_proxies; }

    // May add a variable to the set; a proxy list that leads back to a name being resolved
    // yields none.
    VXVariablePointer operator[](const QString& name) const override;

private:
    VXAutoVariableSet(const QHash<QString, VXAutoVariableDescription>& descriptions, const QStringList& defaultProxies,
                      std::shared_ptr<VXVariableSet> parent);

    VXVariablePointer lookUp(const QString& name);
    std::optional<QString> proxyTarget(const QString& digits) const;
    VXVariablePointer makeVariable(const QString& name);

    const QHash<QString, VXAutoVariableDescription> m_variableDescriptions;
    const QStringList m_defaultProxies;
    QHash<QString, QString> m_proxies;
    QSet<QString> m_resolving;
};

} // namespace Tessarine
