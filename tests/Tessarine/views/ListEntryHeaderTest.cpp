#include "Tessarine/views/QVXMacStyleKit.h"
#include "Tessarine/views/VXListEntryHeader.h"

#include <QPainter>

#include <gtest/gtest.h>

using platform::foundation::Color;
using Tessarine::QVXMacStyleKit;

namespace {

QImage barImage(const QRectF &frame, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QVXMacStyleKit::drawListEntryHeader(painter, frame);
    return image;
}

int greyAt(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y));
}

}  // namespace

TEST(ListEntryHeaderTest, TheBarHasItsGradientAndItsThreeLines)
{
    const QImage bar = barImage(QRectF(0, 0, 100, 30), QSize(100, 30));
    // Top hairline 0.602, the light line under it 0.977, bottom hairline 0.626 (of 255).
    EXPECT_NEAR(greyAt(bar, 50, 0), qRound(0.602 * 255), 2);
    EXPECT_NEAR(greyAt(bar, 50, 1), qRound(0.977 * 255), 2);
    EXPECT_NEAR(greyAt(bar, 50, 29), qRound(0.626 * 255), 2);
    // The gradient darkens downward, from 0.9 toward 0.803.
    EXPECT_GT(greyAt(bar, 50, 5), greyAt(bar, 50, 25));
    EXPECT_NEAR(greyAt(bar, 50, 15), qRound((0.9 + 0.803) / 2 * 255), 3);
}

TEST(ListEntryHeaderTest, AFractionalWidthClipsTheGradientToTheNearestWholeWidth)
{
    // 40.4 rounds to 40: column 40 gets no gradient; 40.6 rounds to 41 and it does.
    const QImage narrow = barImage(QRectF(0, 0, 40.4, 20), QSize(50, 20));
    const QImage wide = barImage(QRectF(0, 0, 40.6, 20), QSize(50, 20));
    EXPECT_EQ(qAlpha(narrow.pixel(40, 10)), 0);
    EXPECT_EQ(qAlpha(wide.pixel(40, 10)), 255);
}

TEST(ListEntryHeaderTest, TheOverlayGivesItsHueAndKeepsTheBarsLightness)
{
    const QImage plain = barImage(QRectF(0, 0, 60, 20), QSize(60, 20));
    const auto lightness = [](const QColor &c) { return 0.3 * c.red() + 0.59 * c.green() + 0.11 * c.blue(); };

    // The view: with a colour it draws tinted, and plain again once the colour is cleared.
    Tessarine::VXListEntryHeader header;
    header.resize(60, 20);
    header.setOverLayColor(Color::calibratedRGB(1, 0, 0, 1));
    const QImage red = header.grab().toImage();
    const QColor tinted = red.pixelColor(30, 10);
    EXPECT_GT(tinted.red(), tinted.green() + 20);
    EXPECT_NEAR(tinted.green(), tinted.blue(), 1);
    EXPECT_NEAR(lightness(tinted), lightness(plain.pixelColor(30, 10)), 1.5);

    // A half-transparent colour tints half as far.
    header.setOverLayColor(Color::calibratedRGB(1, 0, 0, 0.5));
    const QColor half = header.grab().toImage().pixelColor(30, 10);
    const int plainRed = plain.pixelColor(30, 10).red();
    EXPECT_NEAR(half.red() - plainRed, (tinted.red() - plainRed) / 2.0, 2);

    header.setOverLayColor(Color());
    const QImage grey = header.grab().toImage();
    EXPECT_EQ(grey.pixelColor(30, 10).blue(), grey.pixelColor(30, 10).red());
}
