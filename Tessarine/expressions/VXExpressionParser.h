#pragma once

#include "Tessarine/expressions/VXExpression.h"
#include "Tessarine/expressions/VXExpressionParseError.h"
#include "Tessarine/expressions/VXExpressionTokenStack.h"
#include "Tessarine/expressions/VXVariableByName.h"

#include <QHash>

namespace Tessarine {

// Turns one expression text into a tree of nodes: numbers become constants, names followed by
// "(" function calls, other names the variables found in the given lookup. "*", "/" and "%" bind
// tighter than "+" and "-"; operators of one priority group from the left. Every failure throws a
// VXExpressionParseError. A parser serves one text: make it, then call expression() once.
class VXExpressionParser {
public:
    // Deepest tree (and deepest bracket nesting) a text may give, so that hostile text cannot
    // exhaust the stack while parsing, evaluating or passing a change up the tree.
    static constexpr int kMaximumDepth = 200;

    // Tokenizes the text at once; never fails.
    VXExpressionParser(const QString& code, std::shared_ptr<VXVariableByName> variables);

    // The root of the whole text.
    VXExpressionPointer expression();
    // The tokens not consumed so far.
    QList<VXExpressionToken> unparsedToken() const { return m_tokenStack.tokens(); }

    VXExpressionPointer parseChainExpression();
    VXExpressionPointer parseSingleExpression();
    VXExpressionPointer parseGroup();
    VXExpressionList parseParameters();

private:
    // Registers a new function or operator node one level above its deepest parameter.
    void noteDepth(const VXExpressionPointer& node, const VXExpressionList& parameters);
    VXExpressionPointer makeOperator(const VXExpressionToken& symbol, const VXExpressionPointer& left,
                                     const VXExpressionPointer& right);

    VXExpressionTokenStack m_tokenStack;
    std::shared_ptr<VXVariableByName> m_variables;
    QHash<const VXExpression*, int> m_depths;
    int m_nesting = 0;
};

} // namespace Tessarine
