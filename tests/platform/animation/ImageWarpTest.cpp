#include "platform/animation/ImageWarp.h"
#include "platform/animation/Transform3D.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>

using namespace platform::animation;

namespace {

// A picture with detail in both directions: a gradient and a grid of lines.
QImage testPicture()
{
    QImage image(160, 120, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 160, 120);
    gradient.setColorAt(0, Qt::red);
    gradient.setColorAt(1, Qt::blue);
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QPen(Qt::white, 3));
    for (int x = 20; x < 160; x += 40)
        painter.drawLine(x, 0, x, 120);
    return image;
}

QImage blankTarget()
{
    QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    return image;
}

int channelDifference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                     std::abs(qAlpha(a) - qAlpha(b))});
}

}  // namespace

// The fast path must show what QPainter shows: away from the outline (where each softens the
// edge its own way) no channel differs by more than a few steps.
TEST(ImageWarp, AgreesWithQPainterInsideThePicture)
{
    Transform3D perspective;
    perspective.m34 = -1.0 / 400;
    const QTransform transforms[] = {
        QTransform::fromTranslate(70, 90),
        QTransform().translate(150, 150).rotate(25).scale(1.3, 0.8).translate(-80, -60),
        (Transform3D::translation(-80, -60).concatenated(Transform3D::rotation(0.7, 0, 1, 0))
             .concatenated(Transform3D::rotation(0.3, 1, 0, 0)).concatenated(perspective)
             .concatenated(Transform3D::translation(150, 150))).planeTransform(),
    };
    const QImage picture = testPicture();
    for (const QTransform &transform : transforms) {
        SCOPED_TRACE(testing::Message() << "transform type " << transform.type());
        QImage fast = blankTarget(), reference = blankTarget();
        ASSERT_TRUE(imageWarp::drawImage(fast, picture, picture.rect(), transform, 1, fast.rect()));
        QPainter painter(&reference);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(transform);
        painter.drawImage(0, 0, picture);
        painter.end();
        // The picture's outline pulled in by three pixels on screen.
        QPolygonF inner = transform.map(QPolygonF(QRectF(picture.rect())));
        const QPointF centre = inner.boundingRect().center();
        int compared = 0, worst = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x) {
                const QPointF p(x + 0.5, y + 0.5);
                QPointF towardsCentre = centre - p;
                towardsCentre *= 3 / std::hypot(towardsCentre.x(), towardsCentre.y());
                if (!inner.containsPoint(p - towardsCentre, Qt::OddEvenFill) || !inner.containsPoint(p, Qt::OddEvenFill))
                    continue;
                ++compared;
                worst = std::max(worst, channelDifference(fast.pixel(x, y), reference.pixel(x, y)));
            }
        EXPECT_GT(compared, 5000);
        EXPECT_LE(worst, 12);
    }
}

TEST(ImageWarp, OpacityClipAndRefusals)
{
    QImage picture(10, 10, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QImage target = blankTarget();
    const QTransform scaleUp = QTransform::fromScale(10, 10);
    ASSERT_TRUE(imageWarp::drawImage(target, picture, picture.rect(), scaleUp, 0.5, QRect(0, 0, 50, 300)));
    EXPECT_NEAR(qRed(target.pixel(25, 25)), 128, 2);   // half white over black
    EXPECT_EQ(target.pixel(75, 25), qRgb(0, 0, 0));     // outside the clip

    // Behind the eye, or in a format it does not read: refused, nothing drawn.
    QTransform behind(1, 0, -0.02, 0, 1, 0, 0, 0, 1);  // w < 0 for x > 50
    const QImage before = target;
    EXPECT_FALSE(imageWarp::drawImage(target, picture, QRectF(0, 0, 100, 10), behind, 1, target.rect()));
    EXPECT_FALSE(imageWarp::drawImage(target, picture.convertToFormat(QImage::Format_Grayscale8), picture.rect(),
                                      scaleUp, 1, target.rect()));
    QImage rgb888(100, 100, QImage::Format_RGB888);
    EXPECT_FALSE(imageWarp::drawImage(rgb888, picture, picture.rect(), scaleUp, 1, rgb888.rect()));
    EXPECT_EQ(target, before);
}

// A batch must give exactly what drawing its pictures one after the other gives: pixels under
// the opaque parts of later pictures are skipped, never drawn differently.
TEST(ImageWarp, ABatchLeavesOutOnlyWhatOpaquePicturesInFrontHide)
{
    // A photo framed by a soft transparent margin, as effect results are.
    QImage framed(180, 140, QImage::Format_ARGB32_Premultiplied);
    framed.fill(Qt::transparent);
    {
        QPainter painter(&framed);
        painter.fillRect(QRect(0, 0, 180, 140), QColor(0, 0, 0, 60));
        painter.drawImage(10, 10, testPicture());
    }
    Transform3D perspective;
    perspective.m34 = -1.0 / 500;
    const auto tilted = [&](double angle, double x, double y) {
        return (Transform3D::translation(-90, -70).concatenated(Transform3D::rotation(angle, 0, 1, 0))
                    .concatenated(Transform3D::rotation(angle / 2, 1, 0, 0)).concatenated(perspective)
                    .concatenated(Transform3D::translation(x, y)))
            .planeTransform();
    };
    const QImage opaque = testPicture();
    const std::vector<imageWarp::Picture> pictures = {
        {&framed, framed.rect(), tilted(0.5, 120, 130), 1},
        {&opaque, opaque.rect(), tilted(-0.3, 150, 150), 1},
        {&framed, QRectF(20, 20, 120, 90), tilted(0.2, 170, 160), 0.6},
        {&framed, framed.rect(), tilted(-0.6, 160, 140), 1},
    };
    const QRect clip(20, 10, 260, 270);
    QImage batched = blankTarget(), oneByOne = blankTarget();
    ASSERT_TRUE(imageWarp::drawImages(batched, pictures, clip));
    for (const imageWarp::Picture &picture : pictures)
        ASSERT_TRUE(imageWarp::drawImage(oneByOne, *picture.source, picture.sourceRect, picture.sourceToTarget,
                                         picture.opacity, clip));
    EXPECT_EQ(batched, oneByOne);

    // One picture it cannot serve refuses the whole batch, drawing nothing.
    const QImage indexed = QImage(10, 10, QImage::Format_Indexed8);
    std::vector<imageWarp::Picture> refused = pictures;
    refused.push_back({&indexed, indexed.rect(), QTransform(), 1});
    QImage untouched = blankTarget();
    EXPECT_FALSE(imageWarp::drawImages(untouched, refused, clip));
    EXPECT_EQ(untouched, blankTarget());
}

// A picture moved by whole pixels is copied rather than sampled; it must come out exactly as the
// bilinear path draws it. The same move written with every matrix entry doubled maps each point
// to the same place but is a projective matrix, which takes the bilinear path.
TEST(ImageWarp, AWholePixelMoveGivesTheSamePixelsAsSampling)
{
    QImage framed(180, 140, QImage::Format_ARGB32_Premultiplied);
    framed.fill(Qt::transparent);
    {
        QPainter painter(&framed);
        painter.fillRect(QRect(0, 0, 180, 140), QColor(0, 0, 0, 60));
        painter.drawImage(10, 10, testPicture());
    }
    const QImage opaque = testPicture();
    const auto doubled = [](const QTransform &t) {
        return QTransform(2 * t.m11(), 2 * t.m12(), 2 * t.m13(), 2 * t.m21(), 2 * t.m22(), 2 * t.m23(),
                          2 * t.m31(), 2 * t.m32(), 2 * t.m33());
    };
    struct Case {
        const char *name;
        std::vector<imageWarp::Picture> pictures;
        QRect clip;
    };
    const Case cases[] = {
        {"opaque photo inside", {{&opaque, opaque.rect(), QTransform::fromTranslate(70, 90), 1}}, QRect(0, 0, 300, 300)},
        {"soft margin, half opacity", {{&framed, framed.rect(), QTransform::fromTranslate(40, 30), 0.6}}, QRect(0, 0, 300, 300)},
        {"off the top left", {{&framed, framed.rect(), QTransform::fromTranslate(-50, -35), 1}}, QRect(0, 0, 300, 300)},
        {"off the bottom right, clipped", {{&opaque, opaque.rect(), QTransform::fromTranslate(210, 230), 1}}, QRect(5, 5, 280, 290)},
        {"part of the source", {{&framed, QRectF(20, 15, 100, 70), QTransform::fromTranslate(33, 47), 1}}, QRect(0, 0, 300, 300)},
        {"overlapping batch",
         {{&framed, framed.rect(), QTransform::fromTranslate(10, 20), 1},
          {&opaque, opaque.rect(), QTransform::fromTranslate(60, 70), 1},
          {&framed, QRectF(5, 5, 150, 120), QTransform::fromTranslate(100, 110), 0.8},
          {&opaque, opaque.rect(), QTransform::fromTranslate(130, 150), 1}},
         QRect(20, 10, 260, 270)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<imageWarp::Picture> sampled = c.pictures;
        for (imageWarp::Picture &picture : sampled)
            picture.sourceToTarget = doubled(picture.sourceToTarget);
        QImage copied = blankTarget(), reference = blankTarget();
        ASSERT_TRUE(imageWarp::drawImages(copied, c.pictures, c.clip));
        ASSERT_TRUE(imageWarp::drawImages(reference, sampled, c.clip));
        EXPECT_NE(copied, blankTarget());
        EXPECT_EQ(copied, reference);
    }
}
