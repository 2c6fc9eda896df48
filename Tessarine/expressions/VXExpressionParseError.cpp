/*
 * Turns a parse failure into a sentence that names the culprit where there is one. The constructor
 * stores kind, name and token, then renders the sentence once, so what() can hand out bytes the
 * exception owns without building anything.
 */
#include "Tessarine/expressions/VXExpressionParseError.h"

#include "Tessarine/expressions/VXExpressionParser.h"

namespace Tessarine {

VXExpressionParseError::VXExpressionParseError(Kind kind, const QString& name,
                                               const std::optional<VXExpressionToken>& token)
    : m_kind(kind), m_name(name), m_token(token)
{
    // Must follow the initialisation of the other members, because message() reads them.
    m_what = message().toUtf8();
}

QString VXExpressionParseError::message() const
{
    switch (m_kind) {
    case Kind::UnknownVariable:
        return QStringLiteral("Unknown variable '") + m_name + QLatin1Char('\'');
    case Kind::UnknownFunction:
        return QStringLiteral("Unknown function '") + m_name + QStringLiteral("' or wrong number of parameters");
    case Kind::UnexpectedToken:
        // A misplaced plus sign reads: Unexpected operator("+"). Without a token the sentence ends
        // after "Unexpected ".
        return QStringLiteral("Unexpected ") + (m_token ? m_token->description() : QString());
    case Kind::ExpectedBracketOpen:
        return QStringLiteral("Expected '('");
    case Kind::ExpectedBracketClose:
        return QStringLiteral("Expected ')'");
    case Kind::ExpectedCommaOrBracketClosed:
        return QStringLiteral("Expected ',' or ')'");
    case Kind::UnexpectedEnd:
        return QStringLiteral("The expression is incomplete, or text follows a complete expression");
    case Kind::NestedTooDeeply:
        return QStringLiteral("Expression nested deeper than %1 levels").arg(VXExpressionParser::kMaximumDepth);
    }
    return {};
}

} // namespace Tessarine
