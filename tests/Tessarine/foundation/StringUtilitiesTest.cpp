/*
 * Checks string helpers for matching, settings blocks, encoding, trimming, counting, quoting and
 * centred drawing. Many tests are tables of a text and its expected result, where an empty
 * optional means no match or unreadable input. Matching goes through a cache of compiled
 * expressions shared by the whole process, so its tests use patterns of their own and do not
 * expect it to be empty. The drawing test judges rendered pixels, with tolerances for rounding in
 * the font.
 */
#include "Tessarine/foundation/StringUtilities.h"
#include "platform/foundation/LogCapture.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Tessarine;

TEST(StringMatch, MatchesOnlyAtTheStartOfTheText)
{
    struct Case { QString text; QString pattern; std::optional<QString> expected; };
    // An empty match differs from no match: "[0-9]*" on an empty text succeeds and gives an empty
    // string.
    const Case cases[] = {
        {"12ab", "[0-9]+", QString("12")},
        {"ab12", "[0-9]+", std::nullopt},
        {"", "[0-9]*", QString("")},
        {"line\n12", "[0-9]+", std::nullopt},      // "^" anchors at the text, not at lines
        {"x", "(", std::nullopt},                  // does not compile
        {"é1", "\\p{L}", QString("é")},
        {"xb", "a|b", std::nullopt},               // every alternative is anchored
        {"bx", "a|b", QString("b")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(match(c.text, c.pattern), c.expected) << c.text.toStdString() << " / " << c.pattern.toStdString();
}

TEST(StringMatch, CachesEachPatternOnceUnderItsUnanchoredText)
{
    const QString pattern = "[a-z]+_cache_test";
    // The shared cache may still hold the pattern from an earlier round, so it is taken out first
    // to make the next call compile it.
    regularExpressionCache().remove(pattern);
    ASSERT_EQ(match("abc_cache_test!", pattern), QString("abc_cache_test"));
    ASSERT_TRUE(regularExpressionCache().contains(pattern));
    // The key is the pattern as given, the stored expression its anchored form. The group makes
    // the anchor hold for all alternatives; in "^a|b" it would hold for a alone.
    EXPECT_EQ(regularExpressionCache().value(pattern).pattern(), "^(?:" + pattern + ")");

    // A second look-up hands back the stored expression (a shared copy), not a new compilation.
    const std::optional<QRegularExpression> again = anchoredRegularExpression(pattern);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, regularExpressionCache().value(pattern));

    const int sizeBefore = regularExpressionCache().size();
    EXPECT_EQ(match("x", "[unclosed"), std::nullopt);
    EXPECT_EQ(regularExpressionCache().size(), sizeBefore);  // a failed pattern is not stored
}

TEST(StringMatch, TheCacheKeepsABoundedNumberOfPatternsAndLetsTheOldestGo)
{
    // A cache of its own, so that the overflow does not push out entries of the shared one.
    RegularExpressionCache cache;
    const qsizetype overflow = RegularExpressionCache::capacity + 100;
    for (qsizetype index = 0; index < overflow; ++index)
        ASSERT_TRUE(cache.anchored(QStringLiteral("bounded%1").arg(index)).has_value());
    EXPECT_EQ(cache.size(), RegularExpressionCache::capacity);
    EXPECT_FALSE(cache.contains(QStringLiteral("bounded0")));
    EXPECT_TRUE(cache.contains(QStringLiteral("bounded%1").arg(overflow - 1)));
    // A pattern let go is compiled again when asked for.
    EXPECT_EQ(cache.anchored(QStringLiteral("bounded0"))->pattern(), QStringLiteral("^(?:bounded0)"));
    // Storing the returned pattern pushes out another one, so the size does not grow.
    EXPECT_EQ(cache.size(), RegularExpressionCache::capacity);
}

TEST(StringMatch, ThreadsMatchThroughTheSharedCacheAtOnce)
{
    // Every thread fills the shared cache with patterns of its own and some all threads share.
    constexpr int threadCount = 8;
    constexpr int patternsPerThread = 3000;
    // The threads only count their mismatches, and the check is made once, after all of them have
    // been joined.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int thread = 0; thread < threadCount; ++thread) {
        threads.emplace_back([thread, &wrong] {
            for (int index = 0; index < patternsPerThread; ++index) {
                // Odd indices give a thread words of its own, such as t3p5 in thread 3. Even ones
                // always use 0, so all eight threads ask for t0p4.
                const QString word = QStringLiteral("t%1p%2").arg(index % 2 ? thread : 0).arg(index);
                if (match(word + QStringLiteral("!"), word) != word)
                    ++wrong;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    // In all, 1500 shared and 8 * 1500 separate patterns went through, and the limit must hold
    // even when threads store at the same time.
    EXPECT_LE(regularExpressionCache().size(), RegularExpressionCache::capacity);
}

TEST(StringFirstGroups, GivesOneTextPerGroupOfTheFirstMatch)
{
    struct Case { QString text; QString pattern; QStringList groups; bool warns; };
    // Each group keeps its place in the list, so a caller can rely on positions. An empty list can
    // mean a match without groups, which is silent, or a failure, which warns; a text that does
    // not match gets the same warning as a pattern that does not compile.
    const Case cases[] = {
        {"xab", "(a)(b)", {"a", "b"}, false},
        {"ab ab", "(a)(?<second>b)", {"a", "b"}, false},
        {"b", "(a)|(b)", {"", "b"}, false},      // a group that took no part gives an empty text
        {"a", "a", {}, false},
        {"xyz", "(a)(b)", {}, true},
        {"x", "(", {}, true},
    };
    for (const Case& c : cases) {
        platform::foundation::LogCapture log;
        EXPECT_EQ(firstGroups(c.text, c.pattern), c.groups) << c.pattern.toStdString();
        if (c.warns)
            EXPECT_EQ(log.lines(), QStringList{"Warning: This is not a regular expression: " + c.pattern});
        else
            EXPECT_TRUE(log.lines().isEmpty());
    }
}

TEST(StringSubstring, TakesTheTextBetweenMarkers)
{
    struct Case { QString text; QString from; QString to; bool regEx; std::optional<QString> expected; };
    // The search for the end marker begins where the start marker ended. In "id=42;rest" the
    // expression takes "id=4" and leaves "2"; in "x12y34z" the y follows the first number at once,
    // so the text between is empty. An empty start marker finds nothing.
    const Case cases[] = {
        {"a<b>c", "<", ">", false, QString("b")},
        {"a<b", "<", ">", false, std::nullopt},
        {"a>b<c", "<", ">", false, std::nullopt},           // the end marker must follow the start
        {"a<<b>>c", "<<", ">>", false, QString("b")},
        {"a<>c", "<", ">", false, QString("")},
        {"a.b", "", ".", false, std::nullopt},
        {"id=42;rest", "id=[0-9]", ";", true, QString("2")},
        {"x12y34z", "[0-9]+", "[a-z]", true, QString("")},
        {"a(b)c", "(", ")", false, QString("b")},           // plain markers are no expressions
        {"a(b)c", "(", ")", true, std::nullopt},            // and as expressions they do not compile
    };
    for (const Case& c : cases)
        EXPECT_EQ(substring(c.text, c.from, c.to, c.regEx), c.expected) << c.text.toStdString();
}

TEST(StringSettings, ReadsTheFirstBlockOfTwoOrMorePairs)
{
    using Map = QMap<QString, QString>;
    struct Case { QString text; Map expected; };
    // Blanks around a key are dropped and an empty entry between two semicolons is skipped, as the
    // second row shows.
    const Case cases[] = {
        {R"(x [a: "1"; b: "2"] y)", {{"a", "1"}, {"b", "2"}}},
        {R"([name: "Box";;  width : "12"])", {{"name", "Box"}, {"width", "12"}}},
        {R"([a: "1"])", {}},                                  // a single pair is no block
        {R"([a: "1"; a: "2"])", {{"a", "2"}}},                // a later pair replaces the earlier
        {R"([: "1"; b: "2"])", {{"", "1"}, {"b", "2"}}},
        {R"([a: "1"; b: "2"] and [c: "3"; d: "4"])", {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}},  // greedy
        {"no block", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settings(c.text), c.expected) << c.text.toStdString();

    // Start and length, not start and end: the bracket stands at index 2 and the block is 16
    // characters long.
    const std::pair<qsizetype, qsizetype> blockRange(2, 16);
    EXPECT_EQ(settingsRange(R"(x [a: "1"; b: "2"] y)"), blockRange);
    EXPECT_EQ(settingsRange(R"([a: "1"])"), std::nullopt);
}

TEST(StringSettings, WritesBlocksThatReadBack)
{
    // Two pairs are the fewest that read back, since a block with one pair is not recognised. QMap
    // sorts its keys, which fixes the order of the written text.
    const QMap<QString, QString> map{{"height", "7"}, {"name", "Box"}};
    EXPECT_EQ(settingsString(map), R"([height:"7";name:"Box"])");
    EXPECT_EQ(settingsString({}), "[]");
    EXPECT_EQ(settings("before " + settingsString(map) + " after"), map);
}

TEST(StringXmlEncoded, ReplacesMarkupButKeepsReferences)
{
    struct Case { QString text; QString expected; };
    // An ampersand that already begins a numeric reference stays, so such a reference is not
    // encoded a second time. Any other ampersand is replaced, also at the end of the text or next
    // to another.
    const Case cases[] = {
        {"Tom & Jerry <3", "Tom &#38; Jerry &#60;3"},
        {"&#60;", "&#60;"},
        {"fish &", "fish &#38;"},
        {"a&&b", "a&#38;&#38;b"},
        {R"(<a href="x">it's</a>)", "&#60;a href=&#34;x&#34;&#62;it&#39;s&#60;/a&#62;"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xmlEncoded(c.text), c.expected) << c.text.toStdString();
}

TEST(StringTrimming, FileExtensionsKeyPathsAndTrailingNumbers)
{
    struct Case { QString text; QString withoutExtension; QString lastKey; };
    // An extension is looked for after the last slash only, so "a.b/c" has none, whereas
    // lastKeyPath() cuts at the last dot and gives "b/c". In ".hidden" the whole name counts as
    // extension.
    const Case cases[] = {
        {"a/b.c", "a/b", "c"}, {"a.b/c", "a.b/c", "b/c"}, {".hidden", "", "hidden"}, {"plain", "plain", "plain"},
        {"a.b.c", "a.b", "c"}, {"a.", "a", ""}, {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(deleteFileExtension(c.text), c.withoutExtension) << c.text.toStdString();
        EXPECT_EQ(lastKeyPath(c.text), c.lastKey) << c.text.toStdString();
    }
    EXPECT_EQ(deletingTrailingNumbers("Layer 12"), "Layer ");
    EXPECT_EQ(deletingTrailingNumbers("123"), "");
    EXPECT_EQ(deletingTrailingNumbers("a1b"), "a1b");
    EXPECT_EQ(deletingTrailingNumbers(QString::fromUtf8("x\u0663")), QString::fromUtf8("x\u0663"));  // only 0-9
}

TEST(StringCase, ChangesTheWholeFirstCharacter)
{
    struct Case { QString text; QString upper; QString lower; };
    // The sharp s becomes two letters in upper case, so the result can be longer than the text. In
    // the last row the e and its combining accent form one character, and the accent must stay
    // with its letter.
    const Case cases[] = {
        {"abc", "Abc", "abc"}, {"ABC", "ABC", "aBC"}, {"", "", ""},
        {QString::fromUtf8("ßa"), QString::fromUtf8("SSa"), QString::fromUtf8("ßa")},
        {QString::fromUtf8("e\u0301x"), QString::fromUtf8("E\u0301x"), QString::fromUtf8("e\u0301x")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(uppercasedFirst(c.text), c.upper) << c.text.toStdString();
        EXPECT_EQ(lowercasedFirst(c.text), c.lower) << c.text.toStdString();
    }
}

TEST(StringCounting, WordsAndLimits)
{
    struct Case { QString text; int minimum; int count; };
    // The text is split at each space, so "a bb  ccc" has four parts, one of them empty. A minimum
    // of 0 counts all four, 1 leaves out the empty one and 2 also drops "a". An empty text is a
    // single empty part.
    const Case cases[] = {
        {"a bb  ccc", 2, 2}, {"a bb  ccc", 1, 3}, {"a bb  ccc", 0, 4}, {"a bb  ccc", -1, 4},
        {QString::fromUtf8("é a"), 2, 1},   // UTF-8 bytes
        {"", 0, 1}, {"", 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wordCount(c.text, c.minimum), c.count) << c.text.toStdString() << " " << c.minimum;

    EXPECT_EQ(limited("hello", 2), "he");
    EXPECT_EQ(limited("hello", 9), "hello");
    EXPECT_EQ(limited("hello", 0), "");
    // The limit counts whole characters, not QChar units. The accented letter and the emoji take
    // two units each, and a cut after one unit would split them.
    EXPECT_EQ(limited(QString::fromUtf8("e\u0301e\u0301"), 1), QString::fromUtf8("e\u0301"));
    EXPECT_EQ(limited(QString::fromUtf8("\U0001F600x"), 1), QString::fromUtf8("\U0001F600"));
}

TEST(StringBase64, EncodesAndStrictlyDecodesUtf8)
{
    for (const QString& text : {QString("Hi"), QString(""), QString::fromUtf8("Grüße \U0001F600")})
        EXPECT_EQ(base64Decoded(*base64Encoded(text)), text);
    EXPECT_EQ(base64Encoded("Hi"), QString("SGk="));
    struct Case { QString encoded; std::optional<QString> decoded; };
    // Missing padding, a blank or a foreign character is refused, where QByteArray::fromBase64()
    // with its default options would skip over invalid characters.
    const Case cases[] = {
        {"SGk=", QString("Hi")}, {"SGk", std::nullopt}, {"SG k=", std::nullopt}, {"S@k=", std::nullopt},
        {"/w==", std::nullopt},   // the byte 0xFF is no UTF-8
        {QString::fromUtf8("SGé="), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(base64Decoded(c.encoded), c.decoded) << c.encoded.toStdString();
}

TEST(StringMisc, RandomTagsQuotesAndFiller)
{
    // The length is fixed, so leading zeros must be kept; over 200 draws a missing one would very
    // likely show.
    const QRegularExpression tag("^[0-9A-F]{8}$");
    for (int i = 0; i < 200; ++i)
        EXPECT_TRUE(tag.match(randomString()).hasMatch());

    const QLocale previous;
    // The marks come from the default locale, which is set for each language and restored
    // afterwards. U+201C opens a quotation in English and closes it in German.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(quoted("text"), QString::fromUtf8("\u201Ctext\u201D"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(quoted("text"), QString::fromUtf8("\u201Etext\u201C"));
    QLocale::setDefault(previous);

    // Asking for more than there is gives the whole text once, without repeating it.
    EXPECT_EQ(loremIpsum(100000).size(), 6028);
    EXPECT_TRUE(loremIpsum(6028).startsWith("Lorem ipsum dolor sit amet, consetetur sadipscing elitr"));
    EXPECT_EQ(loremIpsum(11), "Lorem ipsum");
    EXPECT_EQ(loremIpsum(0), "");
    EXPECT_EQ(loremIpsum(-3), "");
}

TEST(StringEMail, TestsTheWholeLowerCasedText)
{
    struct Case { const char* text; bool valid; };
    // The whole text must fit, so trailing words are refused. A dot may not begin or end the part
    // before the @, and a numeric address in brackets needs all four numbers.
    const Case cases[] = {
        {"Jane.Doe@Example.COM", true}, {"jane@example", false}, {"jane@[192.168.0.1]", true},
        {"jane@[192.168.0]", false}, {"jane@[IPv6:2001:db8::1]", true}, {"jane.@example.com", false},
        {".jane@example.com", false}, {"j@e.c", true}, {"jane@example.com trailing", false},
        {"@example.com", false}, {"", false}, {"a+b!c@x-y.z", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isEMailAddress(QString::fromLatin1(c.text)), c.valid) << c.text;
}

namespace {

// The horizontal and vertical extent of the dark pixels.
QRect darkInkBounds(const QImage& image)
{
    // Uniting with a null rectangle gives the other one, so the bounds begin at the first dark
    // pixel, and an image without any returns an empty rectangle. The limit of 128 leaves out the
    // paler pixels of smoothed edges.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Drawing and measuring both take their font from here; the expected widths hold only as long as
// the two agree.
QFont testFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(40);
    return font;
}

QRect drawn(const QString& text, const QRectF& rect, bool singleLine, bool allowsShrinking)
{
    QImage image(600, 300, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, which could otherwise count as ink.
    image.fill(Qt::white);
    QPainter painter(&image);
    TextAttributes attributes;
    attributes.font = testFont();
    drawCentered(painter, text, rect, attributes, singleLine, allowsShrinking);
    // Painting must be finished before the pixels are read.
    painter.end();
    return darkInkBounds(image);
}

} // namespace

TEST(StringDrawCentered, CentresVerticallyAndShrinksToFit)
{
    const QString text = "HHHH";
    const QRect natural = drawn(text, QRectF(0, 0, 600, 300), true, true);
    // The later checks compare with this size, so they would mean nothing if no ink had been
    // drawn.
    ASSERT_FALSE(natural.isEmpty());
    EXPECT_NEAR(natural.center().y(), 150, 10);

    // A text twice as wide as the rectangle is drawn at half the font size.
    const double measuredWidth = QFontMetricsF(testFont()).boundingRect(QRectF(0, 0, 10000, 10000), 0, text).width();
    const QRectF half(50, 0, measuredWidth / 2, 300);
    const QRect shrunk = drawn(text, half, true, true);
    EXPECT_NEAR(shrunk.height(), natural.height() / 2.0, 2);
    EXPECT_NEAR(shrunk.width(), natural.width() / 2.0, 3);
    EXPECT_GE(shrunk.left(), 50);
    EXPECT_NEAR(shrunk.center().y(), 150, 10);

    // Without shrinking the letters keep their size.
    EXPECT_NEAR(drawn(text, half, true, false).height(), natural.height(), 1);
    // No font size fits a width of 0, so nothing may be drawn.
    EXPECT_TRUE(drawn(text, QRectF(10, 0, 0, 300), true, true).isEmpty());
}
