#include "Tessarine/expressions/VXExpressionTokenStack.h"

#include "Tessarine/foundation/ScalarOperations.h"
#include "Tessarine/foundation/StringUtilities.h"

#include <QRegularExpression>

namespace Tessarine {

const std::vector<VXExpressionTokenRule>& kVXExpressionTokenRules()
{
    static const std::vector<VXExpressionTokenRule> rules{
        {QStringLiteral("[ \t\n]"), [](const QString&) -> std::optional<VXExpressionToken> { return std::nullopt; }},
        {QStringLiteral("[a-zA-Z_][a-zA-Z0-9_]*"),
         [](const QString& matched) -> std::optional<VXExpressionToken> { return VXExpressionToken::keyword(matched); }},
        {QStringLiteral("[0-9.]+"),
         [](const QString& matched) -> std::optional<VXExpressionToken> {
             // The run of digits and full stops becomes a number only when all of it reads as one.
             const std::optional<double> number = floatFromString(matched);
             return number ? VXExpressionToken::number(*number) : VXExpressionToken::unknown(matched);
         }},
        {QStringLiteral("[-+*/%]"),
         [](const QString& matched) -> std::optional<VXExpressionToken> {
             return VXExpressionToken::operatorSymbol(matched);
         }},
        {QStringLiteral("\\("),
         [](const QString&) -> std::optional<VXExpressionToken> { return VXExpressionToken::bracketOpen(); }},
        {QStringLiteral("\\)"),
         [](const QString&) -> std::optional<VXExpressionToken> { return VXExpressionToken::bracketClose(); }},
        {QStringLiteral(","), [](const QString&) -> std::optional<VXExpressionToken> { return VXExpressionToken::comma(); }},
    };
    return rules;
}

VXExpressionTokenStack::VXExpressionTokenStack(const QString& code)
{
    const auto& rules = kVXExpressionTokenRules();
    std::vector<QRegularExpression> expressions;
    for (const auto& rule : rules)
        expressions.push_back(anchoredRegularExpression(rule.pattern).value_or(QRegularExpression()));

    // The patterns are anchored with "^", so each is matched against the rest of the text as a
    // view of its own. The view is kept short, since the engine looks over the whole view on every
    // match; a match that fills the view is tried again on a longer one.
    qsizetype position = 0;
    while (position < code.size()) {
        const QStringView remaining = QStringView(code).mid(position);
        qsizetype window = 64;
        bool matched = false;
        for (std::size_t index = 0; index < rules.size() && !matched; ++index) {
            QRegularExpressionMatch found = expressions[index].match(remaining.left(window));
            while (found.hasMatch() && found.capturedLength(0) == window && window < remaining.size()) {
                window *= 2;
                found = expressions[index].match(remaining.left(window));
            }
            if (!found.hasMatch() || found.capturedLength(0) == 0)
                continue;
            if (const std::optional<VXExpressionToken> token = rules[index].token(found.captured(0)))
                m_tokens.append(*token);
            position += found.capturedLength(0);
            matched = true;
        }
        if (!matched) {
            m_tokens.append(VXExpressionToken::unknown(remaining.left(2).toString()));
            position += 1;
        }
    }
}

std::optional<VXExpressionToken> VXExpressionTokenStack::firstToken() const
{
    if (m_next >= m_tokens.size())
        return std::nullopt;
    return m_tokens.at(m_next);
}

std::optional<VXExpressionToken> VXExpressionTokenStack::popToken()
{
    std::optional<VXExpressionToken> token = firstToken();
    if (token)
        ++m_next;
    return token;
}

QString VXExpressionTokenStack::description() const
{
    QString text = QStringLiteral("Tokens: ");
    for (qsizetype index = m_next; index < m_tokens.size(); ++index)
        text += m_tokens.at(index).description() + QStringLiteral(", ");
    return text;
}

} // namespace Tessarine
