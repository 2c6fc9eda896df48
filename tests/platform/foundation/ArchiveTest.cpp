#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"
#include "platform/foundation/ArchiveError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace platform::foundation;

namespace {

ArchiveEncoder sampleNode()
{
    ArchiveEncoder encoder(QVariantMap{{QStringLiteral("SimpleCoding"), true}});
    encoder.setType(QStringLiteral("group"));
    encoder.encodeBool(QStringLiteral("isFlattened"), true);
    encoder.encodeInteger(QStringLiteral("color"), -16776961);  // packed RRGGBBAA, negative as int32
    encoder.encodeDouble(QStringLiteral("opacity"), 0.25);
    encoder.encodeString(QStringLiteral("name"), QStringLiteral("Über ✓"));
    encoder.encodeData(QStringLiteral("png"), QByteArray("\x89PNG\0\x01", 6));
    encoder.encodeNumbers(QStringLiteral("transform"), {1, 0, 0, 1, 10.5, -3});
    encoder.encodeObject(QStringLiteral("style"), [](ArchiveEncoder &style) {
        EXPECT_TRUE(style.userInfo().value(QStringLiteral("SimpleCoding")).toBool());
        style.encodeObject(QStringLiteral("fillStyle"), [](ArchiveEncoder &fill) {
            fill.encodeString(QStringLiteral("color"), QStringLiteral("#ff0000"));
        });
    });
    QVariantList children;
    for (int i = 0; i < 3; ++i) {
        ArchiveEncoder child;
        child.encodeInteger(QStringLiteral("tag"), i);
        children.append(child.values());
    }
    encoder.encodeList(QStringLiteral("childNodes"), children);
    return encoder;
}

}  // namespace

TEST(Archive, EveryValueKindRoundTrips)
{
    const ArchiveEncoder encoder = sampleNode();
    const ArchiveDecoder decoder(encoder.values(), encoder.userInfo());

    EXPECT_EQ(decoder.type(), QStringLiteral("group"));
    EXPECT_TRUE(decoder.decodeBool(QStringLiteral("isFlattened")));
    EXPECT_EQ(decoder.decodeInteger(QStringLiteral("color")), -16776961);
    EXPECT_DOUBLE_EQ(decoder.decodeDouble(QStringLiteral("opacity")), 0.25);
    EXPECT_EQ(decoder.decodeString(QStringLiteral("name")), QStringLiteral("Über ✓"));
    EXPECT_EQ(decoder.decodeData(QStringLiteral("png")), QByteArray("\x89PNG\0\x01", 6));
    EXPECT_EQ(decoder.decodeNumbers(QStringLiteral("transform")), (QList<double>{1, 0, 0, 1, 10.5, -3}));

    const ArchiveDecoder fill = decoder.decodeObject(QStringLiteral("style")).decodeObject(QStringLiteral("fillStyle"));
    EXPECT_EQ(fill.decodeString(QStringLiteral("color")), QStringLiteral("#ff0000"));
    EXPECT_EQ(fill.path(), QStringLiteral("style.fillStyle"));
    EXPECT_TRUE(fill.userInfo().value(QStringLiteral("SimpleCoding")).toBool());

    const auto children = decoder.decodeObjectList(QStringLiteral("childNodes"));
    ASSERT_EQ(children.size(), 3u);
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ(children[i].decodeInteger(QStringLiteral("tag")), qint64(i));
}

TEST(Archive, MissingAndNullKeys)
{
    const QVariantMap values{{QStringLiteral("present"), 1}, {QStringLiteral("null"), QVariant()}};
    const ArchiveDecoder decoder(values);

    EXPECT_FALSE(decoder.contains(QStringLiteral("null")));
    EXPECT_FALSE(decoder.decodeIntegerIfPresent(QStringLiteral("absent")).has_value());
    EXPECT_FALSE(decoder.decodeStringIfPresent(QStringLiteral("null")).has_value());
    EXPECT_FALSE(decoder.decodeObjectIfPresent(QStringLiteral("absent")).has_value());
    EXPECT_EQ(decoder.decodeIntegerIfPresent(QStringLiteral("present")), 1);

    for (const QString &key : {QStringLiteral("absent"), QStringLiteral("null")}) {
        try {
            decoder.decodeInteger(key);
            ADD_FAILURE() << "no error for " << key.toStdString();
        } catch (const ArchiveError &error) {
            EXPECT_EQ(error.kind(), ArchiveError::Kind::MissingKey);
            EXPECT_EQ(error.path(), key);
        }
    }
    // A node without a "type" key reports it as missing, not as an empty type.
    EXPECT_THROW(decoder.type(), ArchiveError);
}

TEST(Archive, TypeMismatchesAreReportedWithTheirPath)
{
    const QVariantMap values{
        {QStringLiteral("text"), QStringLiteral("12")},
        {QStringLiteral("one"), 1},
        {QStringLiteral("half"), 0.5},
        {QStringLiteral("flag"), true},
        {QStringLiteral("list"), QVariantList{1.0, QStringLiteral("x")}},
        {QStringLiteral("objects"), QVariantList{QVariantMap{}, 3}},
        {QStringLiteral("huge"), 1e300},
        {QStringLiteral("unsignedHuge"), QVariant::fromValue(std::numeric_limits<quint64>::max())},
        {QStringLiteral("node"), QVariantMap{{QStringLiteral("inner"), QStringLiteral("x")}}},
    };
    const ArchiveDecoder decoder(values);
    struct Case {
        const char *name;
        std::function<void()> read;
        QString path;
    };
    const Case cases[] = {
        {"number from text", [&] { decoder.decodeInteger(QStringLiteral("text")); }, QStringLiteral("text")},
        {"bool from number", [&] { decoder.decodeBool(QStringLiteral("one")); }, QStringLiteral("one")},
        {"string from bool", [&] { decoder.decodeString(QStringLiteral("flag")); }, QStringLiteral("flag")},
        {"integer from fraction", [&] { decoder.decodeInteger(QStringLiteral("half")); }, QStringLiteral("half")},
        {"integer out of range", [&] { decoder.decodeInteger(QStringLiteral("huge")); }, QStringLiteral("huge")},
        {"unsigned beyond int64", [&] { decoder.decodeInteger(QStringLiteral("unsignedHuge")); }, QStringLiteral("unsignedHuge")},
        {"data from string", [&] { decoder.decodeData(QStringLiteral("text")); }, QStringLiteral("text")},
        {"object from list", [&] { decoder.decodeObject(QStringLiteral("list")); }, QStringLiteral("list")},
        {"list from object", [&] { decoder.decodeList(QStringLiteral("node")); }, QStringLiteral("node")},
        {"numbers with text", [&] { decoder.decodeNumbers(QStringLiteral("list")); }, QStringLiteral("list[1]")},
        {"object list with number", [&] { decoder.decodeObjectList(QStringLiteral("objects")); }, QStringLiteral("objects[1]")},
        {"nested", [&] { decoder.decodeObject(QStringLiteral("node")).decodeDouble(QStringLiteral("inner")); }, QStringLiteral("node.inner")},
        {"if-present still checks type", [&] { decoder.decodeDoubleIfPresent(QStringLiteral("text")); }, QStringLiteral("text")},
    };
    for (const Case &c : cases) {
        try {
            c.read();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ArchiveError &error) {
            EXPECT_EQ(error.kind(), ArchiveError::Kind::TypeMismatch) << c.name;
            EXPECT_EQ(error.path(), c.path) << c.name;
        }
    }
}

TEST(Archive, NumbersConvertOnlyWithoutLoss)
{
    const QVariantMap values{
        {QStringLiteral("int"), 7},
        {QStringLiteral("wholeDouble"), 3.0},
        {QStringLiteral("negativeWhole"), -2.0},
        {QStringLiteral("unsigned"), QVariant::fromValue(quint64(5))},
        {QStringLiteral("big"), QVariant::fromValue(std::numeric_limits<qint64>::min())},
    };
    const ArchiveDecoder decoder(values);
    EXPECT_DOUBLE_EQ(decoder.decodeDouble(QStringLiteral("int")), 7.0);
    EXPECT_EQ(decoder.decodeInteger(QStringLiteral("wholeDouble")), 3);
    EXPECT_EQ(decoder.decodeInteger(QStringLiteral("negativeWhole")), -2);
    EXPECT_EQ(decoder.decodeInteger(QStringLiteral("unsigned")), 5);
    EXPECT_EQ(decoder.decodeInteger(QStringLiteral("big")), std::numeric_limits<qint64>::min());
}

TEST(Archive, SpeculativeDecodingFallsBack)
{
    // A reader that accepts a colour as text or as a list of numbers.
    const auto readColour = [](const ArchiveDecoder &decoder) -> QString {
        try {
            return decoder.decodeString(QStringLiteral("color"));
        } catch (const ArchiveError &) {
            return QString::number(decoder.decodeNumbers(QStringLiteral("color")).size());
        }
    };
    EXPECT_EQ(readColour(ArchiveDecoder({{QStringLiteral("color"), QStringLiteral("red")}})), QStringLiteral("red"));
    EXPECT_EQ(readColour(ArchiveDecoder({{QStringLiteral("color"), QVariantList{1, 0, 0, 1}}})), QStringLiteral("4"));
    EXPECT_THROW(readColour(ArchiveDecoder({{QStringLiteral("color"), true}})), ArchiveError);
}

TEST(Archive, NonFiniteNumbersAreRefused)
{
    const double values[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    for (double value : values) {
        ArchiveEncoder encoder;
        EXPECT_THROW(encoder.encodeDouble(QStringLiteral("x"), value), ArchiveError);
        EXPECT_THROW(encoder.encodeNumbers(QStringLiteral("point"), {0.0, value}), ArchiveError);
        EXPECT_TRUE(encoder.values().isEmpty());
    }
}

TEST(Archive, FromValueNeedsADictionary)
{
    EXPECT_EQ(ArchiveDecoder::fromValue(QVariantMap{{QStringLiteral("a"), 1}}).decodeInteger(QStringLiteral("a")), 1);
    EXPECT_THROW(ArchiveDecoder::fromValue(QVariantList{}), ArchiveError);
    EXPECT_THROW(ArchiveDecoder::fromValue(QVariant()), ArchiveError);
}
