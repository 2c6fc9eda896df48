/*
 * Follows an expression from text to tokens, from tokens to a tree, and from the tree back to
 * text. The tokenizer turns characters it cannot read into unknown tokens instead of failing; it
 * is the parser that throws a VXExpressionParseError, whose kind, name and token are compared
 * here. The parser tests share a fixture with a table of variables of fixed value, so the expected
 * results can be worked out by hand. Printed trees must parse again to the same text and value,
 * which ties the number and bracket rules of the nodes to what the parser accepts.
 */
#include "ExpressionTestSupport.h"

#include "Tessarine/foundation/ScalarOperations.h"
#include "Tessarine/expressions/VXExpressionParser.h"
#include "Tessarine/expressions/VXFunction.h"
#include "platform/foundation/LogCapture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

using namespace Tessarine;
using expressiontest::VariableTable;
using platform::foundation::LogCapture;
using Kind = VXExpressionParseError::Kind;
using Token = VXExpressionToken;

namespace {

class ExpressionParser : public ::testing::Test {
protected:
    // Every name starts at 0 and four are then replaced, which leaves a = 2, b = 10, t = 0.25 and
    // x = 0.5, with c, sin and _y2 at 0. The variable called sin makes the bare word valid, while
    // sin followed by a bracket is still a function call.
    ExpressionParser()
    {
        for (const char* name : {"a", "b", "c", "t", "x", "sin", "_y2"})
            variables->add(QString::fromLatin1(name), 0);
        variables->add(QStringLiteral("a"), 2);
        variables->add(QStringLiteral("b"), 10);
        variables->add(QStringLiteral("t"), 0.25);
        variables->add(QStringLiteral("x"), 0.5);
    }

    // Uses a new parser for each text, because a parser uses up its tokens. The tree stays usable
    // after that temporary parser is gone.
    VXExpressionPointer parse(const QString& text) { return VXExpressionParser(text, variables).expression(); }

    // The error a text gives; fails the test when it parses.
    std::optional<VXExpressionParseError> errorOf(const QString& text)
    {
        try {
            parse(text);
        } catch (const VXExpressionParseError& error) {
            return error;
        }
        // This failure does not end the test, so callers check the returned optional before they
        // look into it.
        ADD_FAILURE() << "parsed: " << text.toStdString();
        return std::nullopt;
    }

    // Initialised before the constructor body runs, which already adds to the table.
    std::shared_ptr<VariableTable> variables = std::make_shared<VariableTable>();
};

TEST(ExpressionTokens, SplitTextsByTheRules)
{
    // A name starts with a letter or underscore and may go on with digits, so "2x" splits into a
    // number and a name. A run of digits and points is taken whole: "1.2.3" is one unknown token,
    // not two numbers. Any other unreadable character gives an unknown token that also shows the
    // character after it, but reading resumes at that next character, so "x^2" yields "^2" and
    // then the number 2.
    const struct {
        const char* text;
        QList<Token> tokens;
    } cases[] = {
        {"interpolate(a, b,0.5)",
         {Token::keyword("interpolate"), Token::bracketOpen(), Token::keyword("a"), Token::comma(), Token::keyword("b"),
          Token::comma(), Token::number(0.5), Token::bracketClose()}},
        {"1,2", {Token::number(1), Token::comma(), Token::number(2)}},
        {"x1_ _2 2x", {Token::keyword("x1_"), Token::keyword("_2"), Token::number(2), Token::keyword("x")}},
        {"5. .5 7-%", {Token::number(5), Token::number(0.5), Token::number(7), Token::operatorSymbol("-"),
                       Token::operatorSymbol("%")}},
        {"1.2.3", {Token::unknown("1.2.3")}},
        {".", {Token::unknown(".")}},
        {"x^2", {Token::keyword("x"), Token::unknown("^2"), Token::number(2)}},
        {"!", {Token::unknown("!")}},
        {"a\r\tb", {Token::keyword("a"), Token::unknown("\r\t"), Token::keyword("b")}},
        {"\u00e9t\u00e9", {Token::unknown("\u00e9t"), Token::keyword("t"), Token::unknown("\u00e9")}},
        {" \t\n ", {}},
        {"", {}},
    };
    for (const auto& test : cases) {
        // Decoded as UTF-8 because one case contains accented letters.
        const VXExpressionTokenStack stack(QString::fromUtf8(test.text));
        EXPECT_EQ(stack.tokens(), test.tokens) << test.text << " gave " << stack.description().toStdString();
    }
}

TEST(ExpressionTokens, NumbersCompareByValueAndStackPopsInOrder)
{
    EXPECT_EQ(Token::number(0.5), Token::number(.50));
    // Number tokens compare as doubles, so a NaN token is not even equal to another NaN. The kind
    // counts too: a keyword and an unknown token of the same text differ.
    EXPECT_FALSE(Token::number(std::nan("")) == Token::number(std::nan("")));
    EXPECT_FALSE(Token::keyword("a") == Token::unknown("a"));

    VXExpressionTokenStack stack(QStringLiteral("a +"));
    EXPECT_EQ(stack.description(), QStringLiteral("Tokens: keyword(\"a\"), operator(\"+\"), "));
    EXPECT_EQ(stack.popToken(), Token::keyword("a"));
    EXPECT_EQ(stack.firstToken(), Token::operatorSymbol("+"));
    EXPECT_EQ(stack.popToken(), Token::operatorSymbol("+"));
    // An exhausted stack answers with an empty optional instead of failing.
    EXPECT_EQ(stack.popToken(), std::nullopt);
}

TEST_F(ExpressionParser, EvaluatesWithPrecedenceAndLeftGrouping)
{
    // The chains tell left grouping from right: 7 - 2 - 1 is 4, not 7 - (2 - 1) = 6, and 2 * 3 % 4
    // is 6 % 4 = 2, not 2 * 3 = 6. In switch(x - 1, 1, 2) the condition is -0.5, so the third
    // parameter is taken.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"2 * (3 + 4)", 14},
        {"2 * 3 + 4", 10},
        {"2 + 3 * 4", 14},
        {"8 / 4 / 2", 1},
        {"7 - 2 - 1", 4},
        {"2 * 3 % 4", 2},
        {"1 + 2 * 3 * 4 - 5", 20},
        {"2 * 3 + 4 * 5", 26},
        {"10 - 2 * 3 - 1", 3},
        {"((((1))))", 1},
        {"0 - 1", -1},
        {"a * b - t", 19.75},
        {"Sin(x)", std::sin(0.5)},
        {"sin (x) + COS(0)", std::sin(0.5) + 1},
        {"sin", 0},
        {"interpolate(a, b, 0.5)", 6},
        {"interpolate(0,1,t)", 0.25},
        {"switch(x - 1, 1, 2)", 2},
        {"switch(interpolate(0, 1, x), a % 3, 0)", 2},
        {"1 / 0", 1},
        {"5.", 5},
        {".5", 0.5},
    };
    // Receives the warning that 1 / 0 logs; its lines are not compared.
    LogCapture log;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        EXPECT_DOUBLE_EQ(parse(QString::fromLatin1(test.text))->value(), test.value);
    }
}

TEST_F(ExpressionParser, NamesVariablesExactlyAndFunctionsInAnyCase)
{
    const auto tree = parse(QStringLiteral("interpolate(a, b, t)"));
    const auto* function = dynamic_cast<VXFunction*>(tree.get());
    ASSERT_TRUE(function);
    EXPECT_EQ(function->functionName(), QStringLiteral("interpolate"));
    // Compares pointers: the tree refers to the very variable objects of the table, not to copies
    // of them.
    EXPECT_EQ(function->parameters().value(0), (*variables)[QStringLiteral("a")]);
    EXPECT_EQ(function->parameters().value(2), (*variables)[QStringLiteral("t")]);

    const auto error = errorOf(QStringLiteral("A"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), Kind::UnknownVariable);
    EXPECT_EQ(error->name(), QStringLiteral("A"));
}

TEST_F(ExpressionParser, FollowsAVariableChange)
{
    const auto tree = parse(QStringLiteral("a * 2 + 1"));
    EXPECT_EQ(tree->value(), 5.0);
    // The tree holds the variable rather than its number at parse time, so it goes from 2 * 2 + 1
    // = 5 to 4 * 2 + 1 = 9 without a new parse.
    variables->record(QStringLiteral("a"))->setValue(4);
    EXPECT_EQ(tree->value(), 9.0);
}

TEST_F(ExpressionParser, ThrowsForBadTexts)
{
    // UnexpectedEnd covers a text that stops too early and also one that goes on after a complete
    // expression: in "sin x" the variable sin is already complete and x is left over, and "x^2"
    // ends the same way. An unusable token where an operand should begin gives UnexpectedToken
    // instead. A known function with a wrong number of arguments counts as UnknownFunction, as the
    // lookup makes no node for it, and the name keeps the spelling of the text.
    const struct {
        const char* text;
        Kind kind;
        QString name;
        std::optional<Token> token;
    } cases[] = {
        {"sin x", Kind::UnexpectedEnd, {}, {}},
        {"a b", Kind::UnexpectedEnd, {}, {}},
        {"(a", Kind::UnexpectedEnd, {}, {}},
        {"a +", Kind::UnexpectedEnd, {}, {}},
        {"sin(", Kind::UnexpectedEnd, {}, {}},
        {"sin(a", Kind::UnexpectedEnd, {}, {}},
        {"x^2", Kind::UnexpectedEnd, {}, {}},
        {"", Kind::UnexpectedEnd, {}, {}},
        {"  \n", Kind::UnexpectedEnd, {}, {}},
        {"(a b)", Kind::ExpectedBracketClose, {}, {}},
        {"sin(a b)", Kind::ExpectedCommaOrBracketClosed, {}, {}},
        {"sin(a,)", Kind::UnexpectedToken, {}, Token::bracketClose()},
        {"1.2.3", Kind::UnexpectedToken, {}, Token::unknown("1.2.3")},
        {"^2", Kind::UnexpectedToken, {}, Token::unknown("^2")},
        {"!", Kind::UnexpectedToken, {}, Token::unknown("!")},
        {"-1", Kind::UnexpectedToken, {}, Token::operatorSymbol("-")},
        {"a * * b", Kind::UnexpectedToken, {}, Token::operatorSymbol("*")},
        {")", Kind::UnexpectedToken, {}, Token::bracketClose()},
        {", a", Kind::UnexpectedToken, {}, Token::comma()},
        {"sin(1, 2)", Kind::UnknownFunction, QStringLiteral("sin"), {}},
        {"Random()", Kind::UnknownFunction, QStringLiteral("Random"), {}},
        {"tan(1)", Kind::UnknownFunction, QStringLiteral("tan"), {}},
        {"y + 1", Kind::UnknownVariable, QStringLiteral("y"), {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        LogCapture log;
        const auto error = errorOf(QString::fromLatin1(test.text));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), test.kind) << error->what();
        EXPECT_EQ(error->name(), test.name);
        EXPECT_EQ(error->token(), test.token);
        EXPECT_FALSE(error->message().isEmpty());
    }
}

// The thrown error names just the function, so the expected and actual argument counts can be
// found in the log alone.
TEST_F(ExpressionParser, WrongArityIsLoggedByTheFunction)
{
    LogCapture log;
    errorOf(QStringLiteral("sin(1, 2)"));
    EXPECT_EQ(log.lines(),
              QStringList{QStringLiteral("Warning: Function VXSinFunction has wrong number or arguments: Expected 1 got 2")});
}

TEST_F(ExpressionParser, ErrorsSayWhatWentWrong)
{
    // A name is quoted as it was written, while a token is shown with its kind, in the same form
    // as in the description of the token stack.
    EXPECT_STREQ(errorOf(QStringLiteral("y"))->what(), "Unknown variable 'y'");
    EXPECT_STREQ(errorOf(QStringLiteral("2 * !"))->what(), "Unexpected unknown(\"!\")");
}

TEST_F(ExpressionParser, ConsumesItsTokensOnce)
{
    VXExpressionParser parser(QStringLiteral("a + 1"), variables);
    EXPECT_EQ(parser.unparsedToken().size(), 3);
    EXPECT_EQ(parser.expression()->value(), 3.0);
    EXPECT_TRUE(parser.unparsedToken().isEmpty());
    // With its tokens used up, the parser behaves as it does for an empty text.
    EXPECT_THROW(parser.expression(), VXExpressionParseError);

    VXExpressionParser failing(QStringLiteral("(a b) + 1"), variables);
    EXPECT_THROW(failing.expression(), VXExpressionParseError);
    // The b was already taken from the stack when a closing bracket was expected in its place, so
    // what remains starts behind it.
    EXPECT_EQ(failing.unparsedToken(), (QList<Token>{Token::bracketClose(), Token::operatorSymbol("+"), Token::number(1)}));
}

TEST_F(ExpressionParser, PrintedTreesParseBackToTheSameTree)
{
    // Brackets that left grouping makes redundant disappear, as in (a - b) - c, while those that
    // hold a right operand together stay. Numbers gain a decimal point, and very large or small
    // ones are written out without an exponent.
    const struct {
        const char* text;
        const char* printed;
    } cases[] = {
        {"a - (b - c)", "a - (b - c)"},
        {"(a - b) - c", "a - b - c"},
        {"a / (b / t)", "a / (b / t)"},
        {"a / b / t", "a / b / t"},
        {"a - (b + c) * t", "a - (b + c) * t"},
        {"a % (b % 3)", "a % (b % 3.0)"},
        {"(a + b) * (c - x)", "(a + b) * (c - x)"},
        {"(a * b) + (c * x)", "a * b + c * x"},
        {"sin(a - (b - c)) / (t * x)", "sin(a - (b - c)) / (t * x)"},
        {"interpolate(a, b - (t - x), switch(x, 1, 2 * 3))", "interpolate(a, b - (t - x), switch(x, 1.0, 2.0 * 3.0))"},
        {"0.00001 + 123456789012345678901234567890", "0.00001 + 123456789012345680000000000000.0"},
        {"1 + 2 * 3 * 4 - 5 % 6 / 7", "1.0 + 2.0 * 3.0 * 4.0 - 5.0 % 6.0 / 7.0"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        const VXExpressionPointer tree = parse(QString::fromLatin1(test.text));
        const QString printed = tree->stringDescription();
        EXPECT_EQ(printed, QString::fromLatin1(test.printed));
        const VXExpressionPointer reparsed = parse(printed);
        EXPECT_EQ(reparsed->stringDescription(), printed);
        EXPECT_EQ(reparsed->value(), tree->value()) << printed.toStdString();
    }
}

// Number tokens have no sign and no exponent, so negative, tiny, huge and infinite constants must
// be printed as other text that evaluates to exactly the same double. The sign of -0.0 is not
// checked, as it compares equal to 0. NaN is tested apart because it equals nothing.
TEST_F(ExpressionParser, ConstantsOfAnyValuePrintAsParsableText)
{
    const double values[] = {0, -0.0, 1, 0.25, -2.5, 1e-5, 1e-300, 5e-324, 1e16, 1.5e300, DBL_MAX, -DBL_MAX,
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             3.141592653589793, 0.1 + 0.2};
    for (double value : values) {
        SCOPED_TRACE(numberText(value).toStdString());
        EXPECT_EQ(parse(expressiontest::constant(value)->stringDescription())->value(), value);
    }
    EXPECT_TRUE(std::isnan(parse(expressiontest::constant(std::nan(""))->stringDescription())->value()));
}

TEST_F(ExpressionParser, RefusesNestingBeyondTheLimit)
{
    const int limit = VXExpressionParser::kMaximumDepth;
    const auto brackets = [](int depth) { return QString(depth, QLatin1Char('(')) + QLatin1Char('1') + QString(depth, QLatin1Char(')')); };
    // Left grouping puts each partial sum inside the next, so a sum is one level less deep than it
    // has terms: 1 + 1 + 1 is (1 + 1) + 1, two levels. That is why limit + 1 terms still pass and
    // limit + 2 do not.
    const auto sum = [](int terms) {
        QString text = QStringLiteral("1");
        for (int term = 1; term < terms; ++term)
            text += QStringLiteral(" + 1");
        return text;
    };
    const auto calls = [](int depth) {
        return QStringLiteral("sin(").repeated(depth) + QLatin1Char('0') + QString(depth, QLatin1Char(')'));
    };

    EXPECT_EQ(parse(brackets(limit))->value(), 1.0);
    EXPECT_EQ(parse(sum(limit + 1))->value(), limit + 1.0);
    EXPECT_EQ(parse(calls(limit))->value(), 0.0);

    // The texts just past the limit pin the boundary; those with 20000 levels or terms must end in
    // the same error instead of a recursion that deep.
    for (const QString& text : {brackets(limit + 1), sum(limit + 2), calls(limit + 1), brackets(20000), sum(20000)}) {
        const auto error = errorOf(text);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), Kind::NestedTooDeeply);
    }
}

} // namespace
