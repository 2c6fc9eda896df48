// The image holder's state saved and copied on its own, with no view and no window.
#include "application/holders/LMCanvasModel.h"
#include "application/holders/LMTextholderModel.h"
#include "application/package/LMImageLocator.h"
#include "application/windows/LMThemeController.h"

#include "library/effects/LibraryFilters.h"
#include "library/effects/VXEffectsCatalog.h"
#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QObject>
#include <QTemporaryDir>

namespace {

VXCachedImage::Pointer redPicture()
{
    QImage bitmap(60, 40, QImage::Format_RGB32);
    bitmap.fill(Qt::red);
    return VXCachedImage::cachedNSImage(bitmap, VXCachedImage::CacheStrategy::DropAfterFiveMinutes);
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

// A half-transparent picture of 60 × 40 pixels saved as a PNG file; answers whether it was.
bool writeGlass(const QString &path)
{
    QImage bitmap(60, 40, QImage::Format_ARGB32);
    bitmap.fill(QColor(0, 0, 255, 128));
    return bitmap.save(path);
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

// Each kind of holder's model writes the keys of its kind: the placement, the text, the view.
TEST(ImageholderModel, EachKindWritesItsOwnKeysFromItsState)
{
    registerLibraryFilters();
    LMTextholderModel text;
    text.setPosition({0.3, 0.6});
    text.setPositionZ(-0.2);
    text.rotation() = {10, 20, 30};
    text.setHolderSize({0.4, 0.1});
    text.setProportional(true);
    text.setText(QStringLiteral("Happy birthday"));
    text.setAlignment(2);
    text.setAutoAdjust(false);
    text.setImage(redPicture());
    text.setImageName(QStringLiteral("QRX-I#008#UserImage.png"));
    text.setImageLocation(LMImageLocator::outside);
    LMCanvasModel canvas;
    canvas.setFov(90);
    canvas.setAspectRatio(1.5);

    QVariantMap resources;
    const QVariantMap placed = text.describe(&resources, false);
    const QVariantMap background = canvas.describe(&resources, false);
    struct Case {
        const QVariantMap &description;
        QString key;
        QVariant value;
    } cases[] = {{placed, LMPlaceholderModel::keyLocationX, 0.3},
                 {placed, LMPlaceholderModel::keyLocationY, 0.6},
                 {placed, LMPlaceholderModel::keyLocationZ, -0.2},
                 {placed, LMPlaceholderModel::keyRotationY, 20.0},
                 {placed, LMPlaceholderModel::keySizeWidth, 0.4},
                 {placed, LMPlaceholderModel::keyProportional, true},
                 {placed, LMTextholderModel::keyText, QStringLiteral("Happy birthday")},
                 {placed, LMTextholderModel::keyAlign, 2},
                 {placed, LMTextholderModel::keyAutoAdjust, false},
                 {background, LMCanvasModel::keyCanvasAspectRatio, 1.5},
                 {background, LMCanvasModel::keyDepthFactor, 1.0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        ASSERT_TRUE(c.description.contains(c.key));
        EXPECT_NEAR(c.description.value(c.key).toDouble(), c.value.toDouble(), 1e-9);
        EXPECT_EQ(c.description.value(c.key).toString(), c.value.toString());
    }
    // The drawn text is made again on loading: its picture never goes into the package.
    EXPECT_FALSE(resources.contains(text.imageName()));
}

TEST(ImageholderModel, DescribedForKeepingItWaitsForAPictureStillBeingReadWithNoView)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Glass.png"));
    ASSERT_TRUE(writeGlass(path));

    LMImageholderModel model;
    model.setImageName(QStringLiteral("Glass.png"));
    model.setImageLocation(LMImageLocator::outside);
    const QObject context;
    model.setPendingLoad(std::make_unique<LMImageLoad>(path, [] {}, &context));
    ASSERT_TRUE(model.isLoading());

    const QVariantMap description = model.completeDescription(nullptr, false);
    EXPECT_FALSE(model.isLoading());
    const VXCachedImage::Pointer picture = description.value(LMImageholderModel::keyImage).value<VXCachedImage::Pointer>();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelSize(), QSizeF(60, 40));
    EXPECT_EQ(description.value(LMImageholderModel::keyName).toString(), QStringLiteral("Glass.png"));
    EXPECT_TRUE(description.value(LMImageholderModel::keyInside).toBool());
}

// A photo taken into a model alone, as pasting and adding a holder take it: the theme names the
// person's picture, the place it comes from gives the kind, and whoever follows the holder
// learns what was replaced, for the undo step.
TEST(ImageholderModel, APhotoTakenWithNoViewIsNamedAndKindedAndReportsWhatItReplaced)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    LMThemeController theme;
    theme.setLoadBundle(folder.path());
    struct Case {
        int typeBefore;
        int typeAfter;
        std::optional<int> typeReplaced;
    } cases[] = {{2, 0, 2}, {0, 0, 0}, {3, 3, std::nullopt}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.typeBefore);
        LMImageholderModel model;
        model.setImage(redPicture());
        model.setImageName(QStringLiteral("QRX-I#007#UserImage.jpg"));
        model.setDisplayName(QStringLiteral("Beach"));
        model.setImageLocation(LMImageLocator::resource);
        model.setImageType(c.typeBefore);
        const VXCachedImage::Pointer before = model.image();
        std::optional<LMImageholderModel::Replaced> told;
        model.setPhotoTaken([&told](const LMImageholderModel::Replaced &replaced) { told = replaced; });

        QImage glass(30, 20, QImage::Format_ARGB32);
        glass.fill(QColor(0, 0, 255, 128));
        const VXCachedImage::Pointer photo = VXCachedImage::cachedNSImage(glass, LMImageholderModel::pictureStrategy);
        model.takePhoto(photo, QStringLiteral("Pasted Image.png"), &theme);

        EXPECT_EQ(model.image(), photo);
        EXPECT_TRUE(model.transform().inside);
        EXPECT_EQ(model.imageLocation(), LMImageLocator::outside);
        EXPECT_EQ(model.imageType(), c.typeAfter);
        EXPECT_EQ(model.displayName(), QStringLiteral("Pasted Image"));
        const QString name = model.imageName();
        EXPECT_TRUE(name.startsWith(QStringLiteral("QRX-I#")) && name.endsWith(QStringLiteral("#UserImage.png"))) << name.toStdString();
        // Saved, the picture goes into the package under that name.
        QVariantMap resources;
        EXPECT_EQ(model.describe(&resources, false).value(LMImageholderModel::keyName).toString(), name);
        EXPECT_EQ(resources.value(name).value<VXCachedImage::Pointer>(), photo);

        ASSERT_TRUE(told);
        EXPECT_EQ(told->imageType, c.typeReplaced);
        EXPECT_EQ(told->displayName, QStringLiteral("Beach"));
        EXPECT_EQ(told->imageName, QStringLiteral("QRX-I#007#UserImage.jpg"));
        EXPECT_EQ(told->image, before);
    }
}

// A name that finds no readable picture leaves the holder the shared empty picture, as adding an
// empty holder asks; with no owner the model still takes it.
TEST(ImageholderModel, ANameWithNoReadablePictureTakesTheEmptyPicture)
{
    LMImageholderModel model;
    model.setImage(redPicture());
    model.takePhoto(nullptr, QStringLiteral("Missing.jpg"), nullptr);
    EXPECT_EQ(model.image(), LMImageholderModel::emptyImage());
    EXPECT_EQ(model.imageName(), QStringLiteral("NoImage.jpg"));
    EXPECT_EQ(model.imageLocation(), LMImageLocator::resource);
    EXPECT_FALSE(model.transform().inside);
}

// A photo pasted or dropped into a model alone lets go of the cloud photo the holder stood for,
// in a step of the theme's undo manager that brings it back, and redo lets it go again. A holder
// that stood for none records nothing.
TEST(ImageholderModel, APhotoBroughtWithNoViewLetsTheCloudPhotoGoAndUndoBringsItBack)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    platform::foundation::UndoManager undo;
    LMThemeController theme;
    theme.setLoadBundle(folder.path());
    theme.setUndoManager(&undo);
    for (const QString &cloud : {QStringLiteral("cloud-7"), QString()}) {
        SCOPED_TRACE(cloud.toStdString());
        undo.removeAllActions();
        LMImageholderModel model;
        model.setImage(redPicture());
        if (!cloud.isNull())
            model.setCloudIdentifier(cloud);

        const VXCachedImage::Pointer photo = redPicture();
        model.takeBroughtPhoto(photo, QStringLiteral("Pasted Image.png"), &theme);
        EXPECT_EQ(model.image(), photo);
        EXPECT_TRUE(model.cloudIdentifier().isEmpty());
        EXPECT_FALSE(model.describe(nullptr, false).contains(LMImageholderModel::keyCloud));
        ASSERT_EQ(undo.canUndo(), !cloud.isNull());
        if (cloud.isNull())
            continue;

        undo.undo();
        EXPECT_EQ(model.cloudIdentifier(), cloud);
        EXPECT_EQ(model.describe(nullptr, false).value(LMImageholderModel::keyCloud).toString(), cloud);
        ASSERT_TRUE(undo.canRedo());
        undo.redo();
        EXPECT_TRUE(model.cloudIdentifier().isEmpty());
        EXPECT_TRUE(undo.canUndo());
    }
}

// A cloud photo dropped on a model alone: undo brings back the one it stood for before, and a
// holder that stood for none keeps the new one, as loading a document never records a step.
TEST(ImageholderModel, ACloudPhotoChangedWithNoViewIsUndoneToTheOneBefore)
{
    platform::foundation::UndoManager undo;
    struct Case {
        QString before;
        bool undoable;
        QString afterUndo;
    } cases[] = {{QStringLiteral("cloud-1"), true, QStringLiteral("cloud-1")},
                 {QString(), false, QStringLiteral("cloud-42")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.before.toStdString());
        undo.removeAllActions();
        LMImageholderModel model;
        if (!c.before.isNull())
            model.setCloudIdentifier(c.before);
        model.changeCloudIdentifier(QStringLiteral("cloud-42"), &undo);
        EXPECT_EQ(model.cloudIdentifier(), QStringLiteral("cloud-42"));
        ASSERT_EQ(undo.canUndo(), c.undoable);
        if (c.undoable)
            undo.undo();
        EXPECT_EQ(model.cloudIdentifier(), c.afterUndo);
    }
}

// A holder renamed with no view: one step named for renaming, which undo and redo play back,
// each change told to whoever follows; the name it has already records nothing, and no name
// gives the one made from the picture.
TEST(ImageholderModel, ARenameWithNoViewIsOneFollowedUndoStep)
{
    platform::foundation::UndoManager undo;
    LMImageholderModel model;
    model.setDisplayName(QStringLiteral("Beach"));
    QStringList told;
    model.setDisplayNameChanged([&] { told << model.displayName(); });

    model.changeDisplayName(QStringLiteral("Beach"), &undo);
    EXPECT_FALSE(undo.canUndo());
    EXPECT_TRUE(told.isEmpty());
    model.changeDisplayName(QStringLiteral("Harbour"), &undo);
    EXPECT_EQ(model.displayName(), QStringLiteral("Harbour"));
    ASSERT_TRUE(undo.canUndo());
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Rename Image"));
    undo.undo();
    EXPECT_EQ(model.displayName(), QStringLiteral("Beach"));
    ASSERT_TRUE(undo.canRedo());
    EXPECT_EQ(undo.redoActionName(), QStringLiteral("Rename Image"));
    undo.redo();
    EXPECT_EQ(model.displayName(), QStringLiteral("Harbour"));
    EXPECT_EQ(told, (QStringList{QStringLiteral("Harbour"), QStringLiteral("Beach"), QStringLiteral("Harbour")}));

    model.changeDisplayName(QString(), nullptr);
    EXPECT_EQ(model.displayName(), QStringLiteral("Unnamed Image"));
}

// A picture read in the background has its size from the file's header before its pixels are in,
// so that what is sized by the picture needs no view; a file without a header cheap to read
// starts nothing.
TEST(ImageholderModel, APictureBeingReadIsSizedFromItsHeaderWithNoView)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Wide.png"));
    ASSERT_TRUE(writeGlass(path));
    const QString notes = folder.filePath(QStringLiteral("notes.png"));
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();

    LMImageholderModel model;
    EXPECT_EQ(model.pictureSize(), QSizeF(0, 0));
    const QObject context;
    EXPECT_FALSE(model.startLoading(notes, &context));
    EXPECT_FALSE(model.isLoading());

    model.setImage(redPicture());
    ASSERT_TRUE(model.startLoading(path, &context));
    EXPECT_TRUE(model.isLoading());
    EXPECT_EQ(model.image(), nullptr);
    EXPECT_EQ(model.pictureSize(), QSizeF(60, 40));
    EXPECT_TRUE(model.transform().inside);
    model.finishLoading();
    EXPECT_FALSE(model.isLoading());
    ASSERT_TRUE(model.image());
    EXPECT_EQ(model.pictureSize(), QSizeF(60, 40));
}
