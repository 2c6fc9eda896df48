/*
 * Tests helpers that average an image's colour and render images to bitmaps, and others that read
 * a layer's alpha at a point, duplicate a layer and describe it as text. The inputs are mostly
 * small bitmaps of one colour from filled(), so the expected values can be worked out by hand.
 * Colours are compared through expectColour(), channel by channel.
 */
#include "library/foundation/ImageRecipeBitmaps.h"
#include "library/views/LayerCopiesAndHitTests.h"
#include "library/views/VXCIImageLayer.h"

#include "platform/imaging/Image.h"

#include "NoAnimations.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <future>
#include <vector>

using namespace QVXExtension;
using platform::animation::Layer;
using platform::animation::Transform3D;
using platform::imaging::Image;

namespace {

QImage filled(QSize size, const QColor &colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

void expectColour(const QColor &actual, double r, double g, double b, double a)
{
    // The tolerance covers the steps of 8 bit channels: an alpha of 128 is 128 / 255 = 0.502 and
    // passes for 0.5.
    EXPECT_NEAR(actual.redF(), r, 0.01);
    EXPECT_NEAR(actual.greenF(), g, 0.01);
    EXPECT_NEAR(actual.blueF(), b, 0.01);
    EXPECT_NEAR(actual.alphaF(), a, 0.01);
}

TEST(AverageColor, GivesTheStraightAverageOverTheExtent)
{
    expectColour(averageColor(Image::fromBitmap(filled({8, 6}, Qt::red))), 1, 0, 0, 1);
    // With no alpha there is no colour to recover, and the answer must be all zeros and not the
    // result of a division by zero.
    expectColour(averageColor(Image::fromBitmap(filled({8, 6}, Qt::transparent))), 0, 0, 0, 0);
    // Straight means that alpha is divided out again: blue stays at 1 where a premultiplied
    // average would give about 0.5.
    expectColour(averageColor(Image::fromBitmap(filled({8, 6}, QColor(0, 0, 255, 128)))), 0, 0, 1, 0.5);
    // Half red, half transparent: red at half alpha.
    QImage halves = filled({8, 6}, Qt::transparent);
    // The painter is a temporary that ends with this statement, so the image is free to be read on
    // the next line. Averaged premultiplied, red is 0.5 and alpha 0.5, and 0.5 / 0.5 = 1.
    QPainter(&halves).fillRect(0, 0, 4, 6, Qt::red);
    expectColour(averageColor(Image::fromBitmap(halves)), 1, 0, 0, 0.5);
    // An image that does not start at the origin is measured where it is.
    const Image moved = Image::fromBitmap(filled({8, 6}, Qt::green)).transformed(QTransform::fromTranslate(40, 30));
    expectColour(averageColor(moved), 0, 1, 0, 1);
}

TEST(AverageColor, CallsFromSeveralThreadsEachGetTheirOwnAnswer)
{
    const std::vector<QColor> colours = {Qt::red, Qt::green, Qt::blue, Qt::white, Qt::black, Qt::yellow};
    std::vector<std::future<QColor>> answers;
    // The async policy forces a thread for each colour; a deferred call would run inside get(),
    // one after another, and test nothing shared.
    for (const QColor &colour : colours)
        answers.push_back(std::async(std::launch::async, [colour] {
            QColor last;
            // Repeated so that the threads are likely to overlap in their work.
            for (int i = 0; i < 5; ++i)
                last = averageColor(Image::fromBitmap(filled({16, 16}, colour)));
            return last;
        }));
    for (std::size_t i = 0; i < colours.size(); ++i)
        expectColour(answers[i].get(), colours[i].redF(), colours[i].greenF(), colours[i].blueF(), 1);
}

TEST(ImageBitmaps, AreMadeOverWholePixelsOfAFiniteExtent)
{
    const Image image = Image::fromBitmap(filled({11, 6}, Qt::blue)).cropped(QRectF(0, 0, 10.7, 5.2));
    const QImage bitmap = newCGImage(image);
    // The extent of 10.7 by 5.2 is cut down to the whole pixels inside it, not rounded up to 11 by
    // 6.
    EXPECT_EQ(bitmap.size(), QSize(10, 5));
    EXPECT_EQ(bitmap.pixelColor(3, 3), QColor(Qt::blue));
    EXPECT_EQ(nsImage(image).size(), QSize(10, 5));
    // A plain colour has no finite extent and an empty image has nothing to draw; both must give a
    // null bitmap.
    EXPECT_TRUE(newCGImage(Image::fromColour(Qt::red)).isNull());
    EXPECT_TRUE(newCGImage(Image()).isNull());

    const Image fixed = fixedImage(image);
    EXPECT_EQ(fixed.extent(), QRectF(0, 0, 10, 5));
    // Fixing must not change the picture: rendering the fixed image gives the same pixels as
    // rendering the original.
    EXPECT_EQ(newCGImage(fixed), bitmap);
    const Image endless = Image::fromColour(Qt::red);
    // An image without a finite extent cannot be rendered to a bitmap, so it comes back unchanged,
    // with the same node.
    EXPECT_EQ(fixedImage(endless).node(), endless.node());
}

TEST(LayerTransparency, ReadsTheRenderedAlphaAtThePoint)
{
    NoAnimations quiet;
    QImage left = filled({20, 10}, Qt::transparent);
    QPainter(&left).fillRect(0, 0, 10, 10, Qt::red);
    Layer layer;
    layer.setBounds({0, 0, 20, 10});
    layer.setContents(left);
    EXPECT_DOUBLE_EQ(transparencyAt(layer, {5, 5}), 1.0);
    EXPECT_DOUBLE_EQ(transparencyAt(layer, {15, 5}), 0.0);
    // Outside the layer's bounds, which end at 20, the answer is 0 as for a transparent pixel.
    EXPECT_DOUBLE_EQ(transparencyAt(layer, {50, 5}), 0.0);
}

TEST(LayerDuplicate, CopiesTheListedPropertiesAndKeepsTheClass)
{
    NoAnimations quiet;
    // A subclass of Layer, so that the test can tell whether the copy keeps the class and the
    // image that belongs to it.
    VXCIImageLayer layer;
    layer.setImage(filled({4, 4}, Qt::red));
    layer.setBounds({0, 0, 40, 30});
    layer.setPosition({100, 50});
    layer.setZPosition(7);
    layer.setAnchorPointZ(2);
    layer.setTransform(Transform3D::rotation(0.3, 0, 1, 0));
    layer.setOpacity(0.6);
    layer.setShadowColor(Qt::red);
    layer.setShadowOffset({3, 4});
    layer.setShadowRadius(9);
    layer.setShadowOpacity(0.8);
    layer.setBorderWidth(2);
    layer.setCornerRadius(5);
    layer.setBackgroundColor(Qt::green);
    layer.setHidden(true);
    layer.setMasksToBounds(true);
    layer.addSublayer(std::make_shared<Layer>());

    const auto copy = duplicate(layer);
    // The cast gives null if the copy is a plain Layer, and the assertion then stops the test
    // before the pointer is used.
    const auto *imageCopy = dynamic_cast<VXCIImageLayer *>(copy.get());
    ASSERT_NE(imageCopy, nullptr);
    EXPECT_EQ(imageCopy->image(), layer.image());
    EXPECT_EQ(copy->bounds(), layer.bounds());
    EXPECT_EQ(copy->position(), layer.position());
    EXPECT_EQ(copy->zPosition(), 7);
    EXPECT_EQ(copy->anchorPointZ(), 2);
    EXPECT_EQ(copy->transform(), layer.transform());
    EXPECT_EQ(copy->opacity(), 0.6);
    EXPECT_EQ(copy->shadowColor(), QColor(Qt::red));
    EXPECT_EQ(copy->shadowOffset(), QSizeF(3, 4));
    EXPECT_EQ(copy->shadowRadius(), 9);
    EXPECT_EQ(copy->borderWidth(), 2);
    EXPECT_EQ(copy->cornerRadius(), 5);
    // The remaining properties do not carry over. Although the source has a shadow opacity of 0.8,
    // a green background, a sublayer and both flags set, the copy shows a new layer's values, is
    // visible and unmasked, and has no sublayers.
    const Layer initial;
    EXPECT_EQ(copy->shadowOpacity(), initial.shadowOpacity());
    EXPECT_EQ(copy->backgroundColor(), initial.backgroundColor());
    EXPECT_FALSE(copy->isHidden());
    EXPECT_FALSE(copy->masksToBounds());
    EXPECT_TRUE(copy->sublayers().empty());
}

TEST(LayerDescription, EndsWithFrameAndContentsRectangle)
{
    NoAnimations quiet;
    Layer layer;
    layer.setBounds({0, 0, 3, 4});
    layer.setPosition({2.5, 4});
    // The frame's origin is the position less half the size: 2.5 - 3 / 2 = 1 and 4 - 4 / 2 = 2.
    // The text before these two lines is left open.
    EXPECT_TRUE(fullDescription(layer).endsWith(
        QStringLiteral("\n Frame: (1.000000, 2.000000, 3.000000, 4.000000)\n Contents Rect: (0.000000, 0.000000, "
                       "1.000000, 1.000000)")))
        << fullDescription(layer).toStdString();
}

}  // namespace
