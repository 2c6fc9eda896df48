#include "Tessarine/foundation/StringUtilities.h"

#include <gtest/gtest.h>

using namespace Tessarine;

TEST(StringMatch, MatchesOnlyAtTheStartOfTheText)
{
    struct Case { QString text; QString pattern; std::optional<QString> expected; };
    const Case cases[] = {
        {"12ab", "[0-9]+", QString("12")},
        {"ab12", "[0-9]+", std::nullopt},
        {"", "[0-9]*", QString("")},
        {"line\n12", "[0-9]+", std::nullopt},      // "^" anchors at the text, not at lines
        {"x", "(", std::nullopt},                  // does not compile
        {"é1", "\\p{L}", QString("é")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(match(c.text, c.pattern), c.expected) << c.text.toStdString() << " / " << c.pattern.toStdString();
}

TEST(StringMatch, CachesEachPatternOnceUnderItsUnanchoredText)
{
    const QString pattern = "[a-z]+_cache_test";
    regularExpressionCache().remove(pattern);
    ASSERT_EQ(match("abc_cache_test!", pattern), QString("abc_cache_test"));
    ASSERT_TRUE(regularExpressionCache().contains(pattern));
    EXPECT_EQ(regularExpressionCache().value(pattern).pattern(), "^" + pattern);

    // A second look-up hands back the stored expression (a shared copy), not a new compilation.
    const std::optional<QRegularExpression> again = anchoredRegularExpression(pattern);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, regularExpressionCache().value(pattern));

    const int sizeBefore = regularExpressionCache().size();
    EXPECT_EQ(match("x", "[unclosed"), std::nullopt);
    EXPECT_EQ(regularExpressionCache().size(), sizeBefore);  // a failed pattern is not stored
}
