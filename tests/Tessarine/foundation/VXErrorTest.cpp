#include "Tessarine/foundation/VXError.h"
#include "Tessarine/foundation/VXTryCatch.h"

#include <gtest/gtest.h>

#include <QString>

#include <stdexcept>

using namespace Tessarine;

TEST(VXError, CarriesItsKindAndMessage)
{
    const VXError error = VXError::cannotLoad("missing frame");
    EXPECT_EQ(error.kind(), VXError::Kind::cannotLoad);
    EXPECT_EQ(error.message(), "missing frame");
    EXPECT_STREQ(error.what(), "missing frame");
    EXPECT_EQ(VXError::generic("g").kind(), VXError::Kind::generic);
    EXPECT_EQ(VXError::cannotCreateTempURL("t").kind(), VXError::Kind::cannotCreateTempURL);
}

TEST(VXTryCatch, HandsExceptionsToTheCatchBlockOnce)
{
    int caught = 0;
    QString what;
    const auto catchBlock = [&](const std::exception& exception) {
        ++caught;
        what = QString::fromUtf8(exception.what());
    };
    VXTryCatch([] { throw std::runtime_error("platform"); }, catchBlock);
    EXPECT_EQ(caught, 1);
    EXPECT_EQ(what, "platform");

    VXTryCatch([] { throw VXError::generic("framework"); }, [&](const std::exception& exception) {
        ++caught;
        const auto* error = dynamic_cast<const VXError*>(&exception);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->message(), "framework");
    });
    EXPECT_EQ(caught, 2);

    VXTryCatch([] {}, catchBlock);
    EXPECT_EQ(caught, 2);
}

TEST(VXTryCatch, PassesOtherThrowsAndCatchBlockThrowsOn)
{
    int caught = 0;
    const auto catchBlock = [&](const std::exception&) { ++caught; };
    EXPECT_THROW(VXTryCatch([] { throw QStringLiteral("text"); }, catchBlock), QString);
    EXPECT_THROW(VXTryCatch([] { throw 42; }, catchBlock), int);
    EXPECT_EQ(caught, 0);
    EXPECT_THROW(VXTryCatch([] { throw std::runtime_error("first"); },
                     [](const std::exception&) { throw std::logic_error("second"); }),
        std::logic_error);
}
