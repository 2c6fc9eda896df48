/*
 * Looks up value transformers by class name and checks what they return in both directions. One
 * table drives a single parameterised test, and a separate test covers file paths and URLs.
 * Registration has to come before a lookup, so both tests begin with it.
 */
#include "library/panels/InterfaceKitClasses.h"

#include "platform/appkit/ValueTransformer.h"

#include <gtest/gtest.h>

#include <QUrl>

namespace {

using platform::appkit::ValueTransformer;

// The same value goes into both directions; reverse is not the way back from forward. A missing
// value under VXNonNilInftyValueTransformer gives 1.0 forward but 0.0 in reverse.
struct TransformerCase {
    const char *name;
    QVariant value;
    QVariant forward;
    QVariant reverse;  // invalid: not asked (or one way only)
};

class ValueTransformers : public ::testing::TestWithParam<TransformerCase> {};

TEST_P(ValueTransformers, TransformBothWaysAsTheirBindingsExpect)
{
    registerInterfaceKitClasses();
    const TransformerCase &c = GetParam();
    const auto transformer = ValueTransformer::valueTransformerForName(QString::fromLatin1(c.name));
    ASSERT_TRUE(transformer) << "registered by class name";
    EXPECT_EQ(transformer->transformedValue(c.value), c.forward) << c.name;
    if (c.reverse.isValid()) {
        ASSERT_TRUE(transformer->allowsReverseTransformation());
        EXPECT_EQ(transformer->reverseTransformedValue(c.value), c.reverse) << c.name;
    }
}

// The first two fill in a missing number, with 0.0 and 1.0; a real 0 stays 0.0. The third gives a
// string in place of 0 and of -2.5, while its reverse keeps -2.5 as it is. The status one maps 0
// to 0 and both 7 and -1 to 1.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueTransformers,
    ::testing::Values(
        TransformerCase{"VXNonNilNumberValueTransformer", QVariant(), QVariant(0.0), QVariant(0.0)},
        TransformerCase{"VXNonNilNumberValueTransformer", QVariant(3), QVariant(3.0), QVariant(3.0)},
        TransformerCase{"VXNonNil1NumberValueTransformer", QVariant(), QVariant(1.0), QVariant(1.0)},
        TransformerCase{"VXNonNil1NumberValueTransformer", QVariant(0), QVariant(0.0), QVariant(0.0)},
        TransformerCase{"VXNonNilInftyValueTransformer", QVariant(), QVariant(1.0), QVariant(0.0)},
        TransformerCase{"VXNonNilInftyValueTransformer", QVariant(0), QVariant(QString()), QVariant(0.0)},
        TransformerCase{"VXNonNilInftyValueTransformer", QVariant(-2.5), QVariant(QString()), QVariant(-2.5)},
        TransformerCase{"VXNonNilInftyValueTransformer", QVariant(12), QVariant(12.0), QVariant(12.0)},
        TransformerCase{"VXNonNilInftyValueTransformer", QVariant(QString()), QVariant(QString()), QVariant(0.0)},
        TransformerCase{"VXNegateValueTransformer", QVariant(2.5), QVariant(-2.5), QVariant(-2.5)},
        TransformerCase{"VXStatusNotInProgressValueTransformer", QVariant(0), QVariant(0), QVariant()},
        TransformerCase{"VXStatusNotInProgressValueTransformer", QVariant(7), QVariant(1), QVariant()},
        TransformerCase{"VXStatusNotInProgressValueTransformer", QVariant(-1), QVariant(1), QVariant()}));

TEST(FileURLValueTransformer, APathBecomesAFileURLAndBackAndTheStatusIsOneWay)
{
    registerInterfaceKitClasses();
    const auto urls = ValueTransformer::valueTransformerForName(QStringLiteral("VXFileURLValueTransformer"));
    ASSERT_TRUE(urls);
    const QVariant url = urls->transformedValue(QStringLiteral("/tmp/a b.jpg"));
    EXPECT_EQ(url.toUrl(), QUrl(QStringLiteral("file:///tmp/a%20b.jpg")));
    // Here the forward result does go back in, and the space that became %20 has to return as a
    // space.
    EXPECT_EQ(urls->reverseTransformedValue(url), QVariant(QStringLiteral("/tmp/a b.jpg")));
    EXPECT_TRUE(urls->transformedValue(QVariant()).toUrl().isEmpty()) << "no path gives the empty URL";
    // The table cannot show that this one is one-way, since an invalid reverse only skips the
    // check there.
    EXPECT_FALSE(ValueTransformer::valueTransformerForName(QStringLiteral("VXStatusNotInProgressValueTransformer"))
                     ->allowsReverseTransformation());
}

}  // namespace
