#include "Tessarine/colour/VXGradient.h"
#include "Tessarine/colour/VXHSLColor.h"
#include "Tessarine/colour/VXHSVColor.h"
#include "Tessarine/colour/VXRGBColor.h"
#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace Tessarine;
using platform::foundation::ArchiveDecoder;
using platform::foundation::ArchiveEncoder;
using platform::foundation::ArchiveError;
using platform::foundation::PropertyList;

namespace {

// Writes the tree as a property list and reads it back, as a saved file would be.
QVariantMap throughPropertyList(const QVariantMap &values, PropertyList::Format format)
{
    const std::optional<QByteArray> data = PropertyList::write(values, format);
    EXPECT_TRUE(data);
    const std::optional<QVariant> back = data ? PropertyList::read(*data) : std::nullopt;
    EXPECT_TRUE(back);
    return back ? back->toMap() : QVariantMap();
}

QVariantMap fromJSON(const char *json)
{
    return QJsonDocument::fromJson(json).toVariant().toMap();
}

ArchiveError::Kind decodingErrorOf(const char *json)
{
    try {
        VXGradient::decode(ArchiveDecoder(fromJSON(json)));
    } catch (const ArchiveError &error) {
        return error.kind();
    }
    ADD_FAILURE() << "decoded: " << json;
    return ArchiveError::Kind::InvalidValue;
}

}  // namespace

TEST(RGBColorCoding, DecodesByCount)
{
    const struct {
        QList<double> numbers;
        VXRGBColor color;
    } cases[] = {
        {{}, {1, 1, 1, 1}},
        {{0.5}, {0.5, 0.5, 0.5, 0.5}},
        {{0.2, 0.7}, {0.2, 0.2, 0.2, 0.7}},
        {{1, 0, 0}, {1, 0, 0, 1}},
        {{0.1, 0.2, 0.3, 0.4}, {0.1, 0.2, 0.3, 0.4}},
        {{1, 0, 0, 0.5, 9}, {1, 0, 0, 0.5}},
    };
    for (const auto &c : cases) {
        const VXRGBColor color = VXRGBColor::decode(c.numbers);
        EXPECT_EQ(c.color.encode(), color.encode()) << c.numbers.size() << " numbers";
    }
}

TEST(RGBColorCoding, RoundTripsUnderAKey)
{
    const VXRGBColor color(0.1, 0.7, 1.5, 0);  // transparent: the components must survive anyway
    ArchiveEncoder encoder;
    encoder.encodeNumbers(QStringLiteral("fill"), color.encode());
    const ArchiveDecoder decoder(throughPropertyList(encoder.values(), PropertyList::Format::Xml));
    const QList<double> numbers = decoder.decodeNumbers(QStringLiteral("fill"));
    EXPECT_EQ((QList<double>{0.1, 0.7, 1.5, 0}), numbers);
    EXPECT_EQ(color.encode(), VXRGBColor::decode(numbers).encode());

    const ArchiveDecoder bad(QVariantMap{{QStringLiteral("fill"), QVariantList{1.0, QStringLiteral("red")}}});
    EXPECT_THROW(bad.decodeNumbers(QStringLiteral("fill")), ArchiveError);
}

TEST(HSLAndHSVCoding, KeyedObjectsRoundTrip)
{
    ArchiveEncoder hslEncoder;
    VXHSLColor{0.25, 0.5, 0.75, 1}.encode(hslEncoder);
    EXPECT_EQ(fromJSON(R"({"h": 0.25, "s": 0.5, "l": 0.75, "a": 1})"), hslEncoder.values());
    const VXHSLColor hsl = VXHSLColor::decode(ArchiveDecoder(throughPropertyList(hslEncoder.values(), PropertyList::Format::Binary)));
    EXPECT_EQ((QList<double>{0.25, 0.5, 0.75, 1}), (QList<double>{hsl.h, hsl.s, hsl.l, hsl.a}));

    ArchiveEncoder hsvEncoder;
    VXHSVColor{0.125, 1, 0.5, 0}.encode(hsvEncoder);
    EXPECT_EQ(fromJSON(R"({"h": 0.125, "s": 1, "v": 0.5, "a": 0})"), hsvEncoder.values());
    const VXHSVColor hsv = VXHSVColor::decode(ArchiveDecoder(hsvEncoder.values()));
    EXPECT_EQ((QList<double>{0.125, 1, 0.5, 0}), (QList<double>{hsv.h, hsv.s, hsv.v, hsv.a}));
}

TEST(HSLAndHSVCoding, EveryKeyIsRequired)
{
    const char *const hslForms[] = {R"({"h": 0, "s": 1, "l": 0.5})", R"({"h": 0, "s": 1, "v": 0.5, "a": 1})",
                                    R"({"s": 1, "l": 0.5, "a": 1})"};
    for (const char *json : hslForms)
        EXPECT_THROW(VXHSLColor::decode(ArchiveDecoder(fromJSON(json))), ArchiveError) << json;
    const char *const hsvForms[] = {R"({"h": 0, "s": 1, "l": 0.5, "a": 1})", R"({"h": 0, "s": "1", "v": 0.5, "a": 1})"};
    for (const char *json : hsvForms)
        EXPECT_THROW(VXHSVColor::decode(ArchiveDecoder(fromJSON(json))), ArchiveError) << json;
    try {
        VXHSLColor::decode(ArchiveDecoder(fromJSON(R"({"h": 0, "s": 1, "l": 0.5})")));
    } catch (const ArchiveError &error) {
        EXPECT_EQ(ArchiveError::Kind::MissingKey, error.kind());
    }
}

TEST(GradientCoding, DecodesTheMinimalForm)
{
    const QVariantMap coded = fromJSON(R"({"colors": [[1, 0, 0, 1], [0, 0, 1, 1]],
                                           "type": {"type": 2, "start": [0, 0], "end": [1, 0]}})");
    const VXGradient gradient = VXGradient::decode(ArchiveDecoder(coded));
    ASSERT_EQ(2, gradient.colors.size());
    EXPECT_EQ(VXRGBColor(1, 0, 0, 1), gradient.colors[0]);
    EXPECT_EQ(VXRGBColor(0, 0, 1, 1), gradient.colors[1]);
    EXPECT_FALSE(gradient.locations);
    EXPECT_FALSE(gradient.transform);
    EXPECT_EQ(VXGradientType::linear(QPointF(0, 0), QPointF(1, 0)), gradient.type);
    EXPECT_FALSE(gradient.id().isNull());

    ArchiveEncoder encoder;
    gradient.encode(encoder);
    EXPECT_EQ(coded, QJsonDocument::fromVariant(encoder.values()).toVariant().toMap());
    EXPECT_EQ((QStringList{QStringLiteral("colors"), QStringLiteral("type")}), encoder.values().keys());

    const VXGradient copy = VXGradient::decode(ArchiveDecoder(encoder.values()));
    EXPECT_NE(gradient.id(), copy.id());
    EXPECT_TRUE(gradient == copy);
}

TEST(GradientCoding, FullGradientRoundTrips)
{
    const VXGradient gradient({VXRGBColor(1, 0.5, 0, 1), VXRGBColor(0.25, 0.25, 0.25, 0.5), VXRGBColor(0, 0, 1, 0)},
                              VXGradientType::radial(QPointF(0.5, -2), 0.75), QList<double>{0, 0.3, 1},
                              QTransform(1, 0.5, -0.5, 2, 10, -20));
    for (PropertyList::Format format : {PropertyList::Format::Xml, PropertyList::Format::Binary}) {
        ArchiveEncoder encoder;
        gradient.encode(encoder);
        const QVariantMap stored = throughPropertyList(encoder.values(), format);
        EXPECT_EQ((QVariantList{1.0, 0.5, -0.5, 2.0, 10.0, -20.0}), stored.value(QStringLiteral("transform")).toList());
        EXPECT_EQ(fromJSON(R"({"type": 1, "center": [0.5, -2], "radius": 0.75})"),
                  QJsonDocument::fromVariant(stored.value(QStringLiteral("type"))).toVariant().toMap());
        const VXGradient back = VXGradient::decode(ArchiveDecoder(stored));
        EXPECT_TRUE(gradient == back);
        ASSERT_TRUE(back.transform);
        EXPECT_EQ(-20, back.transform->dy());
        // The transparent colour keeps its components, not only its equality.
        EXPECT_EQ((QList<double>{0, 0, 1, 0}), back.colors[2].encode());
    }
}

TEST(GradientCoding, RefusesBadForms)
{
    const struct {
        const char *json;
        ArchiveError::Kind kind;
    } cases[] = {
        {R"({"type": {"type": 2, "start": [0, 0], "end": [1, 0]}})", ArchiveError::Kind::MissingKey},
        {R"({"colors": [[1, 0, 0, 1]]})", ArchiveError::Kind::MissingKey},
        {R"({"colors": [], "type": {"type": 3, "start": [0, 0], "end": [1, 0]}})", ArchiveError::Kind::InvalidValue},
        {R"({"colors": [], "type": {"type": 1, "center": [0, 0]}})", ArchiveError::Kind::MissingKey},
        // The keys of the other kind do not stand in.
        {R"({"colors": [], "type": {"type": 2, "center": [0, 0], "radius": 1}})", ArchiveError::Kind::MissingKey},
        {R"({"colors": [], "type": {"type": 2, "start": [0, 0, 0], "end": [1, 0]}})", ArchiveError::Kind::TypeMismatch},
        {R"({"colors": [], "type": {"type": 2, "start": [0], "end": [1, 0]}})", ArchiveError::Kind::TypeMismatch},
        {R"({"colors": [[1, 0, 0, 1], "red"], "type": {"type": 1, "center": [0, 0], "radius": 1}})",
         ArchiveError::Kind::TypeMismatch},
        {R"({"colors": [[1, "0", 0, 1]], "type": {"type": 1, "center": [0, 0], "radius": 1}})",
         ArchiveError::Kind::TypeMismatch},
        {R"({"colors": [], "type": {"type": 1, "center": [0, 0], "radius": 1}, "transform": [1, 0, 0, 1]})",
         ArchiveError::Kind::TypeMismatch},
        {R"({"colors": [], "type": {"type": 1, "center": [0, 0], "radius": 1}, "locations": "none"})",
         ArchiveError::Kind::TypeMismatch},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.kind, decodingErrorOf(c.json)) << c.json;
}

TEST(GradientCoding, ErrorsNameTheElement)
{
    try {
        VXGradient::decode(ArchiveDecoder(fromJSON(R"({"colors": [[1, 0, 0, 1], [0, "x"]], "type": {}})")));
        ADD_FAILURE();
    } catch (const ArchiveError &error) {
        // The second element of the second colour.
        EXPECT_EQ(QStringLiteral("colors[1][1]"), error.path());
    }
}
