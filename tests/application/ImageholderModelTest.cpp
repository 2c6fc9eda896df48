// The image holder's state saved and copied on its own, with no view and no window.
#include "application/holders/LMImageholderModel.h"
#include "application/package/LMImageLocator.h"

#include "library/effects/LibraryFilters.h"
#include "library/effects/VXEffectsCatalog.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

VXCachedImage::Pointer redPicture()
{
    QImage bitmap(60, 40, QImage::Format_RGB32);
    bitmap.fill(Qt::red);
    return VXCachedImage::cachedNSImage(bitmap, 3);
}

// A model as a person leaves it: a photo moved, turned, mirrored and zoomed, with two effects.
void fill(LMImageholderModel &model, int location)
{
    model.setImage(redPicture());
    model.setImageName(QStringLiteral("QRX-I#007#UserImage.jpg"));
    model.setDisplayName(QStringLiteral("Beach"));
    model.setImageLocation(location);
    model.setImageType(2);
    model.setIsProtected(true);
    model.transform() = {QPointF(0.25, 0.75), 1.5, 30.0, true, false};
    for (const QString &name : {QStringLiteral("Invert"), QStringLiteral("Blur")})
        model.effects().push_back(VXEffectsCatalog::effectForSettings({{QStringLiteral("name"), name}}));
}

QStringList effectNames(const QVariantMap &description)
{
    QStringList names;
    for (const QVariant &settings : description.value(LMImageholderModel::keyEffects).toList())
        names.append(settings.toMap().value(QStringLiteral("name")).toString());
    return names;
}

}  // namespace

TEST(ImageholderModel, ItsDescriptionSaysWhereThePictureLiesAndWhatEffectsItPassesThrough)
{
    registerLibraryFilters();
    LMImageholderModel model;
    fill(model, LMImageLocator::outside);
    model.keepOtherKeys({{QStringLiteral("location.x"), 0.4}, {LMImageholderModel::keyScale, 9.0}});
    QVariantMap resources;
    const QVariantMap description = model.describe(&resources, false);
    EXPECT_EQ(description.value(LMImageholderModel::keyName).toString(), QStringLiteral("QRX-I#007#UserImage.jpg"));
    EXPECT_EQ(description.value(LMImageholderModel::keyDisplayName).toString(), QStringLiteral("Beach"));
    EXPECT_EQ(description.value(LMImageholderModel::keyType).toInt(), 2);
    EXPECT_TRUE(description.value(LMImageholderModel::keyProtected).toBool());
    EXPECT_EQ(description.value(LMImageholderModel::keyX).toDouble(), 0.25);
    EXPECT_EQ(description.value(LMImageholderModel::keyY).toDouble(), 0.75);
    EXPECT_EQ(description.value(LMImageholderModel::keyScale).toDouble(), 1.5);
    EXPECT_EQ(description.value(LMImageholderModel::keyRotation).toDouble(), 30.0);
    EXPECT_TRUE(description.value(LMImageholderModel::keyFlipped).toBool());
    EXPECT_FALSE(description.value(LMImageholderModel::keyInside).toBool());
    EXPECT_EQ(effectNames(description), (QStringList{QStringLiteral("Invert"), QStringLiteral("Blur")}));
    // A key the holder does not read goes back as it came; its own keys come from its state.
    EXPECT_EQ(description.value(QStringLiteral("location.x")).toDouble(), 0.4);
    // Saved into a package, the location is found again from the file, so it is not written.
    EXPECT_FALSE(description.contains(LMImageholderModel::keyLocation));
    EXPECT_FALSE(description.contains(LMImageholderModel::keyImage));
}

// Only a picture from outside the package and the application is stored with the holder; a
// copy in memory carries the picture itself and where it lies, whatever it is.
TEST(ImageholderModel, SavedItStoresOnlyAPictureFromOutsideAndCopiedItCarriesThePicture)
{
    registerLibraryFilters();
    struct Case {
        int location;
        bool suppressImages;
        bool stored;
    } cases[] = {{LMImageLocator::outside, false, true},
                 {LMImageLocator::outside, true, false},
                 {LMImageLocator::resource, false, false},
                 {LMImageLocator::background, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "location " << c.location << " suppressed " << c.suppressImages);
        LMImageholderModel model;
        fill(model, c.location);
        QVariantMap resources;
        model.describe(&resources, c.suppressImages);
        EXPECT_EQ(resources.contains(model.imageName()), c.stored);
        if (c.stored) {
            EXPECT_EQ(resources.value(model.imageName()).value<VXCachedImage::Pointer>(), model.image());
        }

        const QVariantMap copy = model.describe(nullptr, false);
        EXPECT_EQ(copy.value(LMImageholderModel::keyImage).value<VXCachedImage::Pointer>(), model.image());
        EXPECT_EQ(copy.value(LMImageholderModel::keyLocation).toInt(), c.location);
        EXPECT_EQ(effectNames(copy), (QStringList{QStringLiteral("Invert"), QStringLiteral("Blur")}));
    }
}
