/*
 * Checks the overlay picture laid over a holder's own photo: where it may come from, how it is
 * saved and undone, and how it is drawn. The fixture gives the holder a red photo in the package
 * and keeps the person's files in a separate folder, so origin and colour tell the two pictures
 * apart. An overlay set by hand may come from that folder, but one named in a description is
 * looked up only in the package and the resources. Saving therefore has to hand over the person's
 * file as a resource under a name that a later reading can find.
 */
#include "HolderFixtures.h"

#include "application/scene/LMEnvironment.h"
#include "application/holders/LMHolderOverlay.h"

#include "platform/imaging/Context.h"

#include <QDir>

using namespace holdertest;
using platform::imaging::Image;

namespace {

class OverlayTest : public HolderTest {
protected:
    void SetUp() override
    {
        // The base setup comes first, since the holder and the package used below come from it.
        HolderTest::SetUp();
        ASSERT_TRUE(elsewhere.isValid());
        holder->setEnvironment(&environment);
        holder->loadImage(nullptr, writePicture(inPackage(QStringLiteral("p.png")), QSize(60, 40), Qt::red));
    }
    // The texture may be read only after this: it lets events run for a while and then waits for
    // the renders to end.
    void showAndRender(QSize area = QSize(120, 80))
    {
        showHolder(area);
        pump(1.0);
        finishRenders();
    }
    // A file of the person's, outside the package and the resources.
    QString usersFile(const QString &name, QColor colour = Qt::blue)
    {
        return writePicture(elsewhere.path() + QLatin1Char('/') + name, QSize(30, 20), colour);
    }

    LMEnvironment environment;
    QTemporaryDir elsewhere;
};

}  // namespace

TEST_F(OverlayTest, AResourceOverlayIsSavedByNameOnly)
{
    // Provides a named background among the resources for the length of this test.
    TemporaryBackground resource;
    holder->setOverlayName(resource.name);
    EXPECT_EQ(holder->overlayName(), resource.name);
    EXPECT_TRUE(holder->isBundleOverlay());
    EXPECT_TRUE(holder->hasOverlayImage());

    QVariantMap resources;
    const QVariantMap saved = holder->saveDictionaryWithResources(resources, false);
    EXPECT_EQ(saved.value(QStringLiteral("overlay.name")), resource.name);
    EXPECT_FALSE(saved.contains(QStringLiteral("overlay.image")));
    for (const QVariant &stored : resources)
        EXPECT_NE(stored.value<VXCachedImage::Pointer>(), nullptr);
    EXPECT_EQ(resources.size(), 1);  // only the holder's own picture
}

TEST_F(OverlayTest, ThePersonsFileIsStoredUnderAUniqueNameAndFoundAgainInThePackage)
{
    holder->setOverlayName(usersFile(QStringLiteral("Stars.png")));
    // A full path was given, but the holder keeps the file's name only.
    EXPECT_EQ(holder->overlayName(), QStringLiteral("Stars.png"));
    EXPECT_FALSE(holder->isBundleOverlay());

    // The name is taken before saving, which forces the numbered one: Stars.png becomes "Stars
    // 2.png" and the entry already there is kept.
    QVariantMap resources{{QStringLiteral("Stars.png"), QStringLiteral("taken")}};
    const QVariantMap saved = holder->saveDictionaryWithResources(resources, false);
    const QString stored = saved.value(QStringLiteral("overlay.image")).toString();
    EXPECT_EQ(stored, QStringLiteral("Stars 2.png"));
    ASSERT_NE(resources.value(stored).value<VXCachedImage::Pointer>(), nullptr);

    // Written into the package, the name alone finds it there.
    ASSERT_TRUE(QFile::copy(elsewhere.path() + QStringLiteral("/Stars.png"), inPackage(stored)));
    // A new holder knows nothing of the person's folder, so it can find the overlay only through
    // the name in the package.
    auto reread = makeHolder();
    reread->setupWithDictionary({{QStringLiteral("overlay.name"), stored}});
    EXPECT_TRUE(reread->hasOverlayImage());
    EXPECT_EQ(reread->overlayName(), stored);
    EXPECT_FALSE(reread->isBundleOverlay());
}

TEST_F(OverlayTest, DescriptionsCannotReachFilesOutsideThePackageAndTheResources)
{
    const QString secret = usersFile(QStringLiteral("private.png"));
    const QString relative = QDir(package.path()).relativeFilePath(secret);
    // Tries three forms: the absolute path, the path that climbs from the package to the file, and
    // the bare file name one folder above the package. The first two lead to a file that exists,
    // so they fail for where it is and not because it is missing.
    for (const QString &name : {secret, relative, QStringLiteral("../") + QFileInfo(secret).fileName()}) {
        SCOPED_TRACE(name.toStdString());
        auto reread = makeHolder();
        reread->setupWithDictionary({{QStringLiteral("overlay.name"), name}});
        EXPECT_FALSE(reread->hasOverlayImage());
        EXPECT_EQ(reread->overlayName(), LMHolderOverlay::noOverlayName());
        QVariantMap resources;
        EXPECT_FALSE(reread->saveDictionaryWithResources(resources, false).contains(QStringLiteral("overlay.image")));
    }
}

TEST_F(OverlayTest, EmptyingAndUndoingAreOneStepEach)
{
    holder->setOverlayName(usersFile(QStringLiteral("a.png")));
    // Events run between the two changes, and each must be a step of its own: the first undo
    // brings a.png back, the second removes it.
    pump();
    holder->setOverlayName(QString());
    pump();
    EXPECT_FALSE(holder->hasOverlayImage());
    EXPECT_EQ(holder->overlayName(), LMHolderOverlay::noOverlayName());

    undo.undo();
    pump();
    EXPECT_TRUE(holder->hasOverlayImage());
    EXPECT_EQ(holder->overlayName(), QStringLiteral("a.png"));
    undo.undo();
    pump();
    EXPECT_FALSE(holder->hasOverlayImage());
    undo.redo();
    pump();
    EXPECT_EQ(holder->overlayName(), QStringLiteral("a.png"));

    // A name that finds nothing keeps the picture shown.
    holder->setOverlayName(QStringLiteral("no such overlay.png"));
    // Picture and name part here: the old overlay stays visible while the name reports that there
    // is none.
    EXPECT_TRUE(holder->hasOverlayImage());
    EXPECT_EQ(holder->overlayName(), LMHolderOverlay::noOverlayName());
}

TEST_F(OverlayTest, TheOverlayCoversTheScreenAndTheExportAtEverySize)
{
    holder->setOverlayName(usersFile(QStringLiteral("blue.png")));
    holder->setOverlayIntensity(1.0);
    // The second area is much wider in proportion than the overlay's 30 by 20, so an overlay that
    // merely kept its shape would leave red at the corners.
    for (const QSize area : {QSize(120, 80), QSize(200, 60)}) {
        SCOPED_TRACE(area.width());
        showAndRender(area);
        const QImage texture = holder->texture();
        ASSERT_FALSE(texture.isNull());
        // The texture is in the display's colours: the blue overlay outweighs the red photo.
        for (const QPoint corner : {QPoint(1, 1), QPoint(texture.width() - 2, texture.height() - 2)}) {
            const QColor shown(texture.pixel(corner));
            // A margin is used instead of an exact blue because the display's colours shift the
            // values; the export below is compared exactly.
            EXPECT_GT(shown.blue(), shown.red() + 60) << shown.name().toStdString();
        }
    }
    holder->setHolderSize({0.5, 0.5});
    const QImage exported = rendered(holder->ciImageForSize({400, 300}));
    ASSERT_FALSE(exported.isNull());
    // At full intensity nothing of the red photo may show through.
    EXPECT_EQ(QColor(exported.pixel(exported.width() / 2, exported.height() / 2)).name(), QStringLiteral("#0000ff"));

    // At zero the overlay is still set but must leave the photo's red unchanged.
    holder->setOverlayIntensity(0.0);
    const QImage without = rendered(holder->ciImageForSize({400, 300}));
    EXPECT_EQ(QColor(without.pixel(without.width() / 2, without.height() / 2)).name(), QStringLiteral("#ff0000"));
}
