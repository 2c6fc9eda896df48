/*
 * Checks how an image holder finds, loads, names, changes and stores its picture. Holders are
 * filled through setupWithDictionary(), from a description, or through loadImage(), with a chosen
 * file, and are then judged by their getters, by the dictionary and resources they save, and by
 * the undo manager. Reading a description must leave nothing to undo, whereas a load or a changed
 * value is an edit. Some results arrive on a later pass of the event loop, so pump() comes before
 * the checks that depend on them.
 */
#include "HolderFixtures.h"

#include "application/package/LMImageLocator.h"
#include "application/package/LMTemplateCategories.h"

#include "platform/foundation/LogCapture.h"
#include "platform/foundation/NotificationCenter.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>

#include <sys/stat.h>
#include <sys/types.h>

#include <cmath>

using namespace holdertest;

namespace {

const QString nameKey = QStringLiteral("image.name");

}  // namespace

TEST_F(HolderTest, ABackgroundOfTheApplicationIsABackgroundAndProtectedUnlessTheDescriptionSaysNo)
{
    // Declared ahead of the holders so that the background exists for as long as they name it.
    TemporaryBackground background;
    struct Case {
        QVariant isProtected;
        // The invalid QVariant stands for a description without the key, which is how the default
        // is tested: a background is then protected. An explicit false is the one case that lifts
        // it.
        bool expected;
    } cases[] = {{QVariant(), true}, {false, false}, {true, true}};
    for (const Case &c : cases) {
        QVariantMap description = {{nameKey, background.name}};
        if (c.isProtected.isValid())
            description.insert(QStringLiteral("isProtected"), c.isProtected);
        auto made = makeHolder();
        made->setupWithDictionary(description);
        EXPECT_EQ(made->imageLocation(), LMImageLocator::background);
        EXPECT_EQ(made->imageType(), LMTemplateCategories::background);
        EXPECT_EQ(made->isProtected(), c.expected);
        EXPECT_NE(made->image(), LMBasicImageholderView::emptyImage());
    }
    // The application's watermark is an object.
    auto object = makeHolder();
    object->setupWithDictionary(LMThemeController::builtInWatermark());
    EXPECT_EQ(object->imageLocation(), LMImageLocator::object);
    EXPECT_EQ(object->imageType(), LMTemplateCategories::object);
    EXPECT_TRUE(object->imageInside());
}

TEST_F(HolderTest, ADescriptionWithoutANameGetsAUserImageNameAndTheEmptyImage)
{
    // An empty description still yields a name a picture could be stored under, although no
    // picture is there. The generated name therefore says nothing about whether the holder is
    // filled; the image does.
    holder->setupWithDictionary({});
    EXPECT_TRUE(holder->imageName().startsWith(QStringLiteral("QRX-I#"))) << holder->imageName().toStdString();
    EXPECT_TRUE(holder->imageName().endsWith(QStringLiteral(".jpg")));
    EXPECT_EQ(holder->imageLocation(), LMImageLocator::resource);
    EXPECT_EQ(holder->image(), LMBasicImageholderView::emptyImage());
    EXPECT_EQ(holder->displayName(), QStringLiteral("UserImage"));
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(HolderTest, ACategoryOutsideTheTablesOrOfAnotherKindCountsAsMissing)
{
    writePicture(inPackage(QStringLiteral("photo.jpg")), QSize(8, 8), Qt::red);
    // The numbers -1 and 9 lie just outside the range, as 8 is accepted below. The others test the
    // kind of value: a fraction is not rounded, the text "3" is not converted, and neither NaN,
    // infinity nor a list may reach a table as an index.
    const QVariant types[] = {-1, 9, 2.5, QStringLiteral("3"), std::nan(""), INFINITY, QVariantList{1}};
    for (const QVariant &type : types) {
        auto made = makeHolder();
        made->setupWithDictionary({{nameKey, QStringLiteral("photo.jpg")}, {QStringLiteral("image.type"), type}});
        EXPECT_EQ(made->imageType(), LMTemplateCategories::any) << type.toString().toStdString();
        // The bad category does not spoil the rest of the description: the picture is still found
        // in the package.
        EXPECT_EQ(made->imageLocation(), LMImageLocator::outside);
    }
    auto chosen = makeHolder();
    chosen->setupWithDictionary({{nameKey, QStringLiteral("photo.jpg")}, {QStringLiteral("image.type"), 8}});
    EXPECT_EQ(chosen->imageType(), LMTemplateCategories::overview);
}

// Names that a crafted template or a pasted holder could carry: none may reach a file outside the
// package and the program's resources, nor anything but a regular file.
TEST_F(HolderTest, CraftedNamesLoadNothing)
{
    // The targets are real, readable pictures, so a refusal comes from where they lie and not from
    // a missing file.
    QTemporaryDir outside;
    const QString secret = writePicture(outside.path() + QStringLiteral("/secret.png"), QSize(8, 8), Qt::blue);
    // A sibling whose name begins like the package's.
    const QString sibling = package.path() + QStringLiteral("-other");
    QDir().mkpath(sibling);
    writePicture(sibling + QStringLiteral("/near.png"), QSize(8, 8), Qt::blue);
    // Both links have harmless names inside the package, so a check of the name alone would pass
    // them; the path has to be resolved first. The second leads to the sibling folder, which a
    // plain comparison of path beginnings would take for the package itself.
    QFile::link(secret, inPackage(QStringLiteral("link.png")));
    QFile::link(sibling + QStringLiteral("/near.png"), inPackage(QStringLiteral("prefix.png")));
    // Opening a pipe for reading waits for a writer, so a holder that tried it would hang the test
    // here.
    ASSERT_EQ(mkfifo(inPackage(QStringLiteral("fifo.png")).toLocal8Bit().constData(), 0600), 0);
    QDir().mkpath(inPackage(QStringLiteral("folder.png")));
    // Climbs out of the package and down into its sibling, as in "../name-other/near.png". The
    // list below also holds the same path with its dots percent-encoded, in case a name is decoded
    // after it was checked.
    const QString relativeOut = QStringLiteral("../") + QFileInfo(sibling).fileName() + QStringLiteral("/near.png");

    const QString names[] = {secret,
                             relativeOut,
                             QStringLiteral("%2e%2e/") + QFileInfo(sibling).fileName() + QStringLiteral("/near.png"),
                             QStringLiteral("file://") + secret,
                             QStringLiteral("link.png"),
                             QStringLiteral("prefix.png"),
                             QStringLiteral("fifo.png"),
                             QStringLiteral("folder.png"),
                             QStringLiteral("~/secret.png")};
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        // The lookup is asked directly, and then a whole setup is made from the same name, so that
        // no second way of loading gets round the lookup.
        EXPECT_FALSE(holder->pathForImageName(name));
        auto made = makeHolder();
        made->setupWithDictionary({{nameKey, name}});
        EXPECT_EQ(made->image(), LMBasicImageholderView::emptyImage());
        // Had a picture slipped in, saving would copy it into the document; the empty resources
        // show that nothing is carried along.
        QVariantMap resources;
        made->saveDictionaryWithResources(resources, false);
        EXPECT_TRUE(resources.isEmpty());
    }
    // A link that stays inside the package is followed.
    writePicture(inPackage(QStringLiteral("real.png")), QSize(8, 8), Qt::red);
    // The answer is the link's target, not the link: what was checked is also the path that gets
    // opened.
    QFile::link(inPackage(QStringLiteral("real.png")), inPackage(QStringLiteral("alias.png")));
    EXPECT_EQ(holder->pathForImageName(QStringLiteral("alias.png")),
              QFileInfo(inPackage(QStringLiteral("real.png"))).canonicalFilePath());
}

TEST_F(HolderTest, StoredNamesAreFoundInThePackageAndTheResourcesWithOrWithoutExtension)
{
    writePicture(inPackage(QStringLiteral("QRX-I#004#UserImage.png")), QSize(8, 8), Qt::red);
    // The name without its extension finds the same .png file. "NoImage" was not written to the
    // package, so it has to come from the program's resources.
    EXPECT_TRUE(holder->pathForImageName(QStringLiteral("QRX-I#004#UserImage.png")));
    EXPECT_TRUE(holder->pathForImageName(QStringLiteral("QRX-I#004#UserImage")));
    EXPECT_TRUE(holder->pathForImageName(QStringLiteral("NoImage")));
    // By type tag and index alone, never the thumbnail.
    const std::optional<QString> object = holder->pathForImageName(QStringLiteral("QVX-O#141#Renamed.png"));
    ASSERT_TRUE(object);
    EXPECT_FALSE(object->contains(QStringLiteral("-thumb")));
    // The location is judged from the path found: a file among the program's objects is an object,
    // and a file in the package counts as outside.
    EXPECT_EQ(LMImageLocator::imageLocationForPath(object), LMImageLocator::object);
    EXPECT_EQ(LMImageLocator::imageLocationForPath(inPackage(QStringLiteral("QRX-I#004#UserImage.png"))),
              LMImageLocator::outside);
}

TEST_F(HolderTest, APersonsPictureGetsAUserImageNameAndIsStoredUnderIt)
{
    const QString alpha = imagingData(QStringLiteral("alpha.png"));
    ASSERT_TRUE(QFileInfo::exists(alpha));
    // The empty description gives the holder a .jpg name first, so the .png ending checked below
    // shows that the load made a new name from the chosen file.
    holder->setupWithDictionary({});
    holder->loadImage(nullptr, alpha);
    EXPECT_EQ(holder->imageLocation(), LMImageLocator::outside);
    EXPECT_TRUE(holder->imageName().startsWith(QStringLiteral("QRX-I#")));
    EXPECT_TRUE(holder->imageName().endsWith(QStringLiteral(".png")));
    EXPECT_EQ(holder->displayName(), QStringLiteral("alpha"));
    EXPECT_TRUE(holder->imageInside());
    QVariantMap resources;
    const QVariantMap description = holder->saveDictionaryWithResources(resources, false);
    // The name in the description is also the key in the resources; if the two differed, the saved
    // document would name a picture it does not hold. The resource is the holder's own image
    // object, not a second reading of the file.
    EXPECT_EQ(description.value(nameKey).toString(), holder->imageName());
    EXPECT_EQ(resources.value(holder->imageName()).value<VXCachedImage::Pointer>(), holder->image());
    EXPECT_FALSE(description.contains(QStringLiteral("image.location")));
    // The load is one step.
    pump();
    ASSERT_TRUE(undo.canUndo());
    undo.undo();
    EXPECT_EQ(holder->image(), LMBasicImageholderView::emptyImage());
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(HolderTest, ALoadedImageKeepsACategoryThePersonChoseUnlessItIsABackgroundOrObject)
{
    const QString photo = writePicture(inPackage(QStringLiteral("own.png")), QSize(8, 8), Qt::red);
    // Category 5 survives a photo from the package. Category 2, that of objects, cannot belong to
    // such a photo and falls back to 0. An object of the program takes 2, whatever was chosen
    // before.
    struct Case {
        QString name;
        int typeBefore, typeAfter;
    } cases[] = {{photo, 5, 5}, {photo, 2, 0}, {QStringLiteral("Objects/QVX-O#141#Tech - Logo Watermark"), 5, 2}};
    for (const Case &c : cases) {
        auto made = makeHolder();
        made->setupWithDictionary({{QStringLiteral("image.type"), c.typeBefore}});
        made->loadImage(nullptr, c.name);
        EXPECT_EQ(made->imageType(), c.typeAfter) << c.name.toStdString();
    }
}

TEST_F(HolderTest, UniqueNamesCountUpFromTwo)
{
    const QStringList taken = {QStringLiteral("a.jpg"), QStringLiteral("a 2.jpg"), QStringLiteral("b.png")};
    // For "a.jpg" both the name and "a 2.jpg" are taken, so 3 is the first free number. A name
    // without an extension is compared by its stem: "b" collides with "b.png" and becomes "b
    // 2.png". The free "c" gets .png, and "d.tiff" stays as it is.
    struct Case {
        QString name, unique;
    } cases[] = {{QStringLiteral("a.jpg"), QStringLiteral("a 3.jpg")},
                 {QStringLiteral("b"), QStringLiteral("b 2.png")},
                 {QStringLiteral("c"), QStringLiteral("c.png")},
                 {QStringLiteral("d.tiff"), QStringLiteral("d.tiff")}};
    for (const Case &c : cases)
        EXPECT_EQ(LMBasicImageholderView::uniqueName(c.name, taken), c.unique);
    // Without a name to start from, eight characters are made up, again avoiding those taken.
    const QString random = LMBasicImageholderView::uniqueName(std::nullopt, taken);
    EXPECT_EQ(random.size(), 8);
    EXPECT_FALSE(taken.contains(random));
}

TEST_F(HolderTest, TheSameDisplayNameIsNoStepAndAClearedOneFallsBack)
{
    holder->loadImage(nullptr, writePicture(inPackage(QStringLiteral("mine.png")), QSize(8, 8), Qt::red));
    holder->setDisplayName(QStringLiteral("Holiday"));
    // The load and the first naming are steps of their own; they are dropped so that canUndo()
    // tells just of what follows.
    undo.removeAllActions();
    int posted = 0;
    const auto token = platform::foundation::NotificationCenter::defaultCenter().addObserver(
        LMBasicImageholderView::imageViewChangedNotification, static_cast<const QObject *>(holder.get()),
        [&posted](const platform::foundation::Notification &) { ++posted; });
    holder->setDisplayName(QStringLiteral("Holiday"));
    EXPECT_EQ(posted, 0);
    EXPECT_FALSE(undo.canUndo());
    holder->setDisplayName(QString());
    EXPECT_EQ(holder->displayName(), QStringLiteral("Unnamed Image"));
    EXPECT_EQ(posted, 1);
    pump();
    undo.undo();
    EXPECT_EQ(holder->displayName(), QStringLiteral("Holiday"));
    // The observer writes to a local counter, so it has to go before the counter does; the holder
    // outlives this function and could still post.
    platform::foundation::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(HolderTest, ADescriptionWrittenInMemoryReadsBackTheSame)
{
    TemporaryBackground background;
    // The values are told apart easily from one another, so a mixed-up key shows. The rotation is
    // given as -30 and must read back as 330, the same angle counted from 0 to 360.
    holder->setupWithDictionary({{nameKey, background.name},
                                 {QStringLiteral("image.scale"), 2.5},
                                 {QStringLiteral("image.rotation"), -30.0},
                                 {QStringLiteral("image.flipped"), true},
                                 {QStringLiteral("image.x"), 0.25},
                                 {QStringLiteral("image.y"), 0.75},
                                 {QStringLiteral("isProtected"), false},
                                 {QStringLiteral("image.type"), 6},
                                 {QStringLiteral("overlay.blend"), QStringLiteral("Multiply")},
                                 {QStringLiteral("overlay.intensity"), 0.5},
                                 {QStringLiteral("location.x"), 0.1},
                                 {QStringLiteral("effects"),
                                  QVariantList{QVariantMap{{QStringLiteral("name"), QStringLiteral("VXSimpleShadow")}},
                                               QVariantMap{{QStringLiteral("name"), QStringLiteral("Invert")}}}}});
    const QVariantMap copy = holder->saveDictionary();
    auto read = makeHolder();
    read->setupWithDictionary(copy);
    // Both holders share one image object, since the description names the background and the
    // cache answers with the picture already loaded.
    EXPECT_EQ(read->image(), holder->image());
    EXPECT_EQ(read->imageLocation(), LMImageLocator::background);
    EXPECT_EQ(read->imageType(), LMTemplateCategories::action);
    EXPECT_DOUBLE_EQ(read->imageScale(), 2.5);
    EXPECT_DOUBLE_EQ(read->imageRotation(), 330.0);
    EXPECT_TRUE(read->imageFlipped());
    EXPECT_EQ(read->imagePosition(), QPointF(0.25, 0.75));
    EXPECT_FALSE(read->isProtected());
    ASSERT_EQ(read->effectsChain().size(), 2u);
    EXPECT_EQ(read->effectsSettings(), holder->effectsSettings());
    const QVariantMap again = read->saveDictionary();
    // These entries are compared between the two saved dictionaries, which shows that they survive
    // a full round of writing, reading and writing.
    for (const QString &key : {QStringLiteral("overlay.blend"), QStringLiteral("overlay.intensity"),
                               QStringLiteral("location.x"), nameKey})
        EXPECT_EQ(again.value(key), copy.value(key)) << key.toStdString();
    // Into a package an application image is only named.
    QVariantMap resources;
    read->saveDictionaryWithResources(resources, false);
    EXPECT_TRUE(resources.isEmpty());
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(HolderTest, TransformSettersRoundLimitAndAnnounce)
{
    holder->setImagePosition({0.51, 0.49});
    EXPECT_EQ(holder->imagePosition(), QPointF(0.51, 0.49));
    undo.removeAllActions();
    // The new position differs by 0.00004, which rounding removes. What is left equals the stored
    // value, so no undo step may appear.
    holder->setImagePosition({0.51004, 0.49004});
    EXPECT_EQ(holder->imagePosition(), QPointF(0.51, 0.49));
    EXPECT_FALSE(undo.canUndo());

    struct Case {
        double given, stored;
    } angles[] = {{-90, 270}, {725, 5}};
    for (const Case &c : angles) {
        holder->setImageRotation(c.given);
        EXPECT_DOUBLE_EQ(holder->imageRotation(), c.stored);
    }

    QStringList announced;
    QObject::connect(holder.get(), &LMBasicImageholderView::valueChanged,
                     [&announced](const QString &key) { announced.append(key); });
    // Setting 0.5 announces nothing, even after a pass of the loop. 20 is cut to the limit of 10,
    // so whoever set it holds a wrong number and has to be told; that happens once, on the next
    // pass.
    holder->setImageScale(0.5);
    pump();
    EXPECT_FALSE(announced.contains(QStringLiteral("imageScale")));
    holder->setImageScale(20);
    EXPECT_DOUBLE_EQ(holder->imageScale(), 10);
    EXPECT_FALSE(announced.contains(QStringLiteral("imageScale")));  // not before the next pass
    pump();
    EXPECT_EQ(announced.count(QStringLiteral("imageScale")), 1);
}

TEST_F(HolderTest, EditsDuringOnePressAreOneUndoStep)
{
    // The press goes to a widget that has nothing to do with the holder: the steps are joined
    // because a button is down, not because the holder was pressed.
    QWidget surface;
    surface.resize(100, 100);
    surface.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
    QTest::mousePress(&surface, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    for (int step = 1; step <= 5; ++step) {
        // Each change closes a group of its own, which would make five steps without the press.
        // The position ends at 0.55, and a single undo has to bring back 0.5, past all the values
        // between.
        undo.beginUndoGrouping();
        holder->setImagePosition({0.5 + step * 0.01, 0.5});
        undo.endUndoGrouping();
    }
    QTest::mouseRelease(&surface, Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
    ASSERT_TRUE(undo.canUndo());
    undo.undo();
    EXPECT_EQ(holder->imagePosition(), QPointF(0.5, 0.5));
    EXPECT_FALSE(undo.canUndo());
}

// The image cache copies a file before reading it: a device or a pipe would never end.
TEST_F(HolderTest, ChosenFilesThatAreNoRegularFilesLoadNothing)
{
    const QString fifo = inPackage(QStringLiteral("pipe.jpg"));
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    for (const QString &path : {fifo, QStringLiteral("/dev/zero"), package.path()}) {
        SCOPED_TRACE(path.toStdString());
        // The cache is asked first by itself, then through the holder, which must end with the
        // empty image and its name and not with the name of the refused file.
        EXPECT_FALSE(VXCachedImage::cachedImageURL(path, VXCachedImage::CacheStrategy::DropAfterFiveMinutes));
        holder->loadImage(nullptr, path);
        EXPECT_EQ(holder->image(), LMBasicImageholderView::emptyImage());
        EXPECT_EQ(holder->imageName(), QStringLiteral("NoImage.jpg"));
    }
}

// Opening a document waits for no picture: the header gives size and alpha, the pixels follow.
TEST_F(HolderTest, APackagesPictureIsReadInTheBackground)
{
    QFile::copy(testsupport::testDataPath(QStringLiteral("turned6.jpg")), inPackage(QStringLiteral("QRX-I#001#UserImage.jpg")));
    writePicture(inPackage(QStringLiteral("QRX-I#002#UserImage.png")), QSize(30, 20), QColor(255, 0, 0, 128));
    // The two pictures differ in alpha: the JPEG has none and does not count as inside, while the
    // half-transparent PNG does.
    struct Case {
        QString name;
        QSizeF size;
        bool inside;
    } cases[] = {{QStringLiteral("QRX-I#001#UserImage.jpg"), QSizeF(60, 40), false},
                 {QStringLiteral("QRX-I#002#UserImage.png"), QSizeF(30, 20), true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        auto opened = makeHolder();
        opened->setupWithDictionary({{nameKey, c.name}});
        // Nothing may run the event loop between the setup and these checks. The size and alpha
        // have to be right while the pixels are still being read, as the layout of an opened
        // document depends on them.
        EXPECT_TRUE(opened->isLoadingImage());
        EXPECT_EQ(opened->imageExtent().size(), c.size);
        EXPECT_EQ(opened->imageInside(), c.inside);
        // Saving meanwhile stores the picture itself.
        QVariantMap resources;
        // Saving cannot wait for a later pass of the loop, so it finishes the load itself; that is
        // why the holder is no longer loading afterwards, with no pump() in between.
        opened->saveDictionaryWithResources(resources, false);
        const auto stored = resources.value(c.name).value<VXCachedImage::Pointer>();
        ASSERT_TRUE(stored);
        EXPECT_EQ(QSizeF(stored->nsImage().size()), c.size);
        EXPECT_FALSE(opened->isLoadingImage());
    }
    // Left alone, the load finishes on the main loop.
    holder->setupWithDictionary({{nameKey, cases[0].name}});
    // Waited for, however long a loaded machine takes: the deadline only keeps a load that never
    // ends from hanging the run.
    for (const QDeadlineTimer deadline(120000); holder->isLoadingImage() && !deadline.hasExpired();) {
        // The sleep leaves the background reader some time, and pump() then lets the main loop
        // take over its result; sleeping alone would never end the load.
        QThread::msleep(1);
        pump();
    }
    EXPECT_FALSE(holder->isLoadingImage());
    EXPECT_EQ(holder->imageExtent().size(), QSizeF(60, 40));
    // The picture arriving late is part of opening, not an edit, so it must not leave a step to
    // undo.
    EXPECT_FALSE(undo.canUndo());
}
