#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace Tessarine {

// A node of an expression tree: yields a number on demand and writes itself in the expression
// language. Parents hold their parameters strongly; one node may serve several parents.
//
// A node whose value changes posts kVXExpressionDidChangeNotification on the default notification
// centre with itself as the object. The object is always the node's VXExpression address (see
// expressionIdentity), so observers find it whatever the node's concrete class.
class VXExpression {
public:
    virtual ~VXExpression() = default;

    // The current value; nodes may compute it on first read and keep it until an input changes.
    virtual double value() = 0;
    // The node in the expression language, readable by VXExpressionParser.
    virtual QString stringDescription() const = 0;
    // The node's structure for logs, e.g. "VXSinFunction(Constant: 1.0)".
    virtual QString description() const = 0;

protected:
    VXExpression() = default;
    VXExpression(const VXExpression&) = delete;
    VXExpression& operator=(const VXExpression&) = delete;
};

using VXExpressionPointer = std::shared_ptr<VXExpression>;
using VXExpressionList = QList<VXExpressionPointer>;

inline const QString kVXExpressionDidChangeNotification = QStringLiteral("VXExpressionDidChangeNotification");

// The object under which a node posts and is observed.
inline const void* expressionIdentity(const VXExpression* node)
{
    return static_cast<const void*>(node);
}

} // namespace Tessarine
