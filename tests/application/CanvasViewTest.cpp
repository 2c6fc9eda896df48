/*
 * Checks how a canvas turns a stored depth factor, a focal length or a photo's camera data into
 * one field of view, and how it stacks and hit-tests its holders. The fixture's canvas starts at
 * 60 degrees, so 60 after a load or an undo means that nothing was changed. The camera tests run
 * in a fixed order: a photo is loaded, the canvas may open a sheet, the test answers it, and the
 * factor is kept in the user defaults under the camera's name. These defaults outlive a single
 * canvas and are therefore cleared around each camera test. The last tests load the interface
 * files and check which object each outlet reaches.
 */
#include "CanvasFixtures.h"

#include "application/scene/LMEnvironment.h"
#include "application/scene/LMLayerHelperView.h"

#include "library/effects/VXCropFactorController.h"
#include "library/panels/InterfaceKitClasses.h"
#include "library/views/VX3DLayer.h"
#include "library/controls/VXResizeView.h"
#include "library/controls/VXRotationView.h"
#include "library/foundation/VXCachedImage.h"
#include "platform/animation/Layer.h"
#include "platform/appkit/InterfaceLoader.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/TextView.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/imaging/Image.h"
#include "tests/support/TestData.h"

#include <QPointer>

#include <cmath>
#include <limits>
#include <optional>
#include <numbers>

using namespace canvastest;

namespace {

// Takes degrees. A depth factor is the cotangent of half the field of view, so callers pass the
// half angle: 30 for a view of 60 degrees gives about 1.732.
double cotangent(double degrees)
{
    return 1 / std::tan(degrees / 180 * std::numbers::pi);
}

}  // namespace

TEST_F(CanvasTest, StoredDepthFactorsGiveTheFieldOfViewInSinglePrecision)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The expected view is twice the arc tangent of 1 / factor: 1 gives 90 degrees and 2 gives
    // 53.13. Zero, negative, missing and NaN factors fall back to 60. 1e18 still fits in single
    // precision and stops at the narrowest view, while 1e300 is beyond that range (about 3.4e38)
    // and counts as unusable.
    const struct {
        QVariant stored;
        double fov;
    } cases[] = {{1.0, 90.0000043}, {2.0, 53.1301104}, {0.0, 60}, {-1.0, 60}, {QVariant(), 60}, {nan, 60},
                 // The eye endlessly far, or on the canvas itself: the narrowest and widest views.
                 {1e18, LMCanvasModel::narrowestFov}, {1e-6, LMCanvasModel::widestFov}, {1e300, 60}};
    for (const auto &c : cases) {
        // A new canvas for each case, so that a 60 is the default and not a value left by the case
        // before.
        LMCanvasView fresh;
        QVariantMap description;
        // An invalid QVariant stands for a description without the key, which is another case than
        // a key holding a bad number.
        if (c.stored.isValid())
            description.insert(QStringLiteral("depthFactor"), c.stored);
        fresh.setupWithDictionary(description);
        // The tolerance is tight on purpose: 90.0000043 is 4.3e-6 away from 90, so a conversion
        // done wholly in double precision would fail here.
        EXPECT_NEAR(fresh.fov(), c.fov, 5e-8) << c.stored.toDouble();
    }
}

// The shape and the field of view a canvas reads are the ones it is drawn in: its frame in the
// window, and the perspective its holders and their controls are seen through.
TEST_F(CanvasTest, ACanvasIsDrawnInTheShapeAndFieldOfViewItReads)
{
    canvas->setupWithDictionary({{QStringLiteral("aspectRatio"), 2.0}, {QStringLiteral("depthFactor"), 1.0}});
    EXPECT_NEAR(canvas->fov(), 90, 1e-4);
    // The width of 1000 divided by the ratio of 2 gives the height of 500.
    EXPECT_EQ(canvas->size(), QSize(1000, 500));
    // Holders and their controls are drawn through separate perspective layers. If only one
    // followed the field of view, the handles would no longer lie on their holders.
    for (const std::shared_ptr<VX3DLayer> &perspective : {canvas->layer3D(), canvas->layer3DControls()})
        EXPECT_NEAR(perspective->fov(), 90, 1e-4);
}

TEST_F(CanvasTest, ANewCanvasSavesItsRatioAndDepthFactor)
{
    LMCanvasView fresh;
    QVariantMap resources;
    const QVariantMap saved = fresh.saveDictionaryWithResources(resources, true);
    EXPECT_EQ(saved.value(QStringLiteral("aspectRatio")).toDouble(), 1.3333333333333333);
    // The default view of 60 degrees is saved as the cotangent of its half, about 1.7320508.
    EXPECT_NEAR(saved.value(QStringLiteral("depthFactor")).toDouble(), cotangent(30), 1e-12);
    // A ratio that is not a number is missing: the canvas keeps its own.
    fresh.setupWithDictionary({{QStringLiteral("aspectRatio"), std::numeric_limits<double>::infinity()}});
    EXPECT_EQ(fresh.aspectRatio(), 1.3333333333333333);
}

TEST_F(CanvasTest, FocalLengthAndFieldOfViewAreOneValue)
{
    // Starts from another view, so that the 60 expected below has to come from the focal length.
    canvas->setFov(50);
    canvas->setFocalLength(37.47);
    // The view is 2 * atan(43.2666 / (2 * focal length)), where 43.2666 mm is the diagonal of a 36
    // x 24 mm frame. For 37.47 mm that is 2 * atan(0.57735), or 60 degrees.
    EXPECT_NEAR(canvas->fov(), 60, 1e-3);
    EXPECT_NEAR(canvas->focalLength(), 37.47, 1e-9);
    EXPECT_NEAR(canvas->layer3D()->fov(), canvas->fov(), 1e-4);
    // The focal length of a full-frame lens of 50 mm.
    canvas->setFocalLength(50);
    EXPECT_NEAR(canvas->fov(), 46.79, 0.005);
}

// A view set or a lens given beyond what the canvas shows stops at its narrowest or widest, and
// what is no number leaves the view as it was.
TEST_F(CanvasTest, TheFieldOfViewStaysBetweenTheNarrowestAndWidest)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        double fov, focalLength;  // one of them set, the other 0
        double kept;
    } cases[] = {{99999999, 0, LMCanvasModel::widestFov}, {0, 0, LMCanvasModel::narrowestFov},
                 {-99999999, 0, LMCanvasModel::narrowestFov}, {179.9999, 0, LMCanvasModel::widestFov},
                 {infinity, 0, 50}, {0, 1e308, LMCanvasModel::narrowestFov}, {0, 1e-308, LMCanvasModel::widestFov},
                 {0, -5, 50}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.fov << " " << c.focalLength);
        // Each case begins at 50, the value that must remain when the input is infinite or a
        // negative focal length.
        canvas->setFov(50);
        // A focal length of 0 marks a case that sets the view, so the row with two zeros tests
        // setFov(0) and a focal length of zero is not covered.
        if (c.focalLength != 0)
            canvas->setFocalLength(c.focalLength);
        else
            canvas->setFov(c.fov);
        EXPECT_DOUBLE_EQ(canvas->fov(), c.kept);
        EXPECT_NEAR(canvas->layer3D()->fov(), c.kept, 1e-3);  // read back in single precision
        // The cotangent grows without limit as the view nears 0 degrees, so the narrowest view is
        // also what keeps the depth factor finite.
        EXPECT_TRUE(std::isfinite(canvas->depthFactor()));
    }
}

TEST_F(CanvasTest, TheSameFieldOfViewTwiceIsOneUndoStep)
{
    // Drops the steps recorded while the fixture was set up; otherwise canUndo() could still be
    // true after the one undo below.
    undo.removeAllActions();
    canvas->setFov(45);
    canvas->setFov(45);
    // A change of 0.00001 degrees must not add a step either: a single undo leads back to 60 and
    // leaves the stack empty.
    canvas->setFov(45.00001);
    ASSERT_TRUE(undo.canUndo());
    undo.undo();
    EXPECT_DOUBLE_EQ(canvas->fov(), 60);
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(CanvasTest, HoldersAtTheSameRoundedDepthGoToTheOneHigherInTheStack)
{
    // Both holders have the same place and size, so only depth and stack index can decide which of
    // them is hit.
    LMPlaceholderView *lower = addHolder({0.5, 0.5}, {0.4, 0.4}, 0);
    LMPlaceholderView *upper = addHolder({0.5, 0.5}, {0.4, 0.4}, 1);
    canvas->reorderPlaceholder();
    QImage opaque(20, 20, QImage::Format_ARGB32);
    opaque.fill(Qt::black);
    showPicture(lower, opaque);
    showPicture(upper, opaque);
    // The cases fit depths cut to hundredths. 0.019 and 0.011 both count as 0.01, so the stack
    // decides; rounding to the nearest would give 0.02 and 0.01 and let the lower one win. 0.021
    // counts as 0.02 and puts the lower holder in front.
    const struct {
        double lowerDepth, upperDepth;
        LMPlaceholderView *winner;
    } cases[] = {{0.019, 0.011, upper}, {0.021, 0.011, lower}, {0.0, 0.0, upper}, {-0.02, 0.0, upper}};
    for (const auto &c : cases) {
        lower->imageLayer()->setZPosition(c.lowerDepth);
        upper->imageLayer()->setZPosition(c.upperDepth);
        EXPECT_EQ(canvas->hitTestInCanvas({500, 400}), c.winner) << c.lowerDepth;
    }
}

TEST_F(CanvasTest, StackingPutsPlainViewsFirstAndHoldersByIndex)
{
    // The views are created in the reverse of the expected order, so the order of creation alone
    // can't pass the test.
    LMPlaceholderView *two = addHolder({0.5, 0.5}, {0.2, 0.2}, 2);
    LMPlaceholderView *zero = addHolder({0.5, 0.5}, {0.2, 0.2}, 0);
    auto *plain = new QWidget(canvas);
    canvas->reorderPlaceholder();
    QList<QWidget *> order;
    // Qt keeps child widgets in stacking order, the bottom one first, so this list shows what
    // covers what. Children that are not widgets are skipped.
    for (QObject *child : canvas->children())
        if (auto *widget = qobject_cast<QWidget *>(child))
            order.append(widget);
    EXPECT_EQ(order, (QList<QWidget *>{plain, zero, two}));
    const auto &layers = canvas->layer3D()->sublayers();
    // The plain widget has no layer here: just the two holders do, in the same order as their
    // widgets.
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0], zero->imageLayer());
    EXPECT_EQ(layers[1], two->imageLayer());
    // The controls' layer comes last, so it is drawn over the holders.
    EXPECT_EQ(canvas->layer().sublayers().back().get(), canvas->layer3DControls().get());
}

TEST_F(CanvasTest, TheSceneViewIsKeptDirectlyBelowTheCanvas)
{
    ASSERT_NE(canvas->sceneView(), nullptr);
    EXPECT_EQ(canvas->sceneView()->parentWidget(), window.get());
    // raise() moves the scene view to the end of the window's child list, above the canvas. After
    // the pump it must be back at the place just before the canvas.
    canvas->sceneView()->raise();
    pump(1.0);
    const QObjectList &views = window->children();
    EXPECT_EQ(views.indexOf(canvas->sceneView()) + 1, views.indexOf(canvas));
}

TEST_F(CanvasTest, TheBackdropIsMadeFromAPictureOfAtMost1200Pixels)
{
    const platform::imaging::Image large = platform::imaging::Image::fromColour(Qt::gray).cropped(QRectF(0, 0, 4000, 3000));
    // 4000 x 3000 is first reduced to 1200 x 900 and then loses 44 pixels each way, giving 1156 x
    // 856. The small picture below is not enlarged and loses just the 44.
    EXPECT_EQ(LMCanvasView::backdropForImage(large).size(), QSize(1156, 856));
    const platform::imaging::Image small = platform::imaging::Image::fromColour(Qt::gray).cropped(QRectF(0, 0, 400, 300));
    EXPECT_EQ(LMCanvasView::backdropForImage(small).size(), QSize(356, 256));
}

// --- The camera of the background photo ---

class CameraPhotoTest : public CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        // A factor left by an earlier run would answer for the camera, and no sheet would open.
        defaults().removeObject(LMCanvasView::cropFactorsDefaultsKey);
    }
    void TearDown() override
    {
        // Cleared before the base fixture is torn down, so that no later test finds a factor
        // stored here.
        defaults().removeObject(LMCanvasView::cropFactorsDefaultsKey);
        CanvasTest::TearDown();
    }
    static platform::foundation::UserDefaults &defaults() { return platform::foundation::UserDefaults::standard(); }
    // Loads a test photo into the holder and notes in `asked` the camera of a sheet that this
    // opened. The canvas's sheet is what is looked at, even when the photo goes into another
    // holder.
    void load(LMBasicImageholderView &holder, const char *photo)
    {
        const QString path = testsupport::testDataPath(QString::fromLatin1(photo));
        holder.loadImage(VXCachedImage::cachedImageURL(path, VXCachedImage::CacheStrategy::DropAfterFiveMinutes), path);
        // A sheet opened by this photo asks for the camera it names.
        VXCropFactorController *sheet = canvas->cropFactorSheet();
        // A sheet still open from the load before is not counted again, so the size of `asked` is
        // the number of questions and not of loads.
        if (sheet && sheet != lastSheet) {
            asked.append(sheet->cameraName());
            longestFocalLength = sheet->maxFocal();
            EXPECT_TRUE(sheet->isSheet());
            EXPECT_DOUBLE_EQ(sheet->cropFactor(), 1.0);
        }
        lastSheet = sheet;
    }
    // The sheet's own buttons: OK with a factor, or cancel.
    void answer(std::optional<double> factor)
    {
        VXCropFactorController *sheet = canvas->cropFactorSheet();
        // A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_TRUE(sheet);
        if (factor) {
            sheet->setCropFactor(*factor);
            sheet->ok();
        } else {
            sheet->cancel();
        }
        EXPECT_FALSE(canvas->cropFactorSheet());
        // Reads the sheet after the canvas has let go of it, so ok() and cancel() must not destroy
        // it at once.
        EXPECT_FALSE(sheet->isSheet());
    }
    QStringList asked;
    // -1 means that no sheet was seen, as 0 is a value a sheet can report.
    double longestFocalLength = -1;
    // Becomes null when the sheet is destroyed, so a later sheet at the same address is still
    // taken as new.
    QPointer<VXCropFactorController> lastSheet;
};

TEST_F(CameraPhotoTest, TheEquivalentFocalLengthIsUsedWithoutAsking)
{
    load(*canvas, "camera-35mm-equivalent.jpg");
    // The photo's equivalent is 50 mm: 2 * atan(43.2666 / 100) is about 46.79 degrees.
    EXPECT_NEAR(canvas->fov(), 2 * std::atan(43.266615305567875 / 100) * 180 / std::numbers::pi, 1e-9);
    EXPECT_NEAR(canvas->fov(), 46.79, 0.005);
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(CameraPhotoTest, AStoredCropFactorScalesTheFocalLength)
{
    defaults().setObject(QVariantMap{{QStringLiteral("Quorvanta Test M"), 1.5}}, LMCanvasView::cropFactorsDefaultsKey);
    load(*canvas, "camera-focal-and-model.jpg");
    // 18 mm times the stored factor of 1.5.
    EXPECT_NEAR(canvas->focalLength(), 27, 1e-6);
    EXPECT_TRUE(asked.isEmpty());
    // Undone in one step.
    ASSERT_TRUE(undo.canUndo());
}

TEST_F(CameraPhotoTest, AnUnknownModelIsAskedOnceAndItsAnswerRemembered)
{
    load(*canvas, "camera-focal-and-model.jpg");
    ASSERT_EQ(asked, QStringList{QStringLiteral("Quorvanta Test M")});
    EXPECT_DOUBLE_EQ(longestFocalLength, 0);
    // The view must not move while the question is open; it changes with the answer, to 18 * 1.6 =
    // 28.8 mm.
    EXPECT_DOUBLE_EQ(canvas->fov(), 60);
    answer(1.6);
    EXPECT_NEAR(canvas->focalLength(), 28.8, 1e-6);
    EXPECT_EQ(defaults().dictionaryForKey(LMCanvasView::cropFactorsDefaultsKey).value(QStringLiteral("Quorvanta Test M")),
              QVariant(1.6));
    // Moves the view away again, so that the 28.8 below can come only from the second load and the
    // remembered factor.
    canvas->setFov(60);
    load(*canvas, "camera-focal-and-model.jpg");
    EXPECT_EQ(asked.size(), 1);
    EXPECT_NEAR(canvas->focalLength(), 28.8, 1e-6);
}

TEST_F(CameraPhotoTest, BadStoredFactorsAndCancelledQuestionsChangeNothing)
{
    // Cancelling stores nothing and keeps the field of view.
    load(*canvas, "camera-lens-range.jpg");
    ASSERT_EQ(asked.size(), 1);
    // The sheet is given the lens's longest focal length.
    EXPECT_DOUBLE_EQ(longestFocalLength, 55);
    answer(std::nullopt);
    EXPECT_DOUBLE_EQ(canvas->fov(), 60);
    // Cancelling must not store a factor, or the camera would not be asked about again.
    EXPECT_TRUE(defaults().dictionaryForKey(LMCanvasView::cropFactorsDefaultsKey).isEmpty());

    // A stored factor that is no positive number is asked again rather than used.
    for (const QVariant &bad : {QVariant(std::numeric_limits<double>::quiet_NaN()), QVariant(0.0), QVariant(-2.0),
                                QVariant(QStringLiteral("wide"))}) {
        defaults().setObject(QVariantMap{{QStringLiteral("Quorvanta Test M"), bad}}, LMCanvasView::cropFactorsDefaultsKey);
        asked.clear();
        load(*canvas, "camera-focal-and-model.jpg");
        // Needs a new sheet in every round, since load() counts only one that differs from the
        // last.
        EXPECT_EQ(asked.size(), 1) << bad.toString().toStdString();
        EXPECT_DOUBLE_EQ(canvas->fov(), 60);
        // An answer that is no factor changes nothing.
        canvas->didEndCropFactorSheet(1, std::numeric_limits<double>::quiet_NaN());
        EXPECT_DOUBLE_EQ(canvas->fov(), 60);
    }

    // Without a model nothing is asked; an ordinary holder never touches the field of view.
    asked.clear();
    // Factors are stored by model name, so without a name there is nothing to look up or to
    // remember.
    load(*canvas, "camera-without-model.jpg");
    LMPlaceholderView holder(&theme);
    // The same photo sets the canvas to 46.79 degrees when the canvas itself loads it; here the
    // view has to stay at 60.
    load(holder, "camera-35mm-equivalent.jpg");
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_DOUBLE_EQ(canvas->fov(), 60);
}

TEST_F(CanvasTest, BothInterfaceFilesLoadWithTheirOutlets)
{
    // The loader creates custom classes by name, so they are registered before the first interface
    // is loaded.
    platform::controls::registerControlClasses();
    registerInterfaceKitClasses();
    LMCanvasView::registerInterfaceClass();
    LMLayerHelperView::registerInterfaceClass();
    platform::appkit::InterfaceLoader loader;
    std::unique_ptr<QWidget> holderInterface(loader.loadInterface(QStringLiteral("LMPlaceholderView")));
    ASSERT_NE(holderInterface, nullptr);
    auto *container = holderInterface->findChild<LMLayerHelperView *>(QStringLiteral("containerView"));
    ASSERT_NE(container, nullptr);
    EXPECT_NE(holderInterface->findChild<QWidget *>(QStringLiteral("contentEditingButton")), nullptr);

    // The handles are the real handle classes, inside the container, and report to the holder.
    LMPlaceholderView holder(&theme);
    holder.takeInterfaceOutlets(holderInterface.get());
    EXPECT_EQ(holder.containerView(), container);
    ASSERT_NE(holder.resizeView(), nullptr);
    EXPECT_EQ(holder.resizeView()->parentWidget(), container);
    EXPECT_EQ(holder.resizeView()->delegate(), &holder);
    for (VXRotationView *ring : {holder.holderRotationView(), holder.imageRotationView()}) {
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->parentWidget(), container);
    }
    EXPECT_NE(holder.holderRotationView(), holder.imageRotationView());
    // Both rings are of one class, so the object name is what shows that the two outlets were not
    // swapped.
    EXPECT_EQ(holder.holderRotationView()->objectName(), QStringLiteral("holderRotationView"));
    // The size groups of the two modes are in the settings panel's placement page.
    std::unique_ptr<QWidget> placement(loader.loadInterface(QStringLiteral("LMPlacementSettings")));
    ASSERT_NE(placement, nullptr);
    for (const char *name : {"proportionalSettings", "nonProportionalSettings"})
        EXPECT_NE(placement->findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;

    std::unique_ptr<QWidget> canvasInterface(loader.loadInterface(QStringLiteral("LMCanvasView")));
    ASSERT_NE(canvasInterface, nullptr);
    auto *loaded = canvasInterface->findChild<LMCanvasView *>(QStringLiteral("canvas"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_DOUBLE_EQ(loaded->fov(), 60);
    // The scene view is a sibling of the canvas and not its child, as it has to lie directly below
    // it.
    EXPECT_EQ(loaded->sceneView()->parentWidget(), canvasInterface.get());
    EXPECT_NE(canvasInterface->findChild<QWidget *>(QStringLiteral("descriptionView")), nullptr);
    EXPECT_EQ(loaded->settingsTitle(), QStringLiteral("Background"));
    EXPECT_EQ(loaded->settingsSubtitle(), QStringLiteral("Canvas Settings"));
}

TEST_F(CanvasTest, TheDescriptionViewShowsAndEditsTheThemesDescription)
{
    canvas->setDescriptionString(QStringLiteral("Summer\nat the lake"));
    platform::controls::TextView view;
    // Connecting the view fills it with the text already set; from then on, text set in the view
    // goes back to the canvas.
    canvas->setDescriptionView(&view);
    EXPECT_EQ(view.string(), QStringLiteral("Summer\nat the lake"));
    view.setString(QStringLiteral("Winter"));
    EXPECT_EQ(canvas->descriptionString(), QStringLiteral("Winter"));

    // Only the settings of the holder's present mode show.
    LMPlaceholderView holder(&theme);
    QWidget proportional, free;
    // Both are shown first, so a hidden one below was hidden by the holder. A new holder is not
    // proportional, which is why the proportional settings go first.
    proportional.show();
    free.show();
    holder.setProportionalSettings(&proportional);
    holder.setNonProportionalSettings(&free);
    EXPECT_TRUE(proportional.isHidden());
    EXPECT_FALSE(free.isHidden());
    holder.setProportional(true);
    EXPECT_FALSE(proportional.isHidden());
    EXPECT_TRUE(free.isHidden());
}
