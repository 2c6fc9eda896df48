/*
 * Checks helpers for styled text, hexadecimal text, file names and collections by their results
 * alone. The styled text tests build strings on one fixed font, pass them through markup,
 * measuring or truncation, and compare the outcome with the font's own metrics or with expected
 * characters. No state is shared between the tests, so they can run in any order.
 */
#include "library/interface/StyledTextMeasuring.h"
#include "library/resources/DictionaryKeySubset.h"
#include "library/resources/HexadecimalText.h"
#include "library/resources/TextMarkupAndNames.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>

#include <cmath>

using namespace QVXExtension;
using platform::appkit::AttributedString;
using platform::appkit::TextAttributes;

namespace {

// The size is given in pixels rather than points, so the measured widths and heights do not depend
// on the screen's resolution.
TextAttributes dejaVu(int pixels = 20)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    TextAttributes attributes;
    attributes.font = font;
    return attributes;
}

struct MarkupCase {
    const char *markup;
    const char *text;
    const char *bold;  // 'b' under each bold character
};

class BoldMarkup : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(BoldMarkup, TurnsPairedTagsIntoBoldRuns)
{
    const AttributedString result = atrributedStringWithAtributes(QString::fromUtf8(GetParam().markup), dejaVu());
    ASSERT_EQ(result.string(), QString::fromUtf8(GetParam().text));
    QString bold;
    // Builds one mark for each remaining character, so a run that starts or ends one place off
    // shows up in the string comparison. In the first case "here" covers positions 5 to 8 once the
    // tags are gone.
    for (int i = 0; i < result.length(); ++i)
        bold += result.attributesAt(i).font->bold() ? QLatin1Char('b') : QLatin1Char(' ');
    EXPECT_EQ(bold, QString::fromUtf8(GetParam().bold));
}

// In the nested case the inner closing tag ends only the inner pair: a, b and c are bold and d is
// not. Tags without a partner stay in the text as ordinary characters, and an empty pair leaves an
// empty string.
INSTANTIATE_TEST_SUITE_P(
    Text, BoldMarkup,
    ::testing::Values(MarkupCase{"Drag <b>here</b> to <b>add</b>", "Drag here to add", "     bbbb    bbb"},
                      MarkupCase{"</b>x<b>y</b>", "</b>xy", "     b"},           // closing tag first
                      MarkupCase{"<b>a<b>b</b>c</b>d", "abcd", "bbb "},          // nested
                      MarkupCase{"a <b>b", "a <b>b", "      "},                  // never closed
                      MarkupCase{"<b></b>", "", ""}));

TEST(BoldMarkup, UsesTheBoldMemberOfTheFamilyAndTheDefaultsWithoutAttributes)
{
    // With the tags removed the text is "a b", so index 2 is the bold letter.
    const AttributedString result = atrributedStringWithAtributes(QStringLiteral("a <b>b</b>"), dejaVu(14));
    const QFont bold = *result.attributesAt(2).font;
    EXPECT_TRUE(QFontInfo(bold).bold());
    EXPECT_EQ(QFontInfo(bold).family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(bold.pixelSize(), 14);

    const AttributedString plain = atrributedStringWithAtributes(QStringLiteral("x<b>y</b>"));
    // Without attributes from the caller the text gets a font of 10 pixels, and the tags still
    // work on it.
    EXPECT_EQ(plain.attributesAt(0).font->pixelSize(), 10);
    EXPECT_TRUE(plain.attributesAt(1).font->bold());
}

TEST(TextMeasure, HeightsAreLineMetricsRoundedUp)
{
    const TextAttributes attributes = dejaVu();
    const QFontMetricsF metrics(*attributes.font);
    const double oneLine = std::ceil(metrics.ascent() + metrics.descent() + metrics.leading());
    const AttributedString text(QStringLiteral("Quorvanta places photos"), attributes);
    EXPECT_DOUBLE_EQ(heightForWidth(text, 10000), oneLine);
    // One line is already rounded up, while two lines are rounded once as a whole. A line of 23.3
    // counts as 24, but two make 46.6 and so 47, which is one less than twice 24.
    EXPECT_GE(heightForWidth(text, 120), 2 * oneLine - 1);

    const QSizeF size = sizeForWidth(text, 10000, 10000);
    EXPECT_NEAR(size.height(), metrics.height() + metrics.leading(), 1);
    EXPECT_NEAR(size.width(), metrics.horizontalAdvance(text.string()), 1);
    EXPECT_DOUBLE_EQ(widthForHeight(text, 10000), size.width());
    // A final line break adds no line; a box one line high holds one line.
    EXPECT_EQ(sizeForWidth(AttributedString(text.string() + QLatin1Char('\n'), attributes), 10000, 10000), size);
    // The text would wrap at 120, but the height limit leaves room for one line, so the result is
    // as high as the unwrapped text.
    EXPECT_DOUBLE_EQ(sizeForWidth(text, 120, oneLine).height(), size.height());
    EXPECT_LE(sizeForWidth(text, 120, 10000).width(), 120);
    EXPECT_EQ(sizeForWidth(AttributedString(QString(), attributes), 100, 100), QSizeF());
}

TEST(TextTruncation, ShortensFromTheEndUntilItFits)
{
    const AttributedString text(QStringLiteral("A long title for a narrow panel"), dejaVu());
    EXPECT_EQ(truncatedStringWithWidth(text, 10000), text);
    // The widths go down to zero, where not even the ellipsis fits. It is kept all the same, which
    // is why a length of 1 is accepted below whatever its width.
    for (const int width : {150, 40, 0}) {
        const AttributedString shortened = truncatedStringWithWidth(text, width);
        EXPECT_TRUE(shortened.string().endsWith(QChar(0x2026))) << width;
        // Without its last character, the ellipsis, the result must be an unchanged beginning of
        // the full text.
        EXPECT_TRUE(text.string().startsWith(shortened.string().chopped(1))) << width;
        EXPECT_TRUE(shortened.size().width() <= width || shortened.length() == 1) << width;
    }
    EXPECT_EQ(truncatedStringWithWidth(text, 0).string(), QString(QChar(0x2026)));
}

TEST(HexText, ConvertsBothWays)
{
    EXPECT_EQ(hexString(QByteArray("\x01\xab", 2)), QStringLiteral("01ab"));
    EXPECT_EQ(hexstringData(QStringLiteral("01AB")), QByteArray("\x01\xab", 2));
    EXPECT_EQ(hexstringData(QStringLiteral("01ab")), QByteArray("\x01\xab", 2));
    // An odd number of digits, no digits, a letter beyond f and a character outside ASCII all give
    // empty data. An empty result therefore does not tell bad input from empty input.
    for (const char *bad : {"01A", "", "0g", "é1"})
        EXPECT_TRUE(hexstringData(QString::fromUtf8(bad)).isEmpty()) << bad;
}

TEST(FileNames, LoseTheirExtensionAndALanguageBeforeIt)
{
    // A middle part goes only if it is a language: "de" and "pt_BR" do, "final" stays. The dot in
    // the folder name "a.b" must not be taken for an extension.
    const std::pair<const char *, const char *> cases[] = {
        {"Help.de.rtf", "Help"}, {"Help.pt_BR.rtf", "Help"}, {"Help.rtf", "Help"},
        {"Report.final.txt", "Report.final"}, {"Help", "Help"}, {"/a.b/Help.fr.html", "/a.b/Help"}};
    for (const auto &[name, expected] : cases)
        EXPECT_EQ(stringByDeletingLocaleAndPathExtension(QString::fromUtf8(name)), QString::fromUtf8(expected)) << name;
}

TEST(Collections, PickKeysAndFindSubstrings)
{
    const QVariantMap dictionary{{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}};
    // The key z is not in the dictionary and is left out of the result rather than added with a
    // null value.
    EXPECT_EQ(dictionaryWidthKeys(dictionary, {QStringLiteral("b"), QStringLiteral("z")}),
              (QVariantMap{{QStringLiteral("b"), 2}}));
    EXPECT_TRUE(hasAnySubstringOf(QStringLiteral("Frames/Wood"), {QStringLiteral("x"), QStringLiteral("Wood")}));
    EXPECT_FALSE(hasAnySubstringOf(QStringLiteral("Frames"), {}));
}

}  // namespace
