/*
 * Indexes the given descriptions by name once, at construction; the map keeps its keys sorted,
 * which is what gives the names their order.
 */
#include "Tessarine/expressions/VXParameterFunctionCatalog.h"

namespace Tessarine {

VXParameterFunctionCatalog::VXParameterFunctionCatalog(const QList<VXParameterFunctionDescription>& functionDescriptions,
                                                       const QStringList& defaultProxies)
    : m_defaultProxies(defaultProxies)
{
    for (const VXParameterFunctionDescription& description : functionDescriptions)
        m_functionsByName.insert(description.name, description);
}

} // namespace Tessarine
