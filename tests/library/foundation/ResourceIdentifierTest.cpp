/*
 * Checks how resource file names are split into type, index, name and options, and how identifiers
 * are built back from those pieces. A full name has the form type#index#name#options, and the
 * folder, extension and one device or scale suffix are dropped while parsing. The tests cover
 * parsing, the short forms derived from a file name, building, a round trip between both
 * directions, and the folder that belongs to a type tag.
 */
#include "library/resources/ResourceIdentifier.h"

#include <gtest/gtest.h>

#include <optional>

using namespace QVXExtension;

namespace {

// Stands for a missing index. Zero cannot do so, because it is a valid index that prints as #000.
constexpr quint64 none = VXResourceInfo::notFound;

// Type and options are optional so that a missing piece differs from an empty one: "Name#" has
// empty options, while "Name" has none.
struct ParseCase {
    const char *fileName;
    std::optional<QString> type;
    quint64 index;
    QString name;
    std::optional<QString> options;
};

}  // namespace

TEST(ResourceIdentifier, ParsesEveryFormOfFileName)
{
    // A type needs five characters before the first #, so "QVXB" is read as a name. An index needs
    // three, so "12" becomes the name and the rest the options. Within the three, leading digits
    // count: "1x3" gives 1 and "abc" gives 0. At most one suffix is removed, so "Sunset-iPhone@2x"
    // keeps "-iPhone".
    const ParseCase cases[] = {
        {"Backgrounds/QVX-B#005#Sunset-iPad.jpg", QStringLiteral("QVX-B"), 5, QStringLiteral("Sunset"), std::nullopt},
        {"QVX-X#012#Base#opt1#opt2.png", QStringLiteral("QVX-X"), 12, QStringLiteral("Base"), QStringLiteral("opt1#opt2")},
        {"Sunset.png", std::nullopt, none, QStringLiteral("Sunset"), std::nullopt},
        {"ABCDE#12#Name", QStringLiteral("ABCDE"), none, QStringLiteral("12"), QStringLiteral("Name")},
        {"ABCDE#1x3#Name", QStringLiteral("ABCDE"), 1, QStringLiteral("Name"), std::nullopt},
        {"QVXB#005#Name", std::nullopt, none, QStringLiteral("QVXB"), QStringLiteral("005#Name")},
        {"Sun@2x-iPad", std::nullopt, none, QStringLiteral("Sun@2x"), std::nullopt},
        {"Photo-iPhone-iPhone.png", std::nullopt, none, QStringLiteral("Photo-iPhone-iPhone"), std::nullopt},
        // Only the last dot starts the extension; names keep their own dots and blanks.
        {"/a/b.c/QVX-O#141#Tech - Logo Watermark.tiff", QStringLiteral("QVX-O"), 141,
         QStringLiteral("Tech - Logo Watermark"), std::nullopt},
        {"QVX-B#007#Mr. Smith.png", QStringLiteral("QVX-B"), 7, QStringLiteral("Mr. Smith"), std::nullopt},
        {"QVX-B#abc#Name", QStringLiteral("QVX-B"), 0, QStringLiteral("Name"), std::nullopt},
        {"QVX-B#005#", QStringLiteral("QVX-B"), 5, QString(), std::nullopt},
        {"QVX-B#005#Name#", QStringLiteral("QVX-B"), 5, QStringLiteral("Name"), QString()},
        // Suffixes shorter than themselves never match; "@2x" alone is a whole name.
        {"x@2", std::nullopt, none, QStringLiteral("x@2"), std::nullopt},
        {"@2x.png", std::nullopt, none, QString(), std::nullopt},
        {"QVX-B#005#Sunset@2x.png", QStringLiteral("QVX-B"), 5, QStringLiteral("Sunset"), std::nullopt},
        {"QVX-B#005#Sunset-iPhone@2x.png", QStringLiteral("QVX-B"), 5, QStringLiteral("Sunset-iPhone"), std::nullopt},
        {"", std::nullopt, none, QString(), std::nullopt},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.fileName);
        const VXResourceInfo info = resourceInfo(QString::fromUtf8(c.fileName));
        EXPECT_EQ(info.type, c.type);
        EXPECT_EQ(info.index, c.index);
        EXPECT_EQ(info.name, c.name);
        EXPECT_EQ(info.options, c.options);
    }
}

TEST(ResourceIdentifier, DerivedFormsDropOptionsAndMissingPieces)
{
    const QString full = QStringLiteral("Backgrounds/QVX-B#005#Sunset-iPad.jpg");
    EXPECT_EQ(resourceID(full), QStringLiteral("QVX-B#005"));
    EXPECT_EQ(fileprefix(full), QStringLiteral("QVX-B#005"));
    EXPECT_EQ(resourceIDName(full), QStringLiteral("QVX-B#005#Sunset"));

    // Without a type and an index there is no identifier, so the short form is empty, while the
    // longer one falls back to the bare name.
    EXPECT_EQ(resourceID(QStringLiteral("Sunset.png")), QString());
    EXPECT_EQ(resourceIDName(QStringLiteral("Sunset.png")), QStringLiteral("Sunset"));
    EXPECT_EQ(resourceIDName(QStringLiteral("QVX-X#012#Base#opt1#opt2.png")), QStringLiteral("QVX-X#012#Base"));
}

TEST(ResourceIdentifier, BuildsIdentifiersFromTypeAndIndex)
{
    EXPECT_EQ(resourceIDForType(QStringLiteral("QVX-B"), 5), QStringLiteral("QVX-B#005"));
    // Three digits are a minimum for padding, not a limit, so 1234 is written in full.
    EXPECT_EQ(resourceIDForType(QStringLiteral("QVX-B"), 1234), QStringLiteral("QVX-B#1234"));
    // A missing index also drops its # sign, leaving the type alone.
    EXPECT_EQ(resourceIDForType(QStringLiteral("QVX-B"), none), QStringLiteral("QVX-B"));
    EXPECT_EQ(resourceIDForType(std::nullopt, 7), QStringLiteral("#007"));
    EXPECT_EQ(resourceIDForType(std::nullopt, none), QString());
    EXPECT_EQ(resourceIDForType(QStringLiteral("QRX-I"), 0), QStringLiteral("QRX-I#000"));

    // The options "R" are set on purpose: none of the built names may contain them.
    VXResourceInfo info{QStringLiteral("QVX-O"), 141, QStringLiteral("Tech - Logo Watermark"), QStringLiteral("R")};
    EXPECT_EQ(resourceIDNameFor(info), QStringLiteral("QVX-O#141#Tech - Logo Watermark"));
    // Removing the type keeps the leading #, which still marks the index; once the index goes too,
    // only the name is left.
    info.type.reset();
    EXPECT_EQ(resourceIDNameFor(info), QStringLiteral("#141#Tech - Logo Watermark"));
    info.index = none;
    EXPECT_EQ(resourceIDNameFor(info), QStringLiteral("Tech - Logo Watermark"));
}

TEST(ResourceIdentifier, BuiltNamesParseBackToTheSameRecord)
{
    // Building drops the options, so only records without them can come back equal. The indexes
    // stay within the three digits that the parser reads.
    const VXResourceInfo records[] = {
        {QStringLiteral("QVX-B"), 5, QStringLiteral("Sunset"), std::nullopt},
        {QStringLiteral("QRX-I"), 999, QStringLiteral("UserImage"), std::nullopt},
        {std::nullopt, none, QStringLiteral("Plain"), std::nullopt},
    };
    for (const VXResourceInfo &record : records) {
        // The added extension must be stripped again by the parser, or the names would differ.
        const QString fileName = resourceIDNameFor(record) + QStringLiteral(".png");
        EXPECT_EQ(resourceInfo(fileName), record) << fileName.toStdString();
    }
}

TEST(ResourceIdentifier, TypeTagsNameTheirFolders)
{
    EXPECT_EQ(resourcePath(QStringLiteral("QVX-B")), QStringLiteral("Backgrounds"));
    EXPECT_EQ(resourcePath(QStringLiteral("FRM-M")), QStringLiteral("Masks"));
    EXPECT_EQ(resourcePath(QStringLiteral("FRM-S")), QStringLiteral("Shades"));
    // A tag without a folder gives no value at all, which a caller can tell from an empty path.
    EXPECT_EQ(resourcePath(QStringLiteral("QRX-I")), std::nullopt);
}
