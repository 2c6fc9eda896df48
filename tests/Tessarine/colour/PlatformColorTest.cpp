#include "Tessarine/colour/NSColor+Additions.h"
#include "Tessarine/colour/NSColor+Name.h"
#include "Tessarine/colour/NSColorDataTransformer.h"
#include "Tessarine/colour/NSColorWrapper.h"
#include "platform/foundation/LogCapture.h"

#include <QColor>

#include <gtest/gtest.h>

#include <QColorSpace>
#include <QImage>

using namespace Tessarine;
using namespace Tessarine::NSColorExtension;
using platform::foundation::Color;
using platform::foundation::LogCapture;

namespace {

void expectNear(const Color &color, double r, double g, double b, double a, double tolerance, const char *context)
{
    SCOPED_TRACE(context);
    EXPECT_NEAR(r, color.red(), tolerance);
    EXPECT_NEAR(g, color.green(), tolerance);
    EXPECT_NEAR(b, color.blue(), tolerance);
    EXPECT_NEAR(a, color.alpha(), tolerance);
}

// Exactly representable components, so that names compare exactly.
QString nameOf(double r, double g, double b, double a)
{
    return name(calibratedColor(r, g, b, a));
}

}  // namespace

TEST(PlatformColor, CalibratedColorKeepsExtendedComponents)
{
    const Color color = calibratedColor(1.5, -0.25, 1.0 / 3, 0.3);
    EXPECT_EQ(Color::calibratedRGB(1.5, -0.25, 1.0 / 3, 0.3), color);
    expectNear(calibratedColor(0.5, 0.5, 0.5, 3), 0.5, 0.5, 0.5, 1, 0, "alpha held to 1");
    expectNear(calibratedColor(0.5, 0.5, 0.5, -1), 0.5, 0.5, 0.5, 0, 0, "alpha held to 0");
}

TEST(PlatformColor, RoundTripThroughColourSpaces)
{
    const Color color = calibratedColor(0.8, 0.4, 0.2, 0.5);
    LogCapture capture;
    EXPECT_EQ(color, roundTrip(color, QColorSpace(QColorSpace::SRgb)));
    EXPECT_EQ(color, roundTrip(Color::deviceRGB(0.8, 0.4, 0.2, 0.5), QColorSpace(QColorSpace::SRgb)));
    EXPECT_EQ(calibratedColor(0.5, 0.5, 0.5, 1), roundTrip(Color::calibratedWhite(0.5, 1), QColorSpace(QColorSpace::SRgb)));
    expectNear(roundTrip(color, QColorSpace(QColorSpace::DisplayP3)), 0.8, 0.4, 0.2, 0.5, 2e-3, "wide space");
    expectNear(roundTrip(calibratedColor(1.25, -0.1, 0.5, 1), QColorSpace(QColorSpace::SRgbLinear)), 1.25, -0.1, 0.5,
               1, 2e-3, "outside 0 to 1");
    EXPECT_TRUE(capture.lines().isEmpty());
}

TEST(PlatformColor, RoundTripFailureLogsAndKeepsTheColour)
{
    LogCapture capture;
    const Color color = calibratedColor(0.8, 0.4, 0.2, 0.5);
    EXPECT_EQ(color, roundTrip(color, QColorSpace()));
    EXPECT_FALSE(roundTrip(Color(), QColorSpace(QColorSpace::SRgb)).isValid());
    EXPECT_EQ(checkerboardPattern(), roundTrip(checkerboardPattern(), QColorSpace(QColorSpace::SRgb)));
    ASSERT_EQ(3, capture.lines().size());
    EXPECT_EQ(QStringLiteral("Warning: Color (ColorSpace: sRGB could not be converted to ColorSpace:  or back!"),
              capture.lines()[0]);
    EXPECT_TRUE(capture.lines()[1].startsWith(QStringLiteral("Warning: Color (ColorSpace: ")));
    EXPECT_TRUE(capture.lines()[1].endsWith(QStringLiteral(" could not be converted to ColorSpace: sRGB or back!")));
    EXPECT_EQ(QStringLiteral("Warning: Color (ColorSpace: pattern could not be converted to ColorSpace: sRGB or back!"),
              capture.lines()[2]);
}

TEST(PlatformColor, CheckerboardQuarters)
{
    ASSERT_TRUE(checkerboardPattern().isPattern());
    const QImage image = checkerboardPattern().patternImage().value<QImage>();
    ASSERT_EQ(QSize(10, 10), image.size());
    const QRgb light = qRgb(170, 170, 170);
    const QRgb dark = qRgb(85, 85, 85);
    // Points in the image's own coordinates, y upwards.
    const struct {
        int x, y;
        QRgb expected;
    } points[] = {{2, 2, light}, {7, 2, dark}, {7, 7, light}, {2, 7, dark}, {0, 0, light}, {9, 9, light}, {4, 5, dark}};
    for (const auto &point : points)
        EXPECT_EQ(point.expected, image.pixel(point.x, 9 - point.y)) << point.x << "," << point.y;
    EXPECT_EQ(&checkerboardPattern(), &checkerboardPattern());
}

TEST(PlatformColor, SharedColours)
{
    EXPECT_EQ(QStringLiteral("0.5 0.5 0.5 1.0"), name(fallbackPickerColor()));
    EXPECT_TRUE(defaultAccent().isValid());
    EXPECT_TRUE(defaultSeparator().isValid());
    EXPECT_EQ(&defaultAccent(), &defaultAccent());
}

TEST(PlatformColorCoding, EncodeWritesFourComponents)
{
    EXPECT_EQ((QList<double>{1, 0, 0, 1}), encode(calibratedColor(1, 0, 0, 1)));
    EXPECT_EQ((QList<double>{0.5, 0.5, 0.5, 0.25}), encode(calibratedColor(0.5, 0.5, 0.5, 0.25)));
    EXPECT_EQ((QList<double>{1, 0, 0, 1}), encode(Color::deviceRGB(1, 0, 0, 1)));
    EXPECT_EQ((QList<double>{1.0 / 3, 0.3, 1e-5, 1}), encode(calibratedColor(1.0 / 3, 0.3, 1e-5, 1)));
    EXPECT_EQ((QList<double>{0, 0.25, 1, 1}), NSColorWrapper(calibratedColor(0, 0.25, 1, 1)).encode());
}

TEST(PlatformColorCoding, ColoursWithoutRGBComponentsCannotBeEncoded)
{
    const Color pattern = Color::pattern(QVariant(QImage(2, 2, QImage::Format_RGB32)));
    for (const Color &color : {Color(), Color::calibratedWhite(0.5, 1), pattern}) {
        try {
            encode(color);
            ADD_FAILURE() << "no error for " << color.description().toStdString();
        } catch (const CodingError &error) {
            EXPECT_EQ(CodingError::Case::cannotGetComponents, error.errorCase());
        }
    }
}

TEST(PlatformColorCoding, WrapperDecodesByCount)
{
    const struct {
        QList<double> numbers;
        const char *name;
    } cases[] = {
        {{}, "0.0 0.0 0.0 1.0"},
        {{0.25}, "0.25 0.25 0.25 1.0"},
        {{0.25, 0.5}, "0.25 0.25 0.25 0.5"},
        {{1, 0, 0}, "1.0 0.0 0.0 1.0"},
        {{1, 0, 0, 0.5}, "1.0 0.0 0.0 0.5"},
        {{1, 0, 0, 0.5, 7}, "1.0 0.0 0.0 0.5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QString::fromLatin1(c.name), name(NSColorWrapper::decode(c.numbers).color)) << c.name;
}

TEST(PlatformColorCoding, DataTransformerRoundTrip)
{
    const NSColorDataTransformer transformer;
    EXPECT_EQ(QMetaType::fromType<Color>(), NSColorDataTransformer::transformedValueClass());
    EXPECT_TRUE(NSColorDataTransformer::allowsReverseTransformation());

    LogCapture capture;
    for (const Color &color : {calibratedColor(0.25, 0.5, 1.5, 0.75), calibratedColor(1.0 / 3, 0.3, 64.0 / 255, 0.1),
                               Color::deviceRGB(1, 0, 0, 1), Color::calibratedWhite(0.3, 1)}) {
        const QVariant data = transformer.reverseTransformedValue(QVariant::fromValue(color));
        ASSERT_EQ(QMetaType::QByteArray, data.typeId());
        const QVariant back = transformer.transformedValue(data);
        ASSERT_EQ(QMetaType::fromType<Color>(), back.metaType());
        EXPECT_EQ(name(color), name(back.value<Color>()));
        EXPECT_EQ(data, transformer.reverseTransformedValue(back)) << "archived again, the data is the same";
    }
    // A colour Qt hands over is archived too.
    const QVariant fromQt = transformer.transformedValue(transformer.reverseTransformedValue(QColor(Qt::red)));
    EXPECT_EQ(QStringLiteral("1.0 0.0 0.0 1.0"), name(fromQt.value<Color>()));
    EXPECT_TRUE(capture.lines().isEmpty());
}

TEST(PlatformColorCoding, DataTransformerRefusesWrongInput)
{
    const NSColorDataTransformer transformer;
    LogCapture capture;
    EXPECT_FALSE(transformer.transformedValue(QStringLiteral("red")).isValid());
    EXPECT_FALSE(transformer.transformedValue(QVariant()).isValid());
    EXPECT_FALSE(transformer.reverseTransformedValue(QByteArray("data")).isValid());
    EXPECT_FALSE(transformer.reverseTransformedValue(QVariant::fromValue(Color())).isValid());
    const QStringList lines = capture.lines();
    ASSERT_EQ(4, lines.size());
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Warning: NSColorDataTransformer did not Data to convert, instead got ")));
    EXPECT_TRUE(lines[0].contains(QStringLiteral("red")));
    EXPECT_EQ(QStringLiteral("Warning: NSColorDataTransformer did not Data to convert, instead got nil"), lines[1]);
    for (int i : {2, 3})
        EXPECT_TRUE(lines[i].startsWith(
            QStringLiteral("Warning: NSColorDataTransformer did not get NSColor to convert, instead got ")));
}

TEST(PlatformColorCoding, DataThatHoldsNoColourGivesLightGrey)
{
    const NSColorDataTransformer transformer;
    const QByteArray notAColour[] = {QByteArray("not a property list"), QByteArray(),
                                     transformer.reverseTransformedValue(QColor(Qt::red)).toByteArray().left(20)};
    for (const QByteArray &data : notAColour) {
        LogCapture capture;
        const QVariant color = transformer.transformedValue(data);
        EXPECT_EQ(nameOf(2.0 / 3, 2.0 / 3, 2.0 / 3, 1), name(color.value<Color>()));
        EXPECT_EQ(QStringList{QStringLiteral("Warning: Cannot decode color!")}, capture.lines());
    }
}
