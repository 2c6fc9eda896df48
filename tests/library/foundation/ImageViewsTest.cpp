/*
 * Checks the image views: VXImageView's placement, nine-part drawing, borders, sizing and mouse
 * handling, VXDropView's file drops, and VXImagePrintView's turned and fitted output. Geometry is
 * tested through functions that take plain sizes and return rectangles, while drawing is tested by
 * grabbing a view or rendering a printed PDF and sampling pixels. Two recorders stand in for the
 * delegates and count or store what the views report. One drop test joins VXDropView to a
 * VXImageArray, so that the result of adding files travels back through the view.
 */
#include "library/browsers/VXDropView.h"
#include "library/browsers/VXDropViewDelegate.h"
#include "library/browsers/VXImageArray.h"
#include "library/browsers/VXImagePrintView.h"
#include "library/browsers/VXImageView.h"
#include "library/browsers/VXViewClasses.h"
#include "library/browsers/VXViewDelegate.h"
#include "platform/animation/Layer.h"
#include "platform/animation/Transform3D.h"
#include "platform/appkit/InterfaceLoader.h"
#include "platform/appkit/PrintOperation.h"
#include "platform/controls/LayoutConstraint.h"
#include "platform/imaging/ImageFile.h"

#include <gtest/gtest.h>

#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using platform::foundation::Color;

namespace {

QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// What the view shows, one image pixel per point.
QImage shown(QWidget &view)
{
    // A fixed format with 8 bits a channel lets sampled pixels compare equal to the named Qt
    // colours, whatever format the grab had.
    return view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Counts what the view reports. takesClicks is the delegate's answer to whether it wants clicks at
// all.
class ClickRecorder : public QObject, public VXViewDelegate {
public:
    bool answersViewWasClicked() const override { return takesClicks; }
    void viewWasClicked(VXImageView *) override { ++clicks; }
    void viewDidAutoresize(VXImageView *) override { ++autoresizes; }

    bool takesClicks = true;
    int clicks = 0;
    int autoresizes = 0;
};

// Plays both kinds of drop delegate: one that takes the whole list in a single call, and one that
// leaves it to the view to hand over a file.
class DropRecorder : public QObject, public VXDropViewDelegate {
public:
    std::optional<bool> dropViewDroppedFiles(VXDropView *, const QStringList &paths) override
    {
        // An empty optional means "not answered", which differs from false: the view then goes on
        // to dropViewDroppedFile().
        if (!answersAll)
            return {};
        all = paths;
        return true;
    }
    bool dropViewDroppedFile(VXDropView *, const QString &path) override
    {
        single.append(path);
        return true;
    }
    void dropViewFinishedDropping(VXDropView *) override { ++finished; }

    bool answersAll = false;
    QStringList all;
    QStringList single;
    int finished = 0;
};

}  // namespace

TEST(ImageViewTest, PlacesTheImageByGravity)
{
    struct Case {
        const char *name;
        int gravity;
        bool aspectFit;
        bool upscale;
        QSizeF bounds;
        QSizeF image;
        // The y axis points up, so an image of height 50 at the top of bounds 100 high has y = 50,
        // not 0.
        QRectF expected;
    };
    // Filling with the ratio kept uses the larger scale: 400 x 100 into 200 x 200 takes max(0.5,
    // 2) = 2, giving 800 x 200 and x = (200 - 800) / 2 = -300. Fitting uses the smaller: 400 x 100
    // into 200 x 100 takes min(0.5, 1) = 0.5, giving 200 x 50 and y = 25. Upscaling then widens
    // each side that falls short on its own, so a fitted 50 x 100 becomes 200 x 100 and loses its
    // ratio.
    const Case cases[] = {
        {"fill stretches", VXImageView::fill, false, false, {200, 200}, {400, 100}, {0, 0, 200, 200}},
        {"fill covers keeping the ratio", VXImageView::fill, true, false, {200, 200}, {400, 100}, {-300, 0, 800, 200}},
        {"fill covers a tall image", VXImageView::fill, true, false, {200, 100}, {100, 100}, {0, -50, 200, 200}},
        {"top left", VXImageView::top | VXImageView::left, false, false, {200, 100}, {50, 50}, {0, 50, 50, 50}},
        {"top left upscaled", VXImageView::top | VXImageView::left, false, true, {200, 100}, {50, 50}, {0, 0, 200, 100}},
        {"right, centred vertically", VXImageView::right, false, false, {200, 100}, {50, 50}, {150, 25, 50, 50}},
        {"centred", 0, false, false, {200, 100}, {50, 50}, {75, 25, 50, 50}},
        {"fitted wide", 0, true, false, {200, 100}, {400, 100}, {0, 25, 200, 50}},
        {"fitted tall, upscaled across", 0, true, true, {200, 100}, {50, 100}, {0, 0, 200, 100}},
    };
    for (const Case &c : cases) {
        // Each case gets a fresh view, so no setting carries over from the case before.
        VXImageView view;
        view.setGravity(c.gravity);
        view.setAspectFit(c.aspectFit);
        view.setUpscaleIfNeeded(c.upscale);
        EXPECT_EQ(view.placementRect(c.bounds, c.image), c.expected) << c.name;
    }
}

// Pieces without any area are left out of the result, which is why the counts below differ. At 20
// x 20 the caps alone ask for 10 + 20 = 30 in each direction, so nothing is left for the middle or
// the edges and the four corners remain.
TEST(ImageViewTest, NinePartsKeepTheCapsAndStretchTheMiddle)
{
    // A 50 x 50 image with caps of 10 (left, bottom) and 20 (right, top) around a 20 x 20 middle,
    // placed 100 x 80.
    const auto pieces = VXImageView::nineParts({50, 50}, {10, 10, 20, 20}, {100, 80});
    // The pieces run row by row, so 0 and 8 are opposite corners and 4 is the middle. Each pairs a
    // source rectangle with its target. The middle grows to 100 - 10 - 20 = 70 by 80 - 10 - 20 =
    // 50, and the last corner keeps its 20 x 20 at 100 - 20 = 80 and 80 - 20 = 60.
    ASSERT_EQ(pieces.size(), 9u);
    EXPECT_EQ(pieces[0], std::make_pair(QRect(0, 0, 10, 10), QRect(0, 0, 10, 10)));
    EXPECT_EQ(pieces[4], std::make_pair(QRect(10, 10, 20, 20), QRect(10, 10, 70, 50)));
    EXPECT_EQ(pieces[8], std::make_pair(QRect(30, 30, 20, 20), QRect(80, 60, 20, 20)));
    // The whole image as the stretch rectangle: one piece, scaled.
    const auto whole = VXImageView::nineParts({50, 50}, {0, 0, 50, 50}, {100, 80});
    // With the whole image as the middle, the caps are 0 wide and high and drop out, which leaves
    // one piece of the nine.
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0], std::make_pair(QRect(0, 0, 50, 50), QRect(0, 0, 100, 80)));
    // A middle wider than the room left for it collapses to nothing and is skipped.
    EXPECT_EQ(VXImageView::nineParts({50, 50}, {10, 10, 20, 20}, {20, 20}).size(), 4u);
}

TEST(ImageViewTest, DrawsTheStretchedCapsWherePlaced)
{
    // Left column red, the rest blue; stretched, the red column keeps its 10 points.
    QImage image = filled(50, 50, Qt::blue);
    // The unnamed painter ends with this statement, so the drawing is finished before the image is
    // used.
    QPainter(&image).fillRect(0, 0, 10, 50, Qt::red);
    VXImageView view;
    view.resize(100, 40);
    view.setImage(image);
    view.setStretchRect(QRectF(10, 10, 20, 20));
    const QImage drawn = shown(view);
    // x = 5 lies in the left cap, 15 in the stretched middle and 95 in the right cap, which starts
    // at 100 - 20 = 80. Were the image simply scaled to twice its width, red would reach to 20 and
    // the pixel at 15 would give it away.
    EXPECT_EQ(drawn.pixelColor(5, 20), QColor(Qt::red));
    EXPECT_EQ(drawn.pixelColor(15, 20), QColor(Qt::blue));
    EXPECT_EQ(drawn.pixelColor(95, 20), QColor(Qt::blue));
}

TEST(ImageViewTest, DrawsOnlyTheBackgroundWithoutAnImageToShow)
{
    for (const bool hidden : {false, true}) {
        VXImageView view;
        view.resize(20, 20);
        view.setBackgroundColor(Color::deviceRGB(0, 1, 0, 1));
        // There are two ways to have nothing to show: an image without pixels, and a proper one
        // that is hidden. The hidden one is red and as large as the view, so it would cover the
        // green background if it were drawn.
        view.setImage(hidden ? filled(20, 20, Qt::red) : QImage(0, 0, QImage::Format_ARGB32));
        view.setHideImage(hidden);
        EXPECT_EQ(shown(view).pixelColor(10, 10), QColor(Qt::green)) << hidden;
    }
}

TEST(ImageViewTest, BordersTheImageOrTheBounds)
{
    for (const bool borderedImage : {false, true}) {
        VXImageView view;
        view.resize(40, 40);
        view.setGravity(0);
        view.setImage(filled(20, 20, Qt::white));
        view.setBorderColor(Color::deviceRGB(1, 0, 0, 1));
        view.setBorderWidth(1);
        view.setBorderedImage(borderedImage);
        // The 20 x 20 image sits centred in the 40 x 40 view, from 10 to 29. Its own border
        // therefore starts at x = 10 and the border of the bounds at x = 0. The image is white, so
        // red can come from the border alone.
        const QImage drawn = shown(view);
        EXPECT_EQ(drawn.pixelColor(0, 20) == QColor(Qt::red), !borderedImage);
        EXPECT_EQ(drawn.pixelColor(10, 20) == QColor(Qt::red), borderedImage);
    }
}

TEST(ImageViewTest, KeepsItsStateAcrossImageChanges)
{
    VXImageView view;
    const QImage image = filled(40, 30, Qt::red);
    view.setImage(image);
    // A new image resets the stretch rectangle to the whole image. A caller who wants another one
    // has to set it after the image.
    EXPECT_EQ(view.stretchRect(), QRectF(0, 0, 40, 30));
    view.setStretchRect(QRectF(5, 5, 10, 10));
    view.setImage(image);
    EXPECT_EQ(view.stretchRect(), QRectF(5, 5, 10, 10)) << "the same image again changes nothing";

    // The view holds either a bitmap or a recipe. Setting one clears the other, and imageSize()
    // follows whichever is set.
    view.setCIImage(platform::imaging::Image::fromBitmap(filled(8, 8, Qt::blue)));
    EXPECT_TRUE(view.image().isNull());
    EXPECT_EQ(view.imageSize(), QSizeF(8, 8));
    view.setImage(image);
    EXPECT_TRUE(view.ciImage().isNull()) << "the bitmap drops the recipe";
    EXPECT_EQ(view.imageSize(), QSizeF(40, 30));

    // A name's options give the stretch rectangle even when the image is missing here.
    view.setImageName(QStringLiteral("GridItemMissing#10-10-20-20"));
    // The numbers after the # are read as x, y, width and height.
    EXPECT_EQ(view.stretchRect(), QRectF(10, 10, 20, 20));
}

TEST(ImageViewTest, FollowsTheImageRatioWhenOneDimensionIsFixed)
{
    using platform::controls::LayoutConstraint;
    VXImageView view;
    view.setImage(filled(400, 100, Qt::red));
    EXPECT_EQ(view.intrinsicContentSize(), QSizeF(400, 100));
    // Fixes only the width, at 200. The height then follows from the image ratio: 200 * 100 / 400
    // = 50.
    auto *width = LayoutConstraint::create(&view, LayoutConstraint::Attribute::Width, LayoutConstraint::Relation::Equal,
                                           nullptr, LayoutConstraint::Attribute::NotAnAttribute, 1, 200);
    // A constraint counts only once it is active; before this the view asks for the image's own
    // 400 x 100.
    LayoutConstraint::activate({width});
    EXPECT_EQ(view.intrinsicContentSize(), QSizeF(200, 50));
}

TEST(ImageViewTest, KeepsItsLayerTransformWhenResized)
{
    VXImageView view;
    view.resize(50, 50);
    // The rotation makes the transform differ from the identity, so a resize that reset it would
    // be noticed.
    const auto turned = platform::animation::Transform3D::rotation(0.5, 0, 0, 1);
    view.layer().setTransform(turned);
    view.setFrame(QRectF(0, 0, 80, 60));
    EXPECT_EQ(view.size(), QSize(80, 60));
    EXPECT_EQ(view.layer().transform(), turned);
}

TEST(ImageViewTest, ReportsSingleClicksAndLetsClicksThroughWhenAsked)
{
    ClickRecorder recorder;
    VXImageView view;
    view.resize(40, 40);
    view.setViewDelegate(&recorder);
    view.show();
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(recorder.clicks, 1);
    QTest::mouseDClick(&view, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(recorder.clicks, 1) << "the second release of a double click is swallowed";

    EXPECT_EQ(view.hitTest(QPointF(10, 10)), &view);
    view.setNoHitTesting(true);
    // With no hit the click goes to whatever lies beneath the view.
    EXPECT_EQ(view.hitTest(QPointF(10, 10)), nullptr);
}

TEST(ImageViewTest, TellsTheDelegateWhenResizedWithItsSuperview)
{
    ClickRecorder recorder;
    // Declared before the view so that it is destroyed after it. A parent that went first would
    // try to delete a child living on the stack.
    QWidget superview;
    superview.resize(100, 100);
    VXImageView view(&superview);
    view.setViewDelegate(&recorder);
    superview.show();
    view.resize(50, 50);
    EXPECT_EQ(recorder.autoresizes, 0);
    // A resize of the view counts as an autoresize only when its superview has changed size too.
    // The first resize happened in an unchanged superview and was not reported; this one precedes
    // the second.
    superview.resize(200, 200);
    view.resize(100, 100);
    EXPECT_EQ(recorder.autoresizes, 1);
}

TEST(ImageViewTest, KeepFrontBringsTheViewBackToTheFront)
{
    QWidget superview;
    VXImageView view(&superview);
    // Created after the view, so it starts out in front of it.
    QWidget other(&superview);
    view.setKeepFront(true);
    view.keepFrontTimed();
    // Qt keeps the frontmost child last in its parent's list. The second call below checks that a
    // view already in front stays there.
    EXPECT_EQ(superview.children().last(), &view);
    view.keepFrontTimed();
    EXPECT_EQ(superview.children().last(), &view);
}

TEST(ImageViewTest, CapturesAnotherViewsOwnDrawing)
{
    VXImageView source;
    source.resize(30, 20);
    source.setBackgroundColor(Color::deviceRGB(0, 0, 1, 1));
    VXImageView copy;
    copy.captureView(source);
    // The size is compared in device-independent units, so the test also holds on a screen with
    // more than one pixel per point.
    ASSERT_EQ(copy.image().deviceIndependentSize(), QSizeF(30, 20));
    EXPECT_EQ(copy.image().pixelColor(5, 5), QColor(Qt::blue));
}

TEST(DropViewTest, OffersAndDeliversSupportedFiles)
{
    // These are only names; the view goes by the extension and ignores its case, so .PNG matches
    // "png".
    const QStringList mixed = {QStringLiteral("/tmp/a.PNG"), QStringLiteral("/tmp/b.txt")};
    const QStringList textFirst = {QStringLiteral("/tmp/b.txt"), QStringLiteral("/tmp/a.png")};
    VXDropView view;
    view.setSupportedTypes({QStringLiteral("png")});
    EXPECT_EQ(view.draggingEntered(mixed), Qt::CopyAction);
    EXPECT_EQ(view.draggingEntered(textFirst), Qt::IgnoreAction) << "only the first file decides";

    DropRecorder single;
    view.setDelegate(&single);
    EXPECT_TRUE(view.performDragOperation(mixed));
    // Without an answer for the whole list, the view hands over the first file alone and then
    // reports that it has finished.
    EXPECT_EQ(single.single, QStringList{mixed.first()});
    EXPECT_EQ(single.finished, 1);
    EXPECT_FALSE(view.performDragOperation({}));

    DropRecorder all;
    all.answersAll = true;
    view.setDelegate(&all);
    EXPECT_TRUE(view.performDragOperation(mixed));
    // A delegate that answers for the whole list gets it unfiltered, b.txt included, and receives
    // neither the single-file call nor the finishing one.
    EXPECT_EQ(all.all, mixed);
    EXPECT_TRUE(all.single.isEmpty());
    EXPECT_EQ(all.finished, 0);
}

TEST(DropViewTest, TakesADropOfFilesThroughTheWidget)
{
    DropRecorder recorder;
    VXDropView view;
    view.resize(40, 40);
    view.setSupportedTypes({QStringLiteral("png")});
    view.setDelegate(&recorder);
    view.show();
    for (const auto &[name, accepted] : {std::pair{"a.png", true}, std::pair{"b.txt", false}}) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/") + QLatin1String(name))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        // sendEvent() delivers at once, so the event's accepted state can be read on return and
        // the mime data on the stack lives long enough.
        QCoreApplication::sendEvent(&view, &enter);
        EXPECT_EQ(enter.isAccepted(), accepted) << name;
        // A refused drag is never followed by a drop, so the test doesn't send one either.
        if (!accepted)
            continue;
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&view, &drop);
        EXPECT_TRUE(drop.isAccepted());
    }
    EXPECT_EQ(recorder.single, QStringList{QStringLiteral("/tmp/a.png")});
}

TEST(DropViewTest, FeedsTheImageArray)
{
    QTemporaryDir folder;
    const QString photo = folder.filePath(QStringLiteral("photo.jpg"));
    filled(12, 8, Qt::darkGreen).save(photo);
    VXImageArray list;
    VXDropView view;
    // Connecting the two gives the view the list's file extensions and makes the list the receiver
    // of its drops.
    list.setDropView(&view);
    EXPECT_EQ(view.supportedTypes(), VXImageArray::acceptedFileExtensions());
    EXPECT_TRUE(view.performDragOperation({photo}));
    EXPECT_EQ(list.count(), 1);
    // The extension is fine, so the view passes the file on. The list can't add it, and that
    // refusal becomes the result of the drop.
    EXPECT_FALSE(view.performDragOperation({folder.filePath(QStringLiteral("missing.jpg"))}));
}

TEST(ImagePrintViewTest, TurnsAndFitsTheImage)
{
    // The image is turned when it and the page differ in orientation, one upright and the other
    // wide. A square has no orientation, so it stays as it is.
    EXPECT_TRUE(VXImagePrintView::turnsImage({100, 200}, {300, 100}));
    EXPECT_FALSE(VXImagePrintView::turnsImage({200, 100}, {300, 100}));
    EXPECT_TRUE(VXImagePrintView::turnsImage({200, 100}, {100, 300}));
    EXPECT_FALSE(VXImagePrintView::turnsImage({100, 100}, {100, 100}));
    // The bounds come first and the image second. The image keeps its ratio and is centred: (200 -
    // 100) / 2 = 50.
    EXPECT_EQ(VXImagePrintView::fittedRect({200, 100}, {100, 100}), QRectF(50, 0, 100, 100));
    EXPECT_EQ(VXImagePrintView::fittedRect({100, 200}, {100, 100}), QRectF(0, 50, 100, 100));
}

TEST(ImagePrintViewTest, PrintsALandscapeImageTurnedOnAPortraitPage)
{
    // Red left half, blue right half: turned a quarter turn counter-clockwise, red lies below.
    QImage image = filled(300, 200, Qt::blue);
    QPainter(&image).fillRect(0, 0, 150, 200, Qt::red);
    QTemporaryDir folder;
    for (const bool landscape : {false, true}) {
        platform::appkit::PrintInfo info;
        info.outputFile = folder.filePath(landscape ? QStringLiteral("landscape.pdf") : QStringLiteral("portrait.pdf"));
        info.orientation = landscape ? platform::appkit::PrintInfo::Orientation::landscape
                                     : platform::appkit::PrintInfo::Orientation::portrait;
        // Without margins the printable area is the whole page, so the centre of the rendered page
        // is also the centre of the image.
        info.margins = QMarginsF();
        VXImagePrintView view;
        view.resize(info.imageableBounds().size().toSize());
        view.setImage(image);
        auto operation = platform::appkit::PrintOperation::printOperationWithView(&view, info);
        // A print panel would wait for a user and hang the test.
        operation->setShowsPrintPanel(false);
        // The operation returns an error if there is one, so an empty result means success.
        ASSERT_FALSE(operation->runOperation().has_value());
        const QSize pageSize = view.size() / 4;
        const QImage page = platform::imaging::ImageFile::renderPdfPage(info.outputFile, pageSize)
                                .convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(page.isNull());
        const QPoint centre(pageSize.width() / 2, pageSize.height() / 2);
        // Samples 10 pixels to either side of the page centre, where the two colours meet: left
        // and right on a landscape page, above and below on a portrait one. Only the portrait page
        // turns the image, which puts its left, red half below, so there the red sample is the
        // later one.
        const QColor before = page.pixelColor(landscape ? QPoint(centre.x() - 10, centre.y()) : QPoint(centre.x(), centre.y() - 10));
        const QColor after = page.pixelColor(landscape ? QPoint(centre.x() + 10, centre.y()) : QPoint(centre.x(), centre.y() + 10));
        const QColor red = landscape ? before : after;
        const QColor blue = landscape ? after : before;
        // Limits instead of exact values leave room for small colour changes on the way through
        // the PDF.
        EXPECT_GT(red.red(), 200) << landscape;
        EXPECT_LT(red.blue(), 50) << landscape;
        EXPECT_GT(blue.blue(), 200) << landscape;
        EXPECT_LT(blue.red(), 50) << landscape;
    }
}

TEST(ImageViewTest, InterfaceFilesMakeTheViews)
{
    // Views can be created by name only after their classes are registered.
    registerFoundationViewClasses();
    for (const char *name : {"VXImageView", "VXDropView", "VXImagePrintView"}) {
        // The view is made without a parent, so the pointer has to own it.
        std::unique_ptr<QWidget> made(platform::appkit::InterfaceLoader::createRegistered(QLatin1String(name), nullptr, QStringLiteral("made")));
        // inherits() looks at Qt's class information, so it also tells whether the right class was
        // made and not just some widget.
        EXPECT_TRUE(made && made->inherits(name)) << name;
    }
}
