/*
 * Checks how VXTextureCatalog reads texture settings out of file names, finds textures by full or
 * partial names and lists them for a menu. Most cases fill a catalogue of their own with made-up
 * paths, so no picture is needed; the last one uses the shared catalogue with the shipped
 * textures. Look-ups take the name by reference and rewrite it, so the cases pass a fresh optional
 * and inspect it afterwards.
 */
#include "library/frames/VXTextureCatalog.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The option text placed after the texture's name, and what the description must report for it.
struct OptionsCase {
    const char *options;
    unsigned sections;
    bool shouldScale;
    bool repeating;
    double scale;
    // Hue, saturation and brightness as fractions: 30-50-80 in the name becomes 30/360, 0.5 and
    // 0.8.
    QVXExtension::ColorTriple color;
};

// Section counts stop at 4, so 7 gives 4. A fourth number in the colour group is the scale and
// wins over the one after the dollar sign: with 2 and 5 given, 2 is used. The dollar scale is
// raised to at least 0.1, also when it is not a number, while the fourth number is kept even at
// 0.01.
const OptionsCase optionsCases[] = {
    {"", 1, false, false, 4.0, {0.0, 1.0, 1.0}},
    {"S", 1, true, false, 4.0, {0.0, 1.0, 1.0}},
    {"3", 3, false, false, 4.0, {0.0, 1.0, 1.0}},
    {"7", 4, false, false, 4.0, {0.0, 1.0, 1.0}},
    // A 0 is no section count and stays unparsed, so no flag is read either.
    {"S0", 1, false, false, 4.0, {0.0, 1.0, 1.0}},
    // The digit must follow the letter.
    {"2R", 1, false, true, 4.0, {0.0, 1.0, 1.0}},
    {"R2#30-50-80$3", 2, false, true, 3.0, {30.0 / 360.0, 0.5, 0.8}},
    {"#120", 1, false, false, 4.0, {1.0 / 3.0, 1.0, 1.0}},
    {"#0-0-100-2$5", 1, false, false, 2.0, {0.0, 0.0, 1.0}},
    {"$0.01", 1, false, false, 0.1, {0.0, 1.0, 1.0}},
    {"$many", 1, false, false, 0.1, {0.0, 1.0, 1.0}},
    {"#0-100-100-0.01", 1, false, false, 0.01, {0.0, 1.0, 1.0}},
    {"S4#26-64-37", 4, true, false, 4.0, {26.0 / 360.0, 0.64, 0.37}},
};

}  // namespace

TEST(VXTextureCatalog, FileNameOptionsDescribeTheTexture)
{
    for (const OptionsCase &row : optionsCases) {
        SCOPED_TRACE(row.options);
        // A new catalogue for each row, because every row adds a file under the same texture name.
        VXTextureCatalog catalog;
        const QString options = QString::fromUtf8(row.options);
        // Options may themselves start with a hash or contain a dot, as in Grain##120.jpg or a
        // scale of 0.01, so only the last dot begins the extension.
        catalog.addTextureWithFileName(QStringLiteral("/textures/QVX-T#004#Grain") +
                                       (options.isEmpty() ? QString() : QLatin1Char('#') + options) +
                                       QStringLiteral(".jpg"));
        std::optional<QString> name = QStringLiteral("QVX-T#004#Grain");
        const VXTextureDescription *texture = catalog.textureForName(name);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->sections(), row.sections);
        EXPECT_EQ(texture->shouldScale(), row.shouldScale);
        EXPECT_EQ(texture->repeating(), row.repeating);
        EXPECT_DOUBLE_EQ(texture->baseScale(), row.scale);
        for (int component = 0; component < 3; ++component)
            EXPECT_NEAR(texture->baseColor()[component], row.color[component], 1e-12) << component;
    }
}

TEST(VXTextureCatalog, LookUpsRewriteTheNameToTheResourceIdentifierName)
{
    VXTextureCatalog catalog;
    catalog.addTextureWithFileName(QStringLiteral("/t/QVX-T#004#Oak#S2.jpg"));
    catalog.addTextureWithFileName(QStringLiteral("/t/QVX-T#005#Birch@2x.jpg"));

    // The identifier, such as QVX-T#004, decides the match; the name, options and extension after
    // it are ignored. A bare name works as well, and the @2x suffix is no part of the name. A miss
    // clears the optional.
    struct {
        const char *asked;
        const char *found;  // nullptr: no texture
    } const cases[] = {
        {"QVX-T#004#Oak", "QVX-T#004#Oak"},
        {"QVX-T#004#Anything#R3$2.jpg", "QVX-T#004#Oak"},
        {"QVX-T#005#Other.png", "QVX-T#005#Birch"},
        {"Oak", "QVX-T#004#Oak"},
        {"Birch", "QVX-T#005#Birch"},
        {"Plain Color", nullptr},
        {"QVX-T#009#Nothing", nullptr},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.asked);
        std::optional<QString> name = QString::fromUtf8(row.asked);
        const VXTextureDescription *texture = catalog.textureForName(name);
        if (row.found) {
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(name, QString::fromUtf8(row.found));
        } else {
            EXPECT_EQ(texture, nullptr);
            EXPECT_FALSE(name.has_value());
        }
    }
    std::optional<QString> none;
    EXPECT_EQ(catalog.textureForName(none), nullptr);
    EXPECT_EQ(catalog.textureIDNames(), (QStringList{QStringLiteral("QVX-T#004#Oak"), QStringLiteral("QVX-T#005#Birch")}));
}

TEST(VXTextureCatalog, ASecondFileOfTheSameNameReplacesTheFirstAndIsListedTwice)
{
    VXTextureCatalog catalog;
    catalog.addTextureWithFileName(QStringLiteral("/t/QVX-T#004#Oak#2.jpg"));
    catalog.addTextureWithFileName(QStringLiteral("/t/QVX-T#004#Oak#3.jpg"));
    std::optional<QString> name = QStringLiteral("Oak");
    ASSERT_NE(catalog.textureForName(name), nullptr);
    // The look-up before this one has already rewritten the name to its full form, so this one
    // finds the texture by its identifier.
    EXPECT_EQ(catalog.textureForName(name)->sections(), 3u);
    // The list of names keeps an entry for each file added, although both lead to the one
    // remaining texture.
    EXPECT_EQ(catalog.textureIDNames().size(), 2);
}

TEST(VXTextureCatalog, AnEmptyCatalogueListsOnlyPlainColourAndTheHeadings)
{
    EXPECT_EQ(VXTextureCatalog::textureNamesFor(VXTextureCatalog()),
              (QStringList{QStringLiteral("Plain Color"), QStringLiteral("-"), QStringLiteral("Paper -"),
                           QStringLiteral("Wood -")}));
}

TEST(VXTextureCatalog, ShippedTexturesLoadAndSortUnderTheirHeadings)
{
    VXTextureCatalog &catalog = VXTextureCatalog::sharedTextureCatalog();
    ASSERT_GE(catalog.textureIDNames().size(), 6);
    for (const QString &key : catalog.textureIDNames()) {
        SCOPED_TRACE(key.toStdString());
        // A copy, because the look-up writes to its argument and the key belongs to the list being
        // walked.
        std::optional<QString> name = key;
        const VXTextureDescription *texture = catalog.textureForName(name);
        ASSERT_NE(texture, nullptr);
        EXPECT_FALSE(texture->image().isNull());
        // Every shipped picture carries its own colour, so a fresh texture draws untinted.
        EXPECT_GE(texture->baseColor()[1], 0.0);
        EXPECT_GT(texture->baseColor()[2], 0.01);
    }
    // Asks with a wrong name and an R option. The answer must carry the stored name and the
    // shipped file's own settings, not those in the question.
    std::optional<QString> knots = QStringLiteral("QVX-T#010#Any#R");
    const VXTextureDescription *wood = catalog.textureForName(knots);
    ASSERT_NE(wood, nullptr);
    EXPECT_EQ(knots, QStringLiteral("QVX-T#010#Wood-Light-Knots"));
    EXPECT_TRUE(wood->shouldScale());
    EXPECT_EQ(wood->sections(), 2u);

    const QStringList names = VXTextureCatalog::sharedTextureNames();
    EXPECT_EQ(names.mid(0, 2), (QStringList{QStringLiteral("Plain Color"), QStringLiteral("-")}));
    const qsizetype paper = names.indexOf(QStringLiteral("Paper -"));
    const qsizetype wood2 = names.indexOf(QStringLiteral("Wood -"));
    ASSERT_GE(paper, 0);
    EXPECT_EQ(names.indexOf(QStringLiteral("QVX-T#001#Paper-Cream")), paper + 1);
    // Within a heading the order follows the descriptive name, not the number: Wood-Dark with 011
    // comes before Wood-Light-Knots with 010.
    EXPECT_EQ(names.indexOf(QStringLiteral("QVX-T#011#Wood-Dark")), wood2 + 1);
    EXPECT_EQ(names.indexOf(QStringLiteral("QVX-T#010#Wood-Light-Knots")), wood2 + 2);
}
