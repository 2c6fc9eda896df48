/*
 * Binds the names and symbols of expression texts to factories that make the matching nodes. Two
 * templates produce the entries, so a new node class needs a static make() taking a parameter list
 * and one line in a table. Its name or symbol must also be one the tokenizer rules can read.
 */
#include "Tessarine/expressions/VXExpressionTables.h"

#include "Tessarine/expressions/VXAddFunction.h"
#include "Tessarine/expressions/VXCosFunction.h"
#include "Tessarine/expressions/VXDivideFunction.h"
#include "Tessarine/expressions/VXInterpolateFunction.h"
#include "Tessarine/expressions/VXModuloFunction.h"
#include "Tessarine/expressions/VXMultiplyFunction.h"
#include "Tessarine/expressions/VXRandomFunction.h"
#include "Tessarine/expressions/VXSinFunction.h"
#include "Tessarine/expressions/VXSubstractFunction.h"
#include "Tessarine/expressions/VXSwitchFunction.h"

namespace Tessarine {

namespace {

template <class Node>
VXFunctionTableEntry functionEntry()
{
    // The lambda captures nothing, so it converts to the plain function pointer of the entry; its
    // stated return type turns what make() gives into the base class pointer.
    return {typeid(Node), [](const VXExpressionList& parameters) -> std::shared_ptr<VXFunction> {
                return Node::make(parameters);
            }};
}

template <class Node>
VXOperatorTableEntry operatorEntry(int priority)
{
    return {priority, typeid(Node), [](const VXExpressionList& parameters) -> std::shared_ptr<VXOperator> {
                return Node::make(parameters);
            }};
}

} // namespace

const std::map<QString, VXFunctionTableEntry>& kVXFunctionTable()
{
    static const std::map<QString, VXFunctionTableEntry> table{
        {QStringLiteral("sin"), functionEntry<VXSinFunction>()},
        {QStringLiteral("cos"), functionEntry<VXCosFunction>()},
        {QStringLiteral("switch"), functionEntry<VXSwitchFunction>()},
        {QStringLiteral("interpolate"), functionEntry<VXInterpolateFunction>()},
        {QStringLiteral("random"), functionEntry<VXRandomFunction>()},
    };
    return table;
}

const std::map<QString, VXOperatorTableEntry>& kVXOperatorTable()
{
    // Only the order of the priorities counts. As 40 beats 20, 2 + 3 * 4 becomes 2 + (3 * 4); with
    // equal priorities 8 / 4 * 2 becomes (8 / 4) * 2 = 4.
    static const std::map<QString, VXOperatorTableEntry> table{
        {QStringLiteral("+"), operatorEntry<VXAddFunction>(20)},
        {QStringLiteral("-"), operatorEntry<VXSubstractFunction>(20)},
        {QStringLiteral("*"), operatorEntry<VXMultiplyFunction>(40)},
        {QStringLiteral("/"), operatorEntry<VXDivideFunction>(40)},
        {QStringLiteral("%"), operatorEntry<VXModuloFunction>(40)},
    };
    return table;
}

} // namespace Tessarine
