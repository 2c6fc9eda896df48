// The canvas keeps each holder's picture at the size it is shown: a camera change warps the kept
// pictures again without making them anew; a holder sent to another depth, or given another
// photo, has its picture made again, and the other holder keeps its own.
#include "ApplicationFixtures.h"
#include "PanelAnswers.h"
#include "WoodTableFixture.h"

#include "platform/controls/TextField.h"
#include "support/CameraPhoto.h"
#include "support/TestData.h"

#include <cmath>

using namespace applicationtest;

namespace {

class CanvasShownPicturesTest : public WoodTableFixture {
protected:
    LMCanvasView *canvas() const { return theme->canvasView(); }
    // Waits until the canvas has drawn what changed.
    void waitForCanvasFrame()
    {
        settleEvents();
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] {
            return !canvas()->renderer().isBusy() && !soft->renderer().isBusy() && !negative->renderer().isBusy()
                   && !canvas()->needsDisplay();
        })) << "the canvas was not drawn again";
    }
    static const QImage &keptPicture(LMPlaceholderView *holder) { return holder->imageLayer()->shownPicture().keptPicture(); }
    // The holder's corners on the canvas.
    static QRectF onCanvas(LMPlaceholderView *holder)
    {
        const auto layer = holder->imageLayer();
        return layer->convertRectTo(layer->bounds(), layer->superlayer());
    }
    // A point of the canvas where no holder takes the drop.
    QPoint freeCanvasPoint()
    {
        for (int y = 10; y < canvas()->height(); y += 10)
            for (int x = 10; x < canvas()->width(); x += 10)
                if (canvas()->hitTestInCanvas(QPointF(x, y)) == canvas())
                    return {x, y};
        return {};
    }
};

}  // namespace

TEST_F(CanvasShownPicturesTest, ACameraChangeKeepsThePicturesADepthOrAPhotoMakesTheHoldersAgain)
{
    QWidget *panel = openPlacement(negative);
    ASSERT_TRUE(panel);
    auto *depth = panel->findChild<platform::controls::TextField *>(QStringLiteral("positionZTF"));
    ASSERT_TRUE(depth);
    waitForCanvasFrame();
    const QImage softKept = keptPicture(soft);

    // Sent far back, the holder is shown at under half its picture's size: a smaller picture is
    // made for it; the other holder keeps what it had.
    ASSERT_TRUE(typeIntoField(&depth->editor(), QStringLiteral("-300")));
    waitForCanvasFrame();
    const QImage farBack = keptPicture(negative);
    ASSERT_FALSE(farBack.isNull()) << "no picture at the size the holder is shown";
    EXPECT_LT(farBack.width(), negative->imageLayer()->contents().width());
    EXPECT_EQ(keptPicture(soft).cacheKey(), softKept.cacheKey());

    // A photo of a 38 mm lens dropped on the canvas turns the camera: the holder far back moves
    // on the canvas, and both holders are drawn from the pictures they kept.
    const QString photo = folder.filePath(QStringLiteral("38mm.jpg"));
    ASSERT_TRUE(testsupport::writeCameraPhoto(
        testsupport::testDataPath(QStringLiteral("../../library/effects/data/photo.jpg")), photo,
        {QStringLiteral("Quorvanta Test Compact"), 10, 38, 1}));
    const double fovBefore = canvas()->fov();
    const QRectF placedBefore = onCanvas(negative);
    const QPoint free = freeCanvasPoint();
    ASSERT_FALSE(free.isNull());
    ASSERT_TRUE(applicationtest::dropFile(canvas(), free, photo));
    waitForCanvasFrame();
    EXPECT_GT(std::abs(canvas()->fov() - fovBefore), 0.5);
    EXPECT_NE(onCanvas(negative), placedBefore) << "the camera change did not move the holder";
    EXPECT_EQ(keptPicture(negative).cacheKey(), farBack.cacheKey()) << "the camera change made the picture again";
    EXPECT_EQ(keptPicture(soft).cacheKey(), softKept.cacheKey());

    // Another photo in the holder makes its picture again.
    const QImage contentsBefore = negative->imageLayer()->contents();
    dropFile(negative, photo);
    shownAfterChange(negative, contentsBefore);
    waitForCanvasFrame();
    ASSERT_FALSE(keptPicture(negative).isNull());
    EXPECT_NE(keptPicture(negative).cacheKey(), farBack.cacheKey()) << "the new photo's picture was not made";
    EXPECT_EQ(keptPicture(soft).cacheKey(), softKept.cacheKey());

    // Brought to the front again, it is shown at its picture's size and keeps no smaller one.
    ASSERT_TRUE(typeIntoField(&depth->editor(), QStringLiteral("0")));
    waitForCanvasFrame();
    EXPECT_TRUE(keptPicture(negative).isNull());
}
