/*
 * Registers a filter from a static initialiser, then looks up that filter and three built-in ones
 * from a test run under main(), checking that the built-in ones still have their input names and a
 * default value.
 */
#include "platform/imaging/Filter.h"
#include "platform/imaging/FilterRegistry.h"

#include <gtest/gtest.h>

using namespace platform::imaging;

namespace {

// Registered while the program's statics are made, before main(): the registry then sets up the
// built-in filters, whose input names must be there already.
const bool registeredAtStart = [] {
    FilterRegistry::registerFilter(QStringLiteral("StartUpFilter"),
                                   [] { return Filter::make(QStringLiteral("CIColorInvert")); });
    // The value only gives the static something to hold, since the registration is the side effect
    // wanted.
    return true;
}();

}  // namespace

TEST(FilterRegistry, RegisteringDuringStaticStartUpLeavesTheBuiltinFiltersWhole)
{
    EXPECT_TRUE(registeredAtStart);
    EXPECT_TRUE(Filter::make(QStringLiteral("StartUpFilter")));
    const struct {
        const char *name;
        QStringList inputs;
    } cases[] = {
        {"CIGaussianBlur", {"inputImage", "inputRadius"}},
        {"CIAffineTransform", {"inputImage", "inputTransform"}},
        {"CISourceOverCompositing", {"inputImage", "inputBackgroundImage"}},
    };
    for (const auto &test : cases) {
        auto filter = Filter::make(QString::fromLatin1(test.name));
        ASSERT_TRUE(filter) << test.name;
        // The lists are compared whole, so the order of the names counts as well as their
        // presence.
        EXPECT_EQ(filter->inputKeys(), test.inputs) << test.name;
    }
    EXPECT_EQ(Filter::make(QStringLiteral("CIGaussianBlur"))->attributesForKey(QStringLiteral("inputRadius")).value(attribute::Default),
              QVariant(10.0));
}
