/*
 * Gives tokens a readable form for messages and compares them by kind and payload.
 */
#include "Tessarine/expressions/VXExpressionToken.h"

#include "Tessarine/foundation/ScalarOperations.h"

namespace Tessarine {

QString VXExpressionToken::description() const
{
    // Wraps the token's text in its kind, as in keyword("sin"); the bracket and comma kinds have
    // no text and are written as bare words.
    const auto quoted = [this](const char* kind) {
        return QString::fromLatin1(kind) + QStringLiteral("(\"") + m_text + QStringLiteral("\")");
    };
    switch (m_kind) {
    case Kind::Keyword:
        return quoted("keyword");
    case Kind::Number:
        return QStringLiteral("number(") + numberText(m_number) + QLatin1Char(')');
    case Kind::Operator:
        return quoted("operator");
    case Kind::Unknown:
        return quoted("unknown");
    case Kind::BracketOpen:
        return QStringLiteral("bracketOpen");
    case Kind::BracketClose:
        return QStringLiteral("bracketClose");
    case Kind::Comma:
        return QStringLiteral("comma");
    }
    return {};
}

bool VXExpressionToken::operator==(const VXExpressionToken& other) const
{
    if (m_kind != other.m_kind)
        return false;
    // The text of a number token is empty, so comparing texts would make 1 and 2 equal. Bracket
    // and comma tokens reach the last line with empty texts and match on kind alone.
    if (m_kind == Kind::Number)
        return m_number == other.m_number;
    return m_text == other.m_text;
}

} // namespace Tessarine
