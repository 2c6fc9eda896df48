#include "Tessarine/views/VXAccessoryText.h"
#include "Tessarine/views/ViewExtension.h"

#include <gtest/gtest.h>

using Tessarine::VXAccessoryText;

TEST(AccessoryText, PlacesTheMessageCentredWithItsLowerEdgeOnAWholePoint)
{
    const QSizeF padding(20, 8);
    const struct {
        QSizeF measured;
        QRectF expected;
    } cases[] = {
        {{100, 20}, {50, 20, 100, 20}},
        {{101, 21}, {49.5, 19, 101, 21}},  // x stays fractional; 8 + 11.5 from the bottom rounds up to 20
    };
    for (const auto &entry : cases)
        EXPECT_EQ(VXAccessoryText::messageRectFor({0, 0, 200, 60}, padding, entry.measured), entry.expected);
}

TEST(AccessoryText, AsksForTheMessageSizePlusPadding)
{
    VXAccessoryText text;
    EXPECT_EQ(text.intrinsicContentSize(), QSizeF(0, 0));
    EXPECT_TRUE(text.message() == std::nullopt);
    text.resize(200, 60);
    const QImage empty = Tessarine::captureImage(&text).cgImage();
    EXPECT_EQ(empty.pixelColor(100, 30).alpha(), 0);

    text.setMessage(QStringLiteral("Drop photos here"));
    const platform::appkit::AttributedString message(QStringLiteral("Drop photos here"), text.attributes());
    const QSizeF oneLine = message.size();
    EXPECT_EQ(text.intrinsicContentSize(), QSizeF(oneLine.width() + 40, oneLine.height() + 16));
    EXPECT_LT(text.intrinsicContentSize().width(), 680);

    QString longMessage;
    for (int word = 0; word < 60; ++word)
        longMessage += QStringLiteral("placeholder ");
    text.setMessage(longMessage);
    const QSizeF wrapped = text.intrinsicContentSize();
    EXPECT_LE(wrapped.width(), 680);
    EXPECT_GT(wrapped.height(), 2 * oneLine.height() + 16);

    text.setFixedWidth(std::nullopt);
    EXPECT_GT(text.intrinsicContentSize().width(), 680);
    EXPECT_TRUE(text.setProperty("message", QStringLiteral("By name")));
    EXPECT_EQ(text.message(), QStringLiteral("By name"));
}

namespace {

int redPixels(const QImage &picture, int fromY, int toY)
{
    int red = 0;
    for (int y = fromY; y < toY; ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (const QColor c = picture.pixelColor(x, y); c.alpha() > 200 && c.red() > 200 && c.green() < 60)
                ++red;
    return red;
}

}  // namespace

TEST(AccessoryText, DrawsEveryLineOfBoldRedTextInItsOwnSize)
{
    VXAccessoryText text;
    QString twoLines;
    while (platform::appkit::AttributedString(twoLines, text.attributes()).size().width() < 700)
        twoLines += QStringLiteral("words ");
    twoLines += QStringLiteral("end");
    text.setMessage(twoLines);
    text.resize(text.intrinsicContentSize().toSize());
    const QImage picture = Tessarine::captureImage(&text).cgImage();
    EXPECT_GT(redPixels(picture, 0, picture.height() / 2), 20);
    EXPECT_GT(redPixels(picture, picture.height() / 2, picture.height()), 20);
    EXPECT_TRUE(text.attributes().font->bold());
}
