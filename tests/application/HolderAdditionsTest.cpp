/*
 * Exercises adding holders through the theme controller's toolbar calls, and carrying a package's
 * image holders through a load and a save. The fixture registers the image holder view with the
 * factory, so holders the theme makes can be examined as image holders. Tests fill the theme from
 * a description map or by a toolbar call, then inspect the last holder in the theme's list. Work
 * the controller puts off runs only when a test pumps, so checks before and after that call see
 * different states.
 */
#include "HolderFixtures.h"

#include "application/holders/LMPlaceholderModel.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/package/LMPlaceholderFactory.h"
#include "application/package/LMTemplateCategories.h"

#include "ApplicationFixtures.h"
#include "WatermarkShape.h"

using namespace holdertest;

namespace {

// The theme's image holders are this program's image holders while the test runs.
class AdditionsTest : public HolderTest {
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        LMPlaceholderView::registerWithFactory();
    }
    // Goes in reverse of the set-up: the theme is given an empty description while the maker is
    // still registered, then the maker is cleared, and the base fixture goes last.
    void TearDown() override
    {
        theme.loadThemeDescription({});
        LMPlaceholderFactory::setImageHolderMaker({});
        HolderTest::TearDown();
    }
    // Needs at least one holder in the theme, since back() on an empty list is undefined. Gives
    // null when the last holder is of another kind, which is why callers assert the result.
    LMBasicImageholderView *top() const
    {
        return dynamic_cast<LMBasicImageholderView *>(theme.holders().back().get());
    }
};

}  // namespace

TEST_F(AdditionsTest, ANewImageHolderCopiesTheDefaultAndShowsTheEmptyPictureOnTop)
{
    // The one loaded holder sits at index 0, which DefaultImageholder points to. It is protected
    // and carries an effect, so the checks below can tell what is copied (Invert) from what is not
    // (the protection).
    theme.loadThemeDescription({{QStringLiteral("Placeholders"),
                                 QVariantList{QVariantMap{{QStringLiteral("image.name"), QStringLiteral("NoImage")},
                                                          {QStringLiteral("image.type"), 4},
                                                          {QStringLiteral("isProtected"), true},
                                                          {QStringLiteral("effects"),
                                                           QVariantList{QVariantMap{{QStringLiteral("name"),
                                                                                     QStringLiteral("Invert")}}}}}}},
                                {QStringLiteral("DefaultImageholder"), 0}});
    // Drops any steps left by loading, so that the undo checks below speak of the addition alone.
    undo.removeAllActions();
    LMHolder *added = theme.addImageForToolbar();
    ASSERT_EQ(theme.holders().size(), 2u);
    EXPECT_EQ(theme.holders().back().get(), added);
    EXPECT_EQ(theme.selectedHolder(), added);
    LMBasicImageholderView *holder = top();
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->imageName(), QStringLiteral("NoImage.jpg"));
    EXPECT_EQ(holder->imageType(), LMTemplateCategories::any);
    EXPECT_FALSE(holder->isProtected());
    ASSERT_EQ(holder->effectsChain().size(), 1u);
    EXPECT_EQ(holder->effectsChain().front()->name(), QStringLiteral("Invert"));
    // Lets deferred work finish first, so a step registered late would also be caught by the count
    // below.
    pump();
    // The addition is one undo step; its starting values are no steps of their own.
    ASSERT_TRUE(undo.canUndo());
    undo.undo();
    EXPECT_EQ(theme.holders().size(), 1u);
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(AdditionsTest, ObjectsAndTheWatermarkAreObjectsSelectedOnTheNextPass)
{
    theme.setAspectRatio(16.0 / 9.0);
    struct Case {
        LMHolder *(LMThemeController::*add)();
        QString effect;
        QString image;
    } cases[] = {{&LMThemeController::addObjectForToolbar, QStringLiteral("VXSimpleShadow"), QStringLiteral("NoImage.jpg")},
                 {&LMThemeController::addWatermarkForToolbar, QString(),
                  QStringLiteral("QVX-O#141#Tech - Logo Watermark.png")}};
    // Both rows run on the same theme, so in the second round the object from the first is still
    // selected when the watermark is added.
    for (const Case &c : cases) {
        LMHolder *added = (theme.*c.add)();
        // Unlike the image holder above, which is selected as soon as the call returns, these are
        // selected only after pump().
        EXPECT_NE(theme.selectedHolder(), added);
        pump();
        EXPECT_EQ(theme.selectedHolder(), added);
        LMBasicImageholderView *holder = top();
        ASSERT_TRUE(holder);
        EXPECT_EQ(holder->imageType(), LMTemplateCategories::object);
        EXPECT_FALSE(holder->isProtected());
        EXPECT_EQ(holder->imageName(), c.image);
        // The effect string only decides whether a chain is expected: the object's row names one,
        // so the chain must not be empty, while the watermark's empty string requires an empty
        // chain.
        EXPECT_EQ(holder->effectsChain().empty(), c.effect.isEmpty());
    }
}

// The watermark takes the shape of its picture, which the holder's model knows from the file's
// header while the pixels are still being read, and stands at the canvas's lower right.
TEST_F(AdditionsTest, TheWatermarkIsShapedByItsPictureAsTheModelKnowsIt)
{
    LMPlaceholderView::registerWithFactory();
    const double ratio = 16.0 / 9.0;
    theme.setAspectRatio(ratio);
    const QSizeF picture = applicationtest::watermarkPictureSize();
    ASSERT_GT(picture.height(), 0);
    // A square picture could not tell a holder shaped by its picture from one with equal default
    // sides.
    ASSERT_NE(picture.width(), picture.height());

    LMHolder *added = theme.addWatermarkForToolbar();
    ASSERT_TRUE(added);
    const auto model = std::dynamic_pointer_cast<LMPlaceholderModel>(theme.modelOf(added));
    ASSERT_TRUE(model);
    // Must come straight after the addition, with no pump between, because the shape has to be
    // right before loading ends.
    EXPECT_TRUE(model->isLoading());
    applicationtest::expectWatermarkShapedByItsPicture(*model, ratio, picture);
}

TEST_F(AdditionsTest, ImageHoldersOfAPackageKeepThePlacementTheyDoNotReadYet)
{
    const QVariantMap placed = {{QStringLiteral("image.name"), QStringLiteral("NoImage")},
                                {QStringLiteral("location.x"), 0.25},
                                {QStringLiteral("size.width"), 0.4},
                                {QStringLiteral("proportional"), true}};
    theme.loadThemeDescription({{QStringLiteral("Placeholders"), QVariantList{placed}}});
    ASSERT_TRUE(top());
    QVariantMap resources;
    const QVariantMap saved = theme.saveDescriptionWithResources(resources, false);
    // A missing list or entry turns into an empty map here, so a lost holder shows up as failed
    // comparisons below, not as a crash.
    const QVariantMap holder = saved.value(QStringLiteral("Placeholders")).toList().value(0).toMap();
    for (const QString &key : {QStringLiteral("location.x"), QStringLiteral("size.width"), QStringLiteral("proportional")})
        EXPECT_EQ(holder.value(key), placed.value(key)) << key.toStdString();
    // The name is not kept as written, unlike the three keys above: "NoImage" goes in and
    // "NoImage.jpg" comes out.
    EXPECT_EQ(holder.value(QStringLiteral("image.name")).toString(), QStringLiteral("NoImage.jpg"));
}
