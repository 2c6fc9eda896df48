#pragma once

#include "Tessarine/expressions/VXExpressionToken.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

namespace Tessarine {

// Why an expression text could not be parsed, with the offending name or token.
class VXExpressionParseError : public std::exception {
public:
    enum class Kind {
        UnknownVariable,              // a name without "(" that the variables do not hold
        UnknownFunction,              // an unknown function name, or a call with the wrong count
        UnexpectedToken,              // a token that cannot start an operand
        ExpectedBracketOpen,          // a parameter list that does not start with "("
        ExpectedBracketClose,         // a group not closed by ")"
        ExpectedCommaOrBracketClosed, // a parameter followed by neither "," nor ")"
        UnexpectedEnd,                // the text ends too early, or goes on after a whole expression
        NestedTooDeeply,              // more levels than VXExpressionParser::kMaximumDepth
    };

    static VXExpressionParseError unknownVariable(const QString& name) { return {Kind::UnknownVariable, name, {}}; }
    static VXExpressionParseError unknownFunction(const QString& name) { return {Kind::UnknownFunction, name, {}}; }
    static VXExpressionParseError unexpectedToken(const VXExpressionToken& token) { return {Kind::UnexpectedToken, {}, token}; }
    static VXExpressionParseError expectedBracketOpen() { return {Kind::ExpectedBracketOpen, {}, {}}; }
    static VXExpressionParseError expectedBracketClose() { return {Kind::ExpectedBracketClose, {}, {}}; }
    static VXExpressionParseError expectedCommaOrBracketClosed() { return {Kind::ExpectedCommaOrBracketClosed, {}, {}}; }
    static VXExpressionParseError unexpectedEnd() { return {Kind::UnexpectedEnd, {}, {}}; }
    static VXExpressionParseError nestedTooDeeply() { return {Kind::NestedTooDeeply, {}, {}}; }

    Kind kind() const { return m_kind; }
    // The variable or function name of the two Unknown… kinds.
    const QString& name() const { return m_name; }
    // The token of UnexpectedToken.
    const std::optional<VXExpressionToken>& token() const { return m_token; }

    // A sentence for the person who typed the text, e.g. "Unknown variable 'x'".
    QString message() const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    VXExpressionParseError(Kind kind, const QString& name, const std::optional<VXExpressionToken>& token);

    Kind m_kind;
    QString m_name;
    std::optional<VXExpressionToken> m_token;
    QByteArray m_what;
};

} // namespace Tessarine
