/*
 * Builds the tree by recursive descent over a token stack: a chain reads operands and the
 * operators between them, and an operand that is a group or a call reads chains again. Two counts
 * limit the recursion: m_nesting follows the brackets open during parsing, m_depths records the
 * height of finished nodes.
 */
#include "Tessarine/expressions/VXExpressionParser.h"

#include "Tessarine/expressions/VXConstantValue.h"
#include "Tessarine/expressions/VXFunction.h"
#include "Tessarine/expressions/VXOperator.h"
#include "Tessarine/expressions/VXVariable.h"

#include <algorithm>

namespace Tessarine {

namespace {

using Kind = VXExpressionToken::Kind;

bool isKind(const std::optional<VXExpressionToken>& token, Kind kind)
{
    return token && token->kind() == kind;
}

// Counts one level of bracket nesting for as long as it lives.
class NestingLevel {
public:
    explicit NestingLevel(int& nesting) : m_nesting(nesting)
    {
        if (++m_nesting > VXExpressionParser::kMaximumDepth) {
            // The destructor does not run when the constructor throws, so the count is taken back
            // here. Level 200 is still accepted, level 201 throws.
            --m_nesting;
            throw VXExpressionParseError::nestedTooDeeply();
        }
    }
    ~NestingLevel() { --m_nesting; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;

private:
    int& m_nesting;
};

} // namespace

VXExpressionParser::VXExpressionParser(const QString& code, std::shared_ptr<VXVariableByName> variables)
    : m_tokenStack(code), m_variables(std::move(variables))
{
}

VXExpressionPointer VXExpressionParser::expression()
{
    // The keys are raw node addresses, so an entry left from an earlier parse could be mistaken
    // for a new node at the same address.
    m_depths.clear();
    VXExpressionPointer root = parseChainExpression();
    if (m_tokenStack.firstToken())
        throw VXExpressionParseError::unexpectedEnd();
    m_depths.clear();
    return root;
}

VXExpressionPointer VXExpressionParser::parseChainExpression()
{
    VXExpressionPointer left = parseSingleExpression();
    if (!isKind(m_tokenStack.firstToken(), Kind::Operator))
        return left;
    VXExpressionToken firstOperator = *m_tokenStack.popToken();
    VXExpressionPointer right = parseSingleExpression();
    // One operator is held back until the next is known. In 1 + 2 * 3 - 4 the * outranks the
    // waiting +, so right becomes 2 * 3; the - does not, so left becomes 1 + 6 and the result is 7
    // - 4 = 3. The >= groups equal priorities from the left: 8 - 3 - 2 gives 3, not 7. A single
    // waiting operator is enough for two priority levels, not for three.
    while (isKind(m_tokenStack.firstToken(), Kind::Operator)) {
        const VXExpressionToken nextOperator = *m_tokenStack.popToken();
        VXExpressionPointer third = parseSingleExpression();
        if (VXFunction::operatorPriority(firstOperator.text()) >= VXFunction::operatorPriority(nextOperator.text())) {
            left = makeOperator(firstOperator, left, right);
            right = third;
            firstOperator = nextOperator;
        } else {
            right = makeOperator(nextOperator, right, third);
        }
    }
    return makeOperator(firstOperator, left, right);
}

VXExpressionPointer VXExpressionParser::parseSingleExpression()
{
    const std::optional<VXExpressionToken> token = m_tokenStack.popToken();
    if (!token)
        throw VXExpressionParseError::unexpectedEnd();
    switch (token->kind()) {
    case Kind::BracketOpen:
        return parseGroup();
    case Kind::Keyword: {
        // The bracket is only looked at here, since parseParameters() takes it itself. A name
        // before a bracket is a call even when a variable has the same name.
        if (isKind(m_tokenStack.firstToken(), Kind::BracketOpen)) {
            const VXExpressionList parameters = parseParameters();
            VXExpressionPointer node = VXFunction::functionWithName(token->text(), parameters);
            if (!node)
                throw VXExpressionParseError::unknownFunction(token->text());
            noteDepth(node, parameters);
            return node;
        }
        std::shared_ptr<VXVariable> variable = m_variables ? (*m_variables)[token->text()] : nullptr;
        if (!variable)
            throw VXExpressionParseError::unknownVariable(token->text());
        // A chain of variables, each naming the one before, nests as deep as one long text.
        if (variable->depth() > kMaximumDepth)
            throw VXExpressionParseError::nestedTooDeeply();
        // Nodes built on the variable count its height too: an operator over a variable of depth
        // 199 gets 200, and one more level throws.
        m_depths.insert(variable.get(), variable->depth());
        return variable;
    }
    case Kind::Number:
        return std::make_shared<VXConstantValue>(token->number());
    default:
        // An operator in operand position ends here as well, so -3 is refused while 0 - 3 parses.
        throw VXExpressionParseError::unexpectedToken(*token);
    }
}

VXExpressionPointer VXExpressionParser::parseGroup()
{
    const NestingLevel level(m_nesting);
    VXExpressionPointer node = parseChainExpression();
    const std::optional<VXExpressionToken> token = m_tokenStack.popToken();
    if (!token)
        throw VXExpressionParseError::unexpectedEnd();
    if (token->kind() != Kind::BracketClose)
        throw VXExpressionParseError::expectedBracketClose();
    return node;
}

VXExpressionList VXExpressionParser::parseParameters()
{
    const NestingLevel level(m_nesting);
    if (!isKind(m_tokenStack.popToken(), Kind::BracketOpen))
        throw VXExpressionParseError::expectedBracketOpen();
    if (!m_tokenStack.firstToken())
        throw VXExpressionParseError::unexpectedEnd();
    VXExpressionList parameters;
    // Empty brackets are settled before the loop, which demands an expression after each comma:
    // f() has no parameters, f(1,) fails on its closing bracket.
    if (isKind(m_tokenStack.firstToken(), Kind::BracketClose)) {
        m_tokenStack.popToken();
        return parameters;
    }
    while (true) {
        parameters.append(parseChainExpression());
        const std::optional<VXExpressionToken> token = m_tokenStack.popToken();
        if (!token)
            throw VXExpressionParseError::unexpectedEnd();
        if (token->kind() == Kind::BracketClose)
            return parameters;
        if (token->kind() != Kind::Comma)
            throw VXExpressionParseError::expectedCommaOrBracketClosed();
    }
}

VXExpressionPointer VXExpressionParser::makeOperator(const VXExpressionToken& symbol, const VXExpressionPointer& left,
                                                     const VXExpressionPointer& right)
{
    const VXExpressionList parameters{left, right};
    VXExpressionPointer node = VXFunction::operatorWithName(symbol.text(), parameters);
    if (!node)
        throw VXExpressionParseError::unknownFunction(symbol.text());
    noteDepth(node, parameters);
    return node;
}

void VXExpressionParser::noteDepth(const VXExpressionPointer& node, const VXExpressionList& parameters)
{
    // Constants are not in the table and count as 0, so 1 + 2 has height 1. Flat chains grow as
    // well, because each further operator sits on top of the left side: 200 additions of constants
    // in a row pass, 201 throw.
    int deepest = 0;
    for (const auto& parameter : parameters)
        deepest = std::max(deepest, m_depths.value(parameter.get(), 0));
    if (deepest + 1 > kMaximumDepth)
        throw VXExpressionParseError::nestedTooDeeply();
    m_depths.insert(node.get(), deepest + 1);
}

} // namespace Tessarine
