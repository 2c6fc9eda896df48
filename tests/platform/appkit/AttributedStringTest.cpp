#include "platform/appkit/AttributedString.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

using platform::appkit::AttributedString;
using platform::appkit::LineBreakMode;
using platform::appkit::TextAttributes;
using platform::appkit::TextShadow;

namespace {

TextAttributes font(int pixels, const QColor &colour = Qt::black)
{
    QFont dejaVu(QStringLiteral("DejaVu Sans"));
    dejaVu.setPixelSize(pixels);
    TextAttributes attributes;
    attributes.font = dejaVu;
    attributes.foregroundColor = colour;
    return attributes;
}

// The runs as text: one letter per character, naming its colour (r, g, b or k for black).
QString colourMap(const AttributedString &text)
{
    QString map;
    for (int i = 0; i < text.length(); ++i) {
        const QColor colour = text.attributesAt(i).foregroundColor.value_or(Qt::black);
        map += colour == Qt::red ? 'r' : colour == Qt::green ? 'g' : colour == Qt::blue ? 'b' : 'k';
    }
    return map;
}

TEST(AttributedString, EditsKeepRunsCoveringTheText)
{
    AttributedString text(QStringLiteral("abcdef"), font(12));
    text.setAttributes(font(12, Qt::red), 1, 3);
    EXPECT_EQ(colourMap(text), QStringLiteral("krrrkk"));
    EXPECT_EQ(text.runs().size(), 3u);
    text.setAttributes(font(12), 2, 1);
    EXPECT_EQ(colourMap(text), QStringLiteral("krkrkk"));
    text.replaceCharacters(1, 2, QStringLiteral("XYZ"));  // takes the first replaced character's look
    EXPECT_EQ(text.string(), QStringLiteral("aXYZdef"));
    EXPECT_EQ(colourMap(text), QStringLiteral("krrrrkk"));
    text.append(AttributedString(QStringLiteral("gh"), font(12, Qt::blue)));
    EXPECT_EQ(colourMap(text), QStringLiteral("krrrrkkbb"));
    EXPECT_EQ(colourMap(text.substring(3, 5)), QStringLiteral("rrkkb"));
    text.setAttributes(font(12), -5, 100);
    EXPECT_EQ(text.runs().size(), 1u);
    text.replaceCharacters(0, text.length(), QString());
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(text.attributesAt(0), font(12));
}

TEST(AttributedString, DrawsTheShadowUnderTheText)
{
    TextAttributes attributes = font(40, Qt::black);
    attributes.shadow = TextShadow{Qt::red, QSizeF(30, 0), 0};
    QImage image(200, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    AttributedString(QStringLiteral("I"), attributes).draw(painter, QRectF(10, 0, 190, 60));
    painter.end();
    // The stem of the I is black; the same stem 30 pixels to the right is red.
    int black = -1;
    for (int x = 0; x < 60 && black < 0; ++x)
        if (image.pixelColor(x, 30) == QColor(Qt::black))
            black = x;
    ASSERT_GE(black, 0);
    EXPECT_EQ(image.pixelColor(black + 30, 30), QColor(Qt::red));
}

TEST(AttributedString, ATruncatingLineEndsInAnEllipsisWithinTheBox)
{
    TextAttributes attributes = font(20);
    attributes.lineBreakMode = LineBreakMode::TruncatingTail;
    const AttributedString text(QStringLiteral("WWWWWWWWWWWWWWWWWWWW"), attributes);
    QImage image(300, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    text.draw(painter, QRectF(0, 0, 100, 40));
    painter.end();
    for (int y = 0; y < 40; ++y)
        for (int x = 101; x < 300; ++x)
            ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
    EXPECT_EQ(text.lines(100).size(), 1u);
}

}  // namespace
