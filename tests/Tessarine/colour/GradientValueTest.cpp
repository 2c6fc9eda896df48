#include "Tessarine/colour/VXGradient.h"
#include "platform/imaging/QColorBridge.h"

#include <gtest/gtest.h>

using namespace Tessarine;

namespace {

const VXRGBColor red(1, 0, 0, 1);
const VXRGBColor blue(0, 0, 1, 1);
const VXGradientType line = VXGradientType::linear(QPointF(0, 0), QPointF(1, 0));

}  // namespace

TEST(GradientValue, IdentityIsNewPerGradientAndSharedByCopies)
{
    const VXGradient first({red, blue}, line);
    const VXGradient second({red, blue}, line);
    const VXGradient copy = first;
    EXPECT_NE(first.id(), second.id());
    EXPECT_EQ(first.id(), copy.id());
    EXPECT_TRUE(first == second);
}

TEST(GradientValue, Equality)
{
    const VXGradient base({red, blue}, line);
    const struct {
        const char *name;
        VXGradient other;
        bool equal;
    } cases[] = {
        {"no locations and empty locations", VXGradient({red, blue}, line, QList<double>{}), true},
        {"no locations and [0, 1]", VXGradient({red, blue}, line, QList<double>{0, 1}), false},
        {"colours of another order", VXGradient({blue, red}, line), false},
        {"one colour more", VXGradient({red, blue, blue}, line), false},
        {"other end point", VXGradient({red, blue}, VXGradientType::linear(QPointF(0, 0), QPointF(1, 1e-12))), false},
        {"radial", VXGradient({red, blue}, VXGradientType::radial(QPointF(0, 0), 1)), false},
        {"identity transform against none", VXGradient({red, blue}, line, std::nullopt, QTransform()), false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.equal, base == c.other) << c.name;
        EXPECT_EQ(c.equal, c.other == base) << c.name;
    }

    const VXGradient transparentRed({VXRGBColor(1, 0, 0, 0), blue}, line);
    const VXGradient transparentBlue({VXRGBColor(0, 0, 1, 0), blue}, line);
    EXPECT_TRUE(transparentRed == transparentBlue);

    const VXGradient moved({red, blue}, line, QList<double>{0, 1}, QTransform::fromTranslate(1, 0));
    EXPECT_TRUE(moved == VXGradient({red, blue}, line, QList<double>{0, 1}, QTransform::fromTranslate(1, 0)));
    EXPECT_FALSE(moved == VXGradient({red, blue}, line, QList<double>{0, 1}, QTransform::fromTranslate(1 + 1e-12, 0)));
    EXPECT_FALSE(moved == VXGradient({red, blue}, line, QList<double>{0, 0.5}, QTransform::fromTranslate(1, 0)));
}

TEST(GradientValue, TypeEquality)
{
    const QPointF origin(0, 0);
    EXPECT_EQ(VXGradientType::radial(origin, 2), VXGradientType::radial(origin, 2));
    EXPECT_FALSE(VXGradientType::radial(origin, 2) == VXGradientType::radial(origin, 2.0000001));
    EXPECT_FALSE(VXGradientType::radial(QPointF(1, 1), 0) == VXGradientType::linear(QPointF(1, 1), QPointF(0, 0)));
    EXPECT_EQ(VXGradientType::CodeType::radial, VXGradientType::codeTypeFromRawValue(1));
    EXPECT_EQ(VXGradientType::CodeType::linear, VXGradientType::codeTypeFromRawValue(2));
    EXPECT_FALSE(VXGradientType::codeTypeFromRawValue(0));
    EXPECT_FALSE(VXGradientType::codeTypeFromRawValue(3));
}

TEST(GradientValue, PlatformStops)
{
    const VXRGBColor green(0, 1, 0, 0.5);
    EXPECT_FALSE(VXGradient({red, green, blue}, line, QList<double>{0, 1}).cgGradient());
    EXPECT_FALSE(VXGradient({}, line).cgGradient());

    const struct {
        const char *name;
        VXGradient gradient;
        QList<double> positions;
    } cases[] = {
        {"evenly spaced", VXGradient({red, green, blue}, line), {0, 0.5, 1}},
        {"four evenly", VXGradient({red, green, blue, red}, line), {0, 1.0 / 3, 2.0 / 3, 1}},
        {"at the locations", VXGradient({red, green, blue}, line, QList<double>{0.1, 0.2, 0.9}), {0.1, 0.2, 0.9}},
        {"one colour", VXGradient({green}, line), {0}},
    };
    for (const auto &c : cases) {
        const std::optional<QGradientStops> stops = c.gradient.cgGradient();
        ASSERT_TRUE(stops) << c.name;
        ASSERT_EQ(c.positions.size(), stops->size()) << c.name;
        for (qsizetype i = 0; i < stops->size(); ++i) {
            EXPECT_DOUBLE_EQ(c.positions[i], stops->at(i).first) << c.name;
            EXPECT_EQ(platform::imaging::toQColor(c.gradient.colors[i].cgColor()), stops->at(i).second) << c.name;
        }
    }
}
