// A document's preview draws a holder from the picture its model keeps of what the holder last
// showed on screen, with no window, for as long as the model is what that picture was made from:
// a change to the crop, the effects or the photo drops it, and the preview is made from the model.
#include "ApplicationFixtures.h"
#include "HolderFixtures.h"

#include "application/holders/LMPlaceholderModel.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/holders/LMTextholderModel.h"
#include "application/package/LMPlaceholderFactory.h"
#include "application/windows/LMThemeController.h"
#include "library/foundation/ImageRecipeBitmaps.h"

#include <functional>

using namespace applicationtest;

namespace {

const QSizeF previewSize(300, 200);

bool near(QColor colour, QColor expected)
{
    return std::abs(colour.red() - expected.red()) < 12 && std::abs(colour.green() - expected.green()) < 12
           && std::abs(colour.blue() - expected.blue()) < 12;
}

class KeptPicturePreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerLibraryFilters();
        ASSERT_TRUE(folder.isValid());
        LMPlaceholderView::registerWithFactory();
        // One red photo holder of half the canvas each way, in its middle, and no window.
        const QString package = folder.filePath(QStringLiteral("Kept.Quorvanta"));
        QDir().mkpath(package);
        holdertest::writePicture(package + QStringLiteral("/Red.png"), QSize(120, 80), Qt::red);
        const QVariantMap holder{{QStringLiteral("image.name"), QStringLiteral("Red.png")},
                                 {QStringLiteral("size.width"), 0.5},
                                 {QStringLiteral("size.height"), 0.5}};
        const QVariantMap description{{QStringLiteral("Placeholders"), QVariantList{holder}},
                                      {QStringLiteral("CanvasSetting"), QVariantMap{{QStringLiteral("aspectRatio"), 1.5}}}};
        theme.showPackage(writePackage(package, description), description);
        ASSERT_EQ(theme.holders().size(), 1U);
        model = std::dynamic_pointer_cast<LMPlaceholderModel>(theme.modelOf(theme.holders().front().get()));
        ASSERT_TRUE(model);
        model->finishLoading();
    }
    void TearDown() override
    {
        LMPlaceholderFactory::setImageHolderMaker({});
        LMPlaceholderFactory::setTextHolderMaker({});
    }

    // What a view keeps once it shows its final picture of the model as it stands: here a green
    // one, which no rendering of the red photo makes.
    void keepGreenPicture()
    {
        QImage green(120, 80, QImage::Format_ARGB32_Premultiplied);
        green.fill(Qt::green);
        model->keepShownPicture({green, QRectF(0, 0, 1, 1), previewSize.width() / previewSize.height(), model->pictureSource()});
    }
    // The middle of the preview, where the holder stands.
    QColor previewMiddle()
    {
        const LMThemeController::Render render = theme.imageWithSize(previewSize, true);
        if (!render)
            return {};
        const QImage preview = QVXExtension::nsImage(render());
        return preview.isNull() ? QColor() : preview.pixelColor(preview.width() / 2, preview.height() / 2);
    }

    QTemporaryDir folder;
    LMThemeController theme;
    std::shared_ptr<LMPlaceholderModel> model;
};

}  // namespace

TEST_F(KeptPicturePreviewTest, ThePreviewDrawsTheKeptPictureWhileTheModelIsWhatItWasMadeFrom)
{
    EXPECT_TRUE(near(previewMiddle(), Qt::red)) << "without a kept picture the model is rendered";
    keepGreenPicture();
    EXPECT_TRUE(near(previewMiddle(), Qt::green)) << "the kept picture is not drawn";
    // Moving the holder on the canvas leaves its picture as it was.
    model->setPosition({0.45, 0.55});
    EXPECT_TRUE(near(previewMiddle(), Qt::green)) << "the kept picture was dropped for a move";
}

TEST_F(KeptPicturePreviewTest, AChangeToTheCropTheEffectsOrThePhotoDropsTheKeptPicture)
{
    const struct Case {
        const char *what;
        std::function<void(LMPlaceholderModel &)> change;
    } cases[] = {
        {"the photo moved in the holder", [](LMPlaceholderModel &m) { m.transform().position = {0.4, 0.5}; }},
        {"the photo zoomed", [](LMPlaceholderModel &m) { m.transform().scale = 1.5; }},
        {"the photo turned", [](LMPlaceholderModel &m) { m.transform().rotation = 90; }},
        {"the photo mirrored", [](LMPlaceholderModel &m) { m.transform().flipped = !m.transform().flipped; }},
        {"an effect added", [](LMPlaceholderModel &m) { m.effects().push_back(holdertest::effectNamed(QStringLiteral("Invert"))); }},
        {"an effect switched off", [](LMPlaceholderModel &m) { m.effects().back()->setValue(QStringLiteral("enabled"), false); }},
        {"the effects removed", [](LMPlaceholderModel &m) { m.effects().clear(); }},
        {"the holder resized", [](LMPlaceholderModel &m) { m.setHolderSize({0.6, 0.4}); }},
        {"another photo", [this](LMPlaceholderModel &m) {
             m.setImage(VXCachedImage::cachedImageFile(
                 holdertest::writePicture(folder.filePath(QStringLiteral("Red again.png")), QSize(120, 80), Qt::red),
                 LMImageholderModel::pictureStrategy));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        keepGreenPicture();
        ASSERT_TRUE(model->shownPictureForCanvas(previewSize));
        c.change(*model);
        EXPECT_FALSE(model->shownPictureForCanvas(previewSize)) << "the kept picture outlived the change";
        EXPECT_FALSE(near(previewMiddle(), Qt::green)) << "the preview drew the picture of the holder before the change";
    }
}

TEST_F(KeptPicturePreviewTest, AKeptPictureTooSmallOrOfAnotherCanvasShapeIsNotDrawnButKept)
{
    keepGreenPicture();
    // A preview more than twice the picture's size, and one of a square canvas.
    EXPECT_FALSE(model->shownPictureForCanvas(previewSize * 2.5));
    EXPECT_FALSE(model->shownPictureForCanvas(QSizeF(200, 200)));
    EXPECT_TRUE(near(previewMiddle(), Qt::green));
}

TEST(KeptTextPicture, ANewTextFontColourOrAlignmentDropsTheKeptPictureOfATextHolder)
{
    const struct Case {
        const char *what;
        std::function<void(LMTextholderModel &)> change;
    } cases[] = {
        {"another text", [](LMTextholderModel &m) { m.setText(QStringLiteral("Other")); }},
        {"another font", [](LMTextholderModel &m) { m.setFontName(QStringLiteral("Courier")); }},
        {"another colour", [](LMTextholderModel &m) { m.setColor(platform::foundation::Color::calibratedWhite(1, 1)); }},
        {"another alignment", [](LMTextholderModel &m) { m.setAlignment(2); }},
    };
    QImage picture(160, 120, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::green);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LMTextholderModel model;
        model.keepShownPicture({picture, QRectF(0, 0, 1, 1), previewSize.width() / previewSize.height(), model.pictureSource()});
        ASSERT_TRUE(model.shownPictureForCanvas(previewSize));
        c.change(model);
        EXPECT_FALSE(model.shownPictureForCanvas(previewSize)) << "the kept picture outlived the change";
    }
}
