#pragma once

#include <QString>

namespace Tessarine {

// One piece of an expression text. Two tokens are equal when they are of the same kind with equal
// payloads (texts compared exactly, numbers by value).
class VXExpressionToken {
public:
    enum class Kind { Keyword, Number, Operator, Unknown, BracketOpen, BracketClose, Comma };

    static VXExpressionToken keyword(const QString& name) { return {Kind::Keyword, name, 0}; }
    static VXExpressionToken number(double value) { return {Kind::Number, {}, value}; }
    static VXExpressionToken operatorSymbol(const QString& symbol) { return {Kind::Operator, symbol, 0}; }
    static VXExpressionToken unknown(const QString& text) { return {Kind::Unknown, text, 0}; }
    static VXExpressionToken bracketOpen() { return {Kind::BracketOpen, {}, 0}; }
    static VXExpressionToken bracketClose() { return {Kind::BracketClose, {}, 0}; }
    static VXExpressionToken comma() { return {Kind::Comma, {}, 0}; }

    Kind kind() const { return m_kind; }
    // The name, symbol or unread text; empty for the other kinds.
    const QString& text() const { return m_text; }
    // The number of a Number token; 0 for the other kinds.
    double number() const { return m_number; }

    // For logs and error messages: keyword("sin"), number(2.0), bracketOpen.
    QString description() const;

    bool operator==(const VXExpressionToken& other) const;

private:
    VXExpressionToken(Kind kind, const QString& text, double number) : m_kind(kind), m_text(text), m_number(number) {}

    Kind m_kind;
    QString m_text;
    double m_number;
};

} // namespace Tessarine
