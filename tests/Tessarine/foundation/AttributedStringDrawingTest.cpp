#include "Tessarine/foundation/AttributedStringDrawing.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace Tessarine;

namespace {

// The smallest rectangle holding every pixel that is not white.
QRect inkBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

TEST(AttributedStringDrawing, CentredTextSitsInTheMiddleOfTheRectangle)
{
    QImage image(300, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TextAttributes attributes;
    QFont font = painter.font();
    font.setPixelSize(20);
    attributes.font = font;
    const QRectF area(20, 10, 260, 100);
    drawCenteredIn(painter, "Centred", attributes, area);
    painter.end();

    const QRect ink = inkBounds(image);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.center().x(), area.center().x(), 3);
    EXPECT_NEAR(ink.center().y(), area.center().y(), 6);
}

TEST(AttributedStringDrawing, LeavesThePainterAsItWas)
{
    QImage image(100, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::green);
    TextAttributes attributes;
    attributes.foregroundColor = platform::foundation::Color::deviceRGB(1, 0, 0, 1);
    draw(painter, "Text", attributes, QRectF(0, 0, 100, 40), Qt::AlignCenter);
    EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
    painter.end();
    EXPECT_FALSE(inkBounds(image).isEmpty());
}

}  // namespace
