#pragma once

#include "Tessarine/expressions/VXParameterFunctionDescription.h"

#include <QMap>
#include <QStringList>

namespace Tessarine {

// Parameter-function descriptions by name, with a default list of proxy targets for hosts to
// hand to the functions they make.
class VXParameterFunctionCatalog {
public:
    // A later description replaces an earlier one of the same name.
    VXParameterFunctionCatalog(const QList<VXParameterFunctionDescription>& functionDescriptions,
                               const QStringList& defaultProxies);

    const QMap<QString, VXParameterFunctionDescription>& functionsByName() const { return m_functionsByName; }
    const QStringList& defaultProxies() const { return m_defaultProxies; }
    // In name order.
    QStringList functionNames() const { return m_functionsByName.keys(); }

private:
    QMap<QString, VXParameterFunctionDescription> m_functionsByName;
    const QStringList m_defaultProxies;
};

} // namespace Tessarine
