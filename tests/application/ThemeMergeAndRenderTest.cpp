// Holders merged through the Arrange menu of a theme's window, and the theme's final render: its
// sizes, its sprites and the projection that places them, and the preview a save writes.
#include "ThemeEditingFixture.h"

#include "application/holders/LMCanvasView.h"
#include "application/holders/LMHolderRenderer.h"
#include "application/editing/LMHolderMerge.h"

#include "library/compositing/ProjectionFunctions.h"
#include "library/effects/VX3DGLRenderer.h"
#include "library/foundation/ImageRecipeBitmaps.h"
#include "library/resources/LocalizedText.h"

#include "platform/animation/Transform3D.h"
#include "platform/imaging/Context.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace applicationtest;
using platform::foundation::UserDefaults;
using platform::imaging::Image;

TEST(HolderMerge, DepthAndTurnsAreNamedOnceTheyShowAtTheirRounding)
{
    struct Case {
        double depthS, depthB, turnsS, turnsB;
        bool depth, turns;
    };
    const std::vector<Case> cases = {
        {0.004, 0, 0, 0, false, false}, {0.005, 0, 0, 0, true, false},  {-0.003, 0.003, 0, 0, true, false},
        {0, 0, 0.04, 0, false, false},  {0, 0, 0.03, 0.02, false, true}, {0.1, 0, 10, 0, true, true},
    };
    for (const Case &entry : cases) {
        const QString ignored = LMHolderMerge::ignoredAttributes(entry.depthS, entry.depthB, entry.turnsS, entry.turnsB);
        EXPECT_EQ(ignored.contains(QStringLiteral("Depth Position")), entry.depth) << entry.depthS;
        EXPECT_EQ(ignored.contains(QStringLiteral("3D Rotations")), entry.turns) << entry.turnsS;
    }
}

TEST_F(ThemeEditingTest, TwoSideBySideHoldersMergeIntoOneCoveringTheirUnionInOneUndoStep)
{
    LMHolder *back = row(1);
    LMHolder *front = row(2);
    placed(2)->setPosition({0.7, 0.5});
    document->undoManager()->removeAllActions();
    select(2);
    const QString asked = mergeByTheMenu(QStringLiteral("Continue"));
    EXPECT_TRUE(asked.contains(QStringLiteral("'Front'\n'Back'")));
    EXPECT_FALSE(asked.contains(QVXExtension::localized(QStringLiteral("Depth Position"))));
    ASSERT_EQ(theme->holders().size(), 2u);
    auto *merged = placed(1);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->displayName(), QStringLiteral("Back + Front"));
    EXPECT_NEAR(merged->position().x(), 0.55, 0.01);
    EXPECT_NEAR(merged->position().y(), 0.5, 0.01);
    EXPECT_NEAR(merged->size().width(), 0.6, 0.01);
    EXPECT_NEAR(merged->size().height(), 0.3, 0.01);
    EXPECT_EQ(merged->rotationZ(), 0);
    EXPECT_NE(merged->imageName(), userImage);

    press(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(theme->holders().size(), 3u);
    EXPECT_EQ(row(1), back);
    EXPECT_EQ(row(2), front);
}

// The text holder on top, merged through the Arrange menu and its alert: it is named by its text
// everywhere, and the merge is made at the mean of its own full-resolution canvas width and the
// picture holder's.
TEST_F(ThemeEditingTest, ATextHolderMergedThroughTheMenuIsNamedByItsTextAndMadeAtItsOwnSize)
{
    auto *words = dynamic_cast<LMTextholderView *>(row(3));
    ASSERT_TRUE(words);
    words->setPosition({0.6, 0.7});
    const double pictureWidth = placed(2)->maxCanvasWidth();
    ASSERT_LT(pictureWidth, 4800);
    select(3);
    EXPECT_EQ(seen("mergePlaceholder:").text, QStringLiteral("Merge 'Words' onto 'Front'"));

    const QString asked = mergeThroughMenu();
    ASSERT_EQ(theme->holders().size(), 2u);
    EXPECT_TRUE(asked.contains(QStringLiteral("'Words'\n'Front'"))) << asked.toStdString();

    auto *merged = placed(2);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->displayName(), QStringLiteral("Front + Words"));
    const VXCachedImage::Pointer picture = merged->image();
    ASSERT_TRUE(picture);
    const double canvasWidth = (4800 + pictureWidth) / 2;
    EXPECT_NEAR(picture->nsImage().width(), merged->size().width() * canvasWidth, 0.02 * canvasWidth);
}

TEST_F(ThemeEditingTest, ATurnedHolderMergesTurnedIntoAnUnturnedHolder)
{
    // The front holder turned by its description, as a saved document keeps it.
    closeDocument();
    QVariantMap turned = placedImage(QStringLiteral("Back.png"), QStringLiteral("Front"), {0.7, 0.5}, {0.2, 0.2});
    turned.insert(QStringLiteral("rotation.z"), 45.0);
    writePackage(package, QVariantMap{{QStringLiteral("CanvasSetting"), QVariantMap{{QStringLiteral("aspectRatio"), 1.5}}},
                                      {QStringLiteral("Placeholders"),
                                       QVariantList{placedImage(QStringLiteral("Back.png"), QStringLiteral("Back"), {0.3, 0.5}, {0.2, 0.2}),
                                                    turned, textHolder(QStringLiteral("Words"))}}});
    document = open();
    ASSERT_TRUE(document);
    theme = document->theme();
    ASSERT_EQ(placed(2)->rotationZ(), 45);
    select(2);
    mergeByTheMenu(QStringLiteral("Continue"));
    ASSERT_EQ(theme->holders().size(), 2u);
    // 0.2 x 0.2 of a 3:2 canvas turned by 45 degrees is 0.2357 wide and 0.3536 high.
    EXPECT_NEAR(placed(1)->size().width(), 0.7 + 0.2357 / 2 - 0.2, 0.01);
    EXPECT_NEAR(placed(1)->size().height(), 0.3536, 0.01);
    EXPECT_EQ(placed(1)->rotationZ(), 0);
}

// Two photos side by side on the 3:2 canvas, each filling a holder of its own shape, merged
// through the Arrange menu and its alert: the merged picture keeps every pixel of both photos,
// neither is shrunk.
TEST_F(ThemeEditingTest, PhotosMergedOnAWideCanvasKeepTheirFullResolution)
{
    closeDocument();
    writePackage(package, QVariantMap{{QStringLiteral("CanvasSetting"), QVariantMap{{QStringLiteral("aspectRatio"), 1.5}}},
                                      {QStringLiteral("Placeholders"),
                                       QVariantList{placedImage(QStringLiteral("Left.jpg"), QStringLiteral("Left"), {0.35, 0.5}, {0.3, 0.3}),
                                                    placedImage(QStringLiteral("Right.jpg"), QStringLiteral("Right"), {0.65, 0.5}, {0.3, 0.3})}}});
    // 300 × 200 photos without transparency, so they fill their holders, 0.3 of a 3:2 canvas
    // each way: shown whole at their own size on a canvas 1000 pixels wide.
    holdertest::writePicture(package + QStringLiteral("/Left.jpg"), QSize(300, 200), Qt::red);
    holdertest::writePicture(package + QStringLiteral("/Right.jpg"), QSize(300, 200), Qt::blue);
    document = open();
    ASSERT_TRUE(document);
    theme = document->theme();
    ASSERT_EQ(theme->holders().size(), 2u);
    select(2);

    EXPECT_FALSE(mergeThroughMenu().isEmpty());
    ASSERT_EQ(theme->holders().size(), 1u);

    auto *merged = placed(1);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->displayName(), QStringLiteral("Left + Right"));
    EXPECT_NEAR(merged->size().width(), 0.6, 0.01);
    EXPECT_NEAR(merged->size().height(), 0.3, 0.01);
    const VXCachedImage::Pointer picture = merged->image();
    ASSERT_TRUE(picture);
    const QSizeF pixels = picture->pixelSize();
    EXPECT_NEAR(pixels.width(), 600, 2);
    EXPECT_NEAR(pixels.height(), 200, 2);
}

TEST_F(ThemeEditingTest, AHolderBroughtToTheFrontByTheMenuIsSavedAndMergedAsTheFrontOne)
{
    LMHolder *back = row(1);
    select(1);
    auto *window = qobject_cast<QMainWindow *>(document->window());
    applicationtest::chooseFromMenu(window, QStringLiteral("menuArrange"), menuItemFor(QStringLiteral("moveHolderToFront:")));
    ASSERT_EQ(theme->indexForPlaceholder(back), 3);

    QVariantMap resources;
    const QVariantList saved = theme->saveDescriptionWithResources(resources, true).value(QStringLiteral("Placeholders")).toList();
    QStringList order;
    for (const QVariant &holder : saved)
        order.append(holder.toMap().value(QStringLiteral("displayName")).toString());
    ASSERT_EQ(order.size(), 3);
    EXPECT_EQ(order.first(), QStringLiteral("Front"));
    EXPECT_EQ(order.last(), QStringLiteral("Back"));

    const QString asked = mergeByTheMenu(QStringLiteral("Cancel"));
    EXPECT_TRUE(asked.contains(QStringLiteral("'Back'\n'Words'"))) << asked.toStdString();
    EXPECT_EQ(theme->holders().size(), 3u);
}

TEST_F(ThemeEditingTest, ACancelledOrImpossibleMergeChangesNothing)
{
    document->undoManager()->removeAllActions();
    select(2);
    EXPECT_FALSE(mergeByTheMenu(QStringLiteral("Cancel")).isEmpty());
    // The back holder has none behind it to merge onto.
    select(1);
    EXPECT_FALSE(seen("mergePlaceholder:").enabled);
    EXPECT_EQ(theme->holders().size(), 3u);
    EXPECT_FALSE(document->undoManager()->canUndo());
}

TEST_F(ThemeEditingTest, TheMergeShowsBothPlacedImagesAndTheMergedOneInThePreviewerOnlyWhenItGoesAhead)
{
    VXImagePreviewer &previewer = VXImagePreviewer::sharedImagePreviewer();
    previewer.setHistorySize(10);
    previewer.clearHistory();
    placed(2)->setPosition({0.7, 0.5});
    document->undoManager()->removeAllActions();
    select(2);
    mergeByTheMenu(QStringLiteral("Cancel"));
    EXPECT_EQ(previewer.count(), 0);
    EXPECT_EQ(theme->holders().size(), 3u);
    EXPECT_FALSE(document->undoManager()->canUndo());

    mergeByTheMenu(QStringLiteral("Continue"));
    ASSERT_EQ(previewer.count(), 4);
    const QStringList names{QStringLiteral("Merge"), QStringLiteral("Target"), QStringLiteral("Result"), QStringLiteral("Merged Image")};
    for (int index = 0; index < 4; ++index) {
        previewer.setIndex(index);
        EXPECT_TRUE(previewer.currentName().startsWith(names[index] + QStringLiteral(" ("))) << previewer.currentName().toStdString();
    }
    // The merged picture: Back's red on the left, Front's inverted blue on the right.
    const QImage merged = previewer.currentImage();
    ASSERT_FALSE(merged.isNull());
    EXPECT_NEAR(double(merged.width()) / merged.height(), 0.6 / 0.3 * 1.5, 0.05);
    const QColor left = merged.pixelColor(merged.width() / 8, merged.height() / 2);
    const QColor right = merged.pixelColor(merged.width() * 7 / 8, merged.height() / 2);
    EXPECT_GT(left.red(), 200);
    EXPECT_LT(left.green(), 60);
    EXPECT_GT(right.red(), 200);
    EXPECT_GT(right.green(), 200);
    EXPECT_LT(right.blue(), 60);
    previewer.setIndex(2);
    EXPECT_EQ(previewer.currentImage(), merged);
    previewer.clearHistory();
}

TEST(FinalRender, ASizeHasTheCanvasRatioWhenOneSideRoundsFromTheOther)
{
    struct Case {
        QSizeF size;
        double ratio;
        bool same;
    };
    const std::vector<Case> cases = {
        {{866, 577}, 1.5, true},  {{4000, 2667}, 1.5, true}, {{1024, 683}, 1.5, true}, {{8000, 5333.33}, 1.5, true},
        {{1000, 1000}, 1.5, false}, {{900, 577}, 1.5, false}, {{768, 1024}, 0.75, true}, {{1024, 768}, 0.75, false},
    };
    for (const Case &entry : cases)
        EXPECT_EQ(LMThemeController::hasRatio(entry.size, entry.ratio), entry.same) << entry.size.width() << " x " << entry.size.height();
}

TEST(FinalRender, PrintImagesAreAtLeast8000OnEachSideAndOfTheCanvasShape)
{
    struct Case {
        QSizeF maxSize;
        double ratio;
        QSizeF printed;
    };
    const std::vector<Case> cases = {
        {{600, 800}, 1.5, {8000, 8000 / 1.5}},
        {{9000, 12000}, 0.75, {9000, 12000}},
        {{12000, 9000}, 0.75, {9000, 12000}},
        {{600, 800}, 1, {8000, 8000}},
    };
    for (const Case &entry : cases) {
        const QSizeF printed = LMThemeController::printImageSize(entry.maxSize, entry.ratio);
        EXPECT_NEAR(printed.width(), entry.printed.width(), 1e-6) << entry.maxSize.width();
        EXPECT_NEAR(printed.height(), entry.printed.height(), 1e-6) << entry.maxSize.width();
    }
}

TEST_F(ThemeEditingTest, RendersOfTwoPixelsOrLessGiveNothingAndNeverUnblock)
{
    int unblocked = 0;
    EXPECT_FALSE(theme->imageWithSize({2, 1000}, false, [&] { ++unblocked; }));
    EXPECT_FALSE(theme->imageWithSize({1000, 2}, false, [&] { ++unblocked; }));
    EXPECT_EQ(unblocked, 0);
    EXPECT_TRUE(theme->imageWithSize({30, 20}, true, [&] { ++unblocked; }));
    EXPECT_EQ(unblocked, 1);
}

TEST_F(ThemeEditingTest, OnlyARenderOfAnotherShapeChangesTheCanvas)
{
    document->undoManager()->removeAllActions();
    ASSERT_TRUE(theme->imageWithSize({866, 577}, true));
    ASSERT_TRUE(theme->imageWithSize({4000, 2667}, true));
    EXPECT_DOUBLE_EQ(theme->aspectRatio(), 1.5);
    EXPECT_DOUBLE_EQ(theme->canvasView()->aspectRatio(), 1.5);
    EXPECT_FALSE(document->undoManager()->canUndo());
    ASSERT_TRUE(theme->imageWithSize({500, 500}, true));
    EXPECT_DOUBLE_EQ(theme->aspectRatio(), 1.0);
    EXPECT_DOUBLE_EQ(theme->canvasView()->aspectRatio(), 1.0);
}

TEST_F(ThemeEditingTest, TheLastRowIsOnTopAndNoIntensityLeavesTheRenderUnsharpened)
{
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setObject(0.0, QStringLiteral("ExportSharpenIntensity"));
    defaults.setObject(2.0, QStringLiteral("ExportSharpenPixel"));
    const QSizeF size(300, 200);
    const QImage plain = QVXExtension::nsImage(theme->imageWithSize(size, false)());
    ASSERT_EQ(plain.size(), QSize(300, 200));
    // Back alone is red (below the text's letters, whose soft edges blend as on the canvas);
    // where Front (blue, inverted by its effect) lies over it, it shows.
    const QColor backOnly = plain.pixelColor(100, 122);
    const QColor overlap = plain.pixelColor(150, 100);
    EXPECT_GT(backOnly.red(), 200);
    EXPECT_LT(backOnly.green(), 60);
    EXPECT_GT(overlap.red(), 200);
    EXPECT_GT(overlap.green(), 200);
    EXPECT_LT(overlap.blue(), 60);

    // The same sprites, at the final render's quality, drawn by the export renderer itself.
    VX3DGLRenderer renderer;
    // The canvas's field of view is vertical, the renderer's horizontal.
    renderer.setDepthFactor(theme->canvasView()->depthFactor() / theme->canvasView()->aspectRatio());
    for (const auto &holder : theme->holders()) {
        auto &placedHolder = dynamic_cast<LMPlaceholderView &>(*holder);
        renderer.addSprite(placedHolder.infoForCanvasSize(size, LMBasicImageholderView::Scaling::highQuality));
    }
    // The canvas shows the mark of its empty background; the final render leaves it white.
    const Image background = LMHolderRenderer::finalBackground(*theme->canvasModel(), size, true);
    const QImage reference = QVXExtension::nsImage(renderer.imageWithSize(size, background, false));
    EXPECT_EQ(plain, reference);

    defaults.setObject(1.0, QStringLiteral("ExportSharpenIntensity"));
    const QImage sharpened = QVXExtension::nsImage(theme->imageWithSize(size, false)());
    EXPECT_NE(sharpened, plain);
    defaults.removeObject(QStringLiteral("ExportSharpenIntensity"));
    defaults.removeObject(QStringLiteral("ExportSharpenPixel"));
}

namespace {

// A photo-like picture: gradients with fine detail and no hard edges, saved as a JPEG.
void writePhoto(const QString &path, int seed)
{
    QImage photo(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(int(127 + 120 * std::sin((x + seed * 17) / 9.0) * std::cos(y / 13.0)),
                                      x * 255 / photo.width(), y * 160 / photo.height() + seed * 90));
    photo.save(path, "JPG", 95);
}

// Where a sprite's picture corners land in pixels of a w x h output, top left first, clockwise,
// each from the sprite's turned plane through the canvas's projection.
QPolygonF projectedCorners(const QVariantMap &sprite, QSizeF output, double depthFactor)
{
    const auto value = [&sprite](const char *key) { return sprite.value(QString::fromLatin1(key)).toDouble(); };
    // Turned as the canvas turns its holders.
    const platform::animation::Transform3D rotation =
        VXRotationTransform(value("rotation.x"), value("rotation.y"), value("rotation.z"));
    const double width = value("size.width"), height = value("size.height");
    const double a = value("anchorPoint.x"), b = value("anchorPoint.y");
    const VXPoint3D pivot{value("location.x") + width * a / 2, value("location.y") + height * b / 2, value("location.z")};
    QPolygonF corners;
    for (const auto &[su, sv] : {std::pair{-1, 1}, {1, 1}, {1, -1}, {-1, -1}}) {
        const VXPoint3D offset = VXTransformPlaneVector(rotation, width * (su - a) / 2, height * (sv - b) / 2);
        const QPointF unit = VXProjectPoint({pivot.x + offset.x, pivot.y + offset.y, pivot.z + offset.z}, depthFactor,
                                            output.width() / output.height());
        corners << QPointF(unit.x() * output.width(), (1 - unit.y()) * output.height());
    }
    return corners;
}

}  // namespace

TEST_F(ThemeEditingTest, AFinalRenderOfPhotosMatchesTheirPicturesMappedOntoTheProjectedCorners)
{
    closeDocument();
    QVariantMap flat = placedImage(QStringLiteral("Lake.jpg"), QStringLiteral("Lake"), {0.32, 0.45}, {0.4, 0.4});
    QVariantMap turned = placedImage(QStringLiteral("Hill.jpg"), QStringLiteral("Hill"), {0.66, 0.55}, {0.4, 0.4});
    turned.insert({{QStringLiteral("rotation.x"), -15.0}, {QStringLiteral("rotation.y"), 35.0}, {QStringLiteral("rotation.z"), 10.0},
                   {QStringLiteral("location.z"), 0.1}});
    writePackage(package, QVariantMap{{QStringLiteral("CanvasSetting"), QVariantMap{{QStringLiteral("aspectRatio"), 1.5}}},
                                      {QStringLiteral("Placeholders"), QVariantList{flat, turned}}});
    writePhoto(package + QStringLiteral("/Lake.jpg"), 0);
    writePhoto(package + QStringLiteral("/Hill.jpg"), 1);
    document = open();
    ASSERT_TRUE(document);
    theme = document->theme();
    ASSERT_EQ(theme->holders().size(), 2u);

    UserDefaults &defaults = UserDefaults::standard();
    defaults.setObject(0.0, QStringLiteral("ExportSharpenIntensity"));
    const QSizeF size(600, 400);
    const QImage rendered = QVXExtension::nsImage(theme->imageWithSize(size, false)()).convertToFormat(QImage::Format_RGB32);
    defaults.removeObject(QStringLiteral("ExportSharpenIntensity"));
    ASSERT_EQ(rendered.size(), QSize(600, 400));

    // The reference: the canvas's background, then each holder's finished picture mapped by the
    // homography that takes its rectangle to its projected corners.
    QImage reference =
        QVXExtension::nsImage(LMHolderRenderer::finalBackground(*theme->canvasModel(), size, false)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(reference.size(), rendered.size());
    QPainter painter(&reference);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    QPainterPath edges;
    for (const auto &holder : theme->holders()) {
        auto &placedHolder = dynamic_cast<LMPlaceholderView &>(*holder);
        const QVariantMap sprite = placedHolder.infoForCanvasSize(size, LMBasicImageholderView::Scaling::highQuality);
        // The renderer shows the picture at one output pixel per picture pixel across the quad.
        const QSizeF quad(sprite.value(QStringLiteral("size.width")).toDouble() * size.width() / 2,
                          sprite.value(QStringLiteral("size.height")).toDouble() * size.width() / 2);
        // The picture over the whole quad: its extent comes out a hair short of whole pixels
        // (159.999995 rows for 160), which a conversion to whole pixels would cut to one row less.
        const QImage picture =
            platform::imaging::Context().render(sprite.value(QStringLiteral("image")).value<Image>(), QRectF(QPointF(), quad));
        ASSERT_FALSE(picture.isNull());
        const QPolygonF corners =
            projectedCorners(sprite, size, theme->canvasView()->depthFactor() / theme->canvasView()->aspectRatio());
        QTransform mapping;
        ASSERT_TRUE(QTransform::quadToQuad(QPolygonF(QRectF(QPointF(), quad)).mid(0, 4), corners, mapping));
        painter.setTransform(mapping);
        painter.drawImage(QRectF(QPointF(), quad), picture, QRectF(QPointF(), quad));
        painter.resetTransform();
        QPolygonF closed = corners;
        closed << corners.first();
        edges.addPolygon(closed);
    }
    painter.end();
    // Tolerances: RMSE of all channels at most 4 of 255; away from the quads' edges (where
    // antialiasing may differ by a pixel's coverage) no channel differs by more than 32.
    QPainterPathStroker stroker;
    stroker.setWidth(4);
    const QPainterPath edgeBand = stroker.createStroke(edges);
    double squares = 0;
    int worst = 0;
    for (int y = 0; y < rendered.height(); ++y) {
        for (int x = 0; x < rendered.width(); ++x) {
            const QRgb a = rendered.pixel(x, y), b = reference.pixel(x, y);
            const int differences[] = {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)};
            for (int d : differences)
                squares += d * d;
            if (!edgeBand.contains(QPointF(x + 0.5, y + 0.5)))
                for (int d : differences)
                    worst = std::max(worst, std::abs(d));
        }
    }
    const double rmse = std::sqrt(squares / (3.0 * rendered.width() * rendered.height()));
    EXPECT_LE(rmse, 4.0);
    EXPECT_LE(worst, 32);
    std::printf("final render against projected corners: RMSE %.2f, worst channel %d\n", rmse, worst);
}

// A document rendered by a program that never shows its window (as a workload or a batch does):
// the canvas has no width as shown, so a holder's shadow keeps its radius in the render's pixels
// instead of growing it by the render's width over the unshown canvas's, which made a holder's
// picture several times the size it shows at.
TEST_F(ThemeEditingTest, AWindowNeverShownLeavesAShadowItsLengthsPointForPoint)
{
    const QString location = folder.filePath(QStringLiteral("Shadowed.Quorvanta"));
    QVariantMap shadowed = placedImage(QStringLiteral("Blue.png"), QStringLiteral("Blue"), {0.5, 0.5}, {0.3, 0.3});
    shadowed.insert(QStringLiteral("effects"), QVariantList{QVariantMap{{QStringLiteral("name"), QStringLiteral("VXSimpleShadow")}}});
    writePackage(location, QVariantMap{{QStringLiteral("CanvasSetting"), QVariantMap{{QStringLiteral("aspectRatio"), 1.5}}},
                                       {QStringLiteral("Placeholders"), QVariantList{shadowed}}});
    holdertest::writePicture(location + QStringLiteral("/Blue.png"), QSize(300, 200), Qt::blue);
    const std::shared_ptr<LMDocument> unshown = LMDocument::documentWithTemplate(location, nullptr);
    ASSERT_TRUE(unshown);
    unshown->makeWindows();
    ASSERT_FALSE(unshown->window()->isVisible());

    UserDefaults &defaults = UserDefaults::standard();
    defaults.setObject(0.0, QStringLiteral("ExportSharpenIntensity"));
    const QImage rendered = QVXExtension::nsImage(unshown->theme()->imageWithSize({1500, 1000}, false)());
    defaults.removeObject(QStringLiteral("ExportSharpenIntensity"));
    ASSERT_EQ(rendered.size(), QSize(1500, 1000));
    // The holder spans x 525 to 975; the shadow of radius 5 reaches some 15 pixels past it.
    const QColor inside = rendered.pixelColor(750, 500);
    EXPECT_LT(inside.red(), 30);
    EXPECT_GT(inside.blue(), 200);
    for (const QPoint beside : {QPoint(465, 500), QPoint(1035, 500)}) {
        const QColor background = rendered.pixelColor(beside);
        EXPECT_GE(std::min({background.red(), background.green(), background.blue()}), 250)
            << "at " << beside.x() << ", " << beside.y();
    }
}

TEST_F(ThemeEditingTest, ASaveWhileHoldersChangeWritesThePreviewOfTheCapturedState)
{
    const platform::appkit::Document::WriteJob job =
        document->prepareWriting(LMDocument::typeName, platform::appkit::Document::SaveOperation::save);
    // The person goes on editing while the package is written.
    theme->placeholderShouldDelete(row(2));
    theme->placeholderShouldDelete(row(1));
    const QString location = folder.filePath(QStringLiteral("Saved.Quorvanta"));
    ASSERT_FALSE(job(location));
    const QImage preview(location + QStringLiteral("/QuickLook/Preview.jpg"));
    ASSERT_EQ(preview.size(), QSize(1024, 683));
    // Back's red, below the text's letters.
    const QColor back = preview.pixelColor(341, 417);
    EXPECT_GT(back.red(), 180);
    EXPECT_LT(back.green(), 80);
}
