/*
 * Checks how picture frames and shadows are found by name, measured from the numbers in their file
 * names and placed around a picture. Tests that load files draw their own small bundle in a
 * temporary folder, set a name and a picture on a filter and compare the output's extent, where a
 * wrong scale or a leftover frame shows. The two static transforms are also checked directly
 * against worked numbers.
 */
#include "library/compositing/VXPictureFrameFilter.h"
#include "library/compositing/VXPictureShadowFilter.h"

#include "FilterRendering.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using platform::imaging::Image;

namespace {

// A bundle of frames and shadows drawn for the cases below: opaque pictures of the sizes given.
class FrameBundle {
public:
    // The last part of a name gives a frame's window as x, y, width and height, or a shadow's two
    // margins. Pine has three numbers, Odd has one, Empty's window has no width, and Wide's margin
    // is as wide as its picture. The bundle is opened once the files are there.
    FrameBundle()
    {
        add(QStringLiteral("Frames/QVX-F#012#Oak#100-120-800-600.png"), {1000, 840});
        add(QStringLiteral("Frames/QVX-F#013#Pine#1-2-3.png"), {100, 100});
        add(QStringLiteral("Frames/QVX-F#014#Round#10-10-80-80.png"), {100, 100});
        add(QStringLiteral("Frames/QVX-F#014#RoundMask.png"), {100, 100});
        add(QStringLiteral("Frames/QVX-F#015#Empty#10-10-0-80.png"), {100, 100});
        add(QStringLiteral("Shadows/QVX-S#004#Drop#40-30.png"), {1040, 400});
        add(QStringLiteral("Shadows/QVX-S#005#Wide#1040-0.png"), {1040, 400});
        add(QStringLiteral("Shadows/QVX-S#006#Odd#4.png"), {100, 100});
        bundle = std::make_unique<platform::foundation::Bundle>(folder.path());
    }

    // Declared before the bundle, so the bundle is destroyed first and the folder is removed after
    // it.
    QTemporaryDir folder;
    std::unique_ptr<platform::foundation::Bundle> bundle;

private:
    void add(const QString &name, const QSize &size)
    {
        // Saving a picture does not create folders, so Frames and Shadows are made first.
        QDir(folder.path()).mkpath(QFileInfo(name).path());
        QImage picture(size, QImage::Format_ARGB32);
        picture.fill(name.contains(QStringLiteral("Mask")) ? Qt::white : QColor(90, 60, 30));
        picture.save(folder.filePath(name));
    }
};

Image photoOfSize(const QRectF &rect)
{
    return Image::fromColour(QColor(200, 200, 255)).cropped(rect);
}

}  // namespace

TEST(VXPictureFrameFilter, WindowIsFittedAndCentredOnThePicture)
{
    struct Case {
        QRectF picture, window, placedWindow;
        QPointF translation;
        double scale;
    };
    // The scale is the smaller of the two side ratios. In the first row 1600 / 800 = 2 and 900 /
    // 600 = 1.5, so the window becomes 1200 by 900 and is centred at x = 200. The shift is then
    // 200 - 1.5 * 100 = 50 and 0 - 1.5 * 120 = -180. The last row has a picture whose origin is
    // not zero.
    const Case cases[] = {
        {{0, 0, 1600, 900}, {100, 120, 800, 600}, {200, 0, 1200, 900}, {50, -180}, 1.5},
        {{0, 0, 400, 600}, {100, 120, 800, 600}, {0, 150, 400, 300}, {-50, 90}, 0.5},
        {{30, 40, 800, 600}, {0, 0, 800, 600}, {30, 40, 800, 600}, {30, 40}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.picture.width());
        const QTransform placed = VXPictureFrameFilter::frameTransform(c.picture, c.window);
        EXPECT_DOUBLE_EQ(placed.m11(), c.scale);
        EXPECT_DOUBLE_EQ(placed.dx(), c.translation.x());
        EXPECT_DOUBLE_EQ(placed.dy(), c.translation.y());
        EXPECT_EQ(placed.mapRect(c.window), c.placedWindow);
    }
}

TEST(VXPictureFrameFilter, LoadsFramesByIdentifierAndComposesThem)
{
    FrameBundle resources;
    VXPictureFrameFilter filter(*resources.bundle);
    EXPECT_EQ(VXPictureFrameFilter::frameNames(*resources.bundle),
              (QStringList{QStringLiteral("QVX-F#012#Oak"), QStringLiteral("QVX-F#013#Pine"), QStringLiteral("QVX-F#014#Round"),
                           QStringLiteral("QVX-F#015#Empty")}));
    EXPECT_EQ(filter.attributes().value(QStringLiteral("inputFrameName")).toMap().value(QStringLiteral("default")).toString(),
              QStringLiteral("QVX-F#015#Empty"));

    // Type and index alone find the file and store its canonical name.
    filter.setValue(QStringLiteral("inputFrameName"), QStringLiteral("QVX-F#012"));
    EXPECT_EQ(filter.value(QStringLiteral("inputFrameName")).toString(), QStringLiteral("QVX-F#012#Oak"));
    EXPECT_EQ(filter.frameLayout(), QRectF(100, 120, 800, 600));
    EXPECT_TRUE(filter.maskImage().isNull());
    const Image photo = photoOfSize(QRectF(0, 0, 1600, 900));
    filter.setValue(QStringLiteral("inputImage"), QVariant::fromValue(photo));
    // The frame scaled by 1.5 and moved by (50, -180), over the photo cut to the window.
    EXPECT_EQ(filter.outputImage().extent(), QRectF(50, -180, 1500, 1260));
    const QImage rendered = filtertest::renderWorking(filter.outputImage(), QRectF(0, 0, 1600, 900));
    // The photo reaches x = 0, so an empty pixel here shows that it was cut to the window, which
    // starts at x = 200.
    EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, 20, 450), QVector4D(0, 0, 0, 0)));   // left of the frame
    EXPECT_GT(filtertest::pixelOf(rendered, 100, 450).w(), 0.99f);                                        // the frame

    // A mask shapes the picture; its layer is cut to the placed mask, not endless.
    filter.setValue(QStringLiteral("inputFrameName"), QStringLiteral("QVX-F#014#Round"));
    EXPECT_FALSE(filter.maskImage().isNull());
    // The window of 80 is scaled by 10 to 800, so the frame of 100 becomes 1000 wide and starts at
    // 0 - 10 * 10 = -100.
    filter.setValue(QStringLiteral("inputImage"), QVariant::fromValue(photoOfSize(QRectF(0, 0, 800, 800))));
    EXPECT_EQ(filter.outputImage().extent(), QRectF(-100, -100, 1000, 1000));
}

// Wrong option counts leave no window behind, and a frame without window, picture or found file
// leaves the image as it is.
TEST(VXPictureFrameFilter, FramesWithoutWindowLeaveThePictureUnchanged)
{
    FrameBundle resources;
    const Image photo = photoOfSize(QRectF(0, 0, 300, 200));
    for (const QString &name : {QStringLiteral("QVX-F#013#Pine"), QStringLiteral("QVX-F#015"), QStringLiteral("QVX-F#099#Gone")}) {
        SCOPED_TRACE(name.toStdString());
        VXPictureFrameFilter filter(*resources.bundle);
        // With a good frame set first, a window left over from it would be noticed below.
        filter.setValue(QStringLiteral("inputFrameName"), QStringLiteral("QVX-F#012"));
        filter.setValue(QStringLiteral("inputFrameName"), name);
        EXPECT_NE(filter.frameLayout(), QRectF(100, 120, 800, 600));
        filter.setValue(QStringLiteral("inputImage"), QVariant::fromValue(photo));
        EXPECT_EQ(filter.outputImage().extent(), photo.extent());
    }
    VXPictureFrameFilter cleared(*resources.bundle);
    cleared.setValue(QStringLiteral("inputFrameName"), QStringLiteral("QVX-F#012"));
    cleared.setValue(QStringLiteral("inputFrameName"), QString());
    EXPECT_TRUE(cleared.frameImage().isNull());
    EXPECT_EQ(cleared.frameLayout(), QRectF());
}

TEST(VXPictureShadowFilter, ShadowIsScaledToThePictureUnderItsMargins)
{
    // The scale is 500 / (1040 - 40) = 0.5, and the margins move the shadow by -0.5 * 40 and -0.5
    // * 30. A margin of 1040 would leave a divisor of zero and 1200 a negative one, so neither
    // gives a transform.
    const auto placed = VXPictureShadowFilter::shadowTransform(QRectF(0, 0, 500, 300), 1040, QSizeF(40, 30));
    ASSERT_TRUE(placed);
    EXPECT_DOUBLE_EQ(placed->m11(), 0.5);
    EXPECT_EQ(placed->mapRect(QRectF(0, 0, 1040, 400)), QRectF(-20, -15, 520, 200));
    EXPECT_FALSE(VXPictureShadowFilter::shadowTransform(QRectF(0, 0, 500, 300), 1040, QSizeF(1040, 0)));
    EXPECT_FALSE(VXPictureShadowFilter::shadowTransform(QRectF(0, 0, 500, 300), 1040, QSizeF(1200, 0)));

    FrameBundle resources;
    const Image photo = photoOfSize(QRectF(0, 0, 500, 300));
    struct Case {
        QString name;
        QRectF extent;
    };
    // The first extent joins shadow and photo: from -20 to 500 across and from -15 to 300 in
    // height, as the shadow itself ends at 185. The other rows keep the photo's extent: no width
    // left, one number alone, no such file.
    const Case cases[] = {
        {QStringLiteral("QVX-S#004"), {-20, -15, 520, 315}},
        {QStringLiteral("QVX-S#005#Wide"), {0, 0, 500, 300}},
        {QStringLiteral("QVX-S#006#Odd"), {0, 0, 500, 300}},
        {QStringLiteral("QVX-S#099"), {0, 0, 500, 300}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        VXPictureShadowFilter filter(*resources.bundle);
        filter.setValue(QStringLiteral("inputShadowName"), QStringLiteral("QVX-S#004"));
        filter.setValue(QStringLiteral("inputShadowName"), c.name);
        filter.setValue(QStringLiteral("inputImage"), QVariant::fromValue(photo));
        EXPECT_EQ(filter.outputImage().extent(), c.extent);
    }
}
