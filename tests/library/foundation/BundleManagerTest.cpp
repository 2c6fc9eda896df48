/*
 * Checks how document packages, which are folders, are saved and read. The PackageWriter tests
 * save through write() and compare the folder on disk by listing, content or inode, since a save
 * must either put the whole new version in place or leave the old one as it was. The later tests
 * read descriptions and previews, list packages by type, make support folders and edit a registry
 * kept in a property list. The write fault hook and the registries by type are shared by the whole
 * process, so a test clears the one and picks an unused type name for the other.
 */
#include "library/foundation/TemporaryDocumentFolders.h"
#include "library/foundation/VXAlert.h"
#include "library/foundation/VXBundleManager.h"
#include "library/foundation/VXCachedImage.h"
#include "library/foundation/VXTempCleaner.h"
#include "library/resources/BundleImageLookup.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/PropertyList.h"

#include "support/TestData.h"

#include "AlertCollector.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPointF>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>
#include <thread>

using platform::foundation::Bundle;
using platform::foundation::LogCapture;
using platform::foundation::PropertyList;

namespace {

// Without alpha the format is RGB32, which drops the alpha of the colour, so only a caller that
// passes true can test transparency.
QImage bitmap(QRgb colour, bool alpha = false)
{
    QImage image(6, 4, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A failed ASSERT leaves only this helper, not the calling test. An existing file is truncated, so
// a second call replaces its content.
void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(data);
}

// A path that cannot be opened reads as empty. In snapshot() this gives folders an empty value, so
// their presence still counts.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Equal inodes mean one and the same file on disk. The tests use this both to prove a hard link
// and to prove that a save kept a file instead of writing it anew.
ino_t inode(const QString &path)
{
    // Zeroed so that a failed stat() gives 0 and not an undefined value.
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status.st_ino;
}

// Every item below the folder, as its path inside it ("QuickLook/" for a folder).
QStringList contents(const QString &folder)
{
    QStringList items;
    // Hidden and system items are included so that leftovers of a save and broken links show up
    // too.
    QDirIterator iterator(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                          QDirIterator::Subdirectories);
    while (iterator.hasNext()) {
        const QFileInfo item(iterator.next());
        items.append(QDir(folder).relativeFilePath(item.filePath()) + (item.isDir() ? QStringLiteral("/") : QString()));
    }
    // The iterator promises no order. The sort goes by character code, so "QRX-" comes before
    // "QuickLook/" and a folder before what it holds; expected lists must follow that order.
    items.sort();
    return items;
}

// Every item with what it holds, to show that a package did not change at all.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> items;
    for (const QString &item : contents(folder))
        items.insert(item, readFile(folder + QLatin1Char('/') + item));
    return items;
}

// Used both as input and as the expected result, so a description must come back from disk with
// equal values.
QVariantMap description(const QString &text)
{
    return {{QStringLiteral("Description"), text}, {QStringLiteral("MaxImageNumber"), qint64(2)}};
}

class PackageWriter : public ::testing::Test {
protected:
    // The hook is static and its callbacks refer to locals of a test, so it must not outlive the
    // test, even one that ends early on a failed ASSERT.
    void TearDown() override { VXBundleManager::setWriteFaultForTesting({}); }

    // Only a path: the fixture does not create the package, so the first save in a test starts
    // without one unless the test puts files there.
    QString package() const { return folder.filePath(QStringLiteral("Trip.Quorvanta")); }
    QString inPackage(const QString &item) const { return package() + QLatin1Char('/') + item; }
    bool write(const QVariantMap &resources, const QString &text = QStringLiteral("new"), QString *error = nullptr)
    {
        return VXBundleManager::writeBundleToURL(package(), description(text), resources, error);
    }

    QTemporaryDir folder;
};

// The key of a resource is its path inside the package, which is why these names serve both as
// keys and as expected files.
const QString userImage = QStringLiteral("QRX-I#001#UserImage.png");
const QString preview = QStringLiteral("QuickLook/Preview.jpg");

}  // namespace

TEST_F(PackageWriter, WritesTheDocumentLayoutAndNothingElse)
{
    writeFile(inPackage(QStringLiteral("QRX-I#000#UserImage.jpg")), "stale image");
    // Info.plist is read before Description.plist, so if a save left this one behind it would hide
    // the new description.
    writeFile(inPackage(QStringLiteral("Info.plist")), *PropertyList::write(description(QStringLiteral("old"))));
    writeFile(inPackage(QStringLiteral("QuickLook/Preview.jpg")), "old preview");

    QString error;
    ASSERT_TRUE(write({{userImage, bitmap(qRgba(0, 0, 255, 90), true)}, {preview, bitmap(qRgb(0, 255, 0))}},
                      QStringLiteral("new"), &error))
        << error.toStdString();

    // The stale image and Info.plist are gone because neither belongs to the new version; only
    // what the save was given or makes itself remains.
    EXPECT_EQ(contents(package()), (QStringList{"Description.plist", userImage, "QuickLook/", preview,
                                                "QuickLook/Thumbnail.jpg"}));
    // The thumbnail is a hard link to the preview, not a second copy.
    EXPECT_EQ(inode(inPackage(QStringLiteral("QuickLook/Thumbnail.jpg"))), inode(inPackage(preview)));
    // PNG is lossless and ARGB32 is not premultiplied, so the colour and the alpha of 90 must come
    // back exactly.
    EXPECT_EQ(QImage(inPackage(userImage)).pixel(0, 0), qRgba(0, 0, 255, 90));
    const Bundle written(package());
    EXPECT_EQ(VXBundleManager::decriptionForBundle(&written), description(QStringLiteral("new")));
    // Nothing of the save is left beside the package.
    EXPECT_EQ(contents(folder.path()).filter(QRegularExpression(QStringLiteral("^[^/]*/?$"))),
              QStringList{QStringLiteral("Trip.Quorvanta/")});
}

// A top-level file already in the package is taken over as it is, whatever image is now given
// under its key. To change such an image a caller must use a new key; a key inside a folder is
// written again on each save.
TEST_F(PackageWriter, KeepsTopLevelResourcesAndRewritesThoseInFolders)
{
    const QString nested = QStringLiteral("Overlays/Glow.png");
    ASSERT_TRUE(write({{userImage, bitmap(qRgb(255, 0, 0))}, {nested, bitmap(qRgb(255, 0, 0))}}));
    const ino_t keptFile = inode(inPackage(userImage));

    ASSERT_TRUE(write({{userImage, bitmap(qRgb(0, 0, 255))}, {nested, bitmap(qRgb(0, 0, 255))}}));
    EXPECT_EQ(QImage(inPackage(userImage)).pixel(0, 0), qRgb(255, 0, 0));
    // The same inode shows that the file was carried over, not written again with equal content.
    EXPECT_EQ(inode(inPackage(userImage)), keptFile);
    EXPECT_EQ(QImage(inPackage(nested)).pixel(0, 0), qRgb(0, 0, 255));

    // An image no longer among the resources leaves the package.
    ASSERT_TRUE(write({{nested, bitmap(qRgb(0, 0, 255))}}));
    EXPECT_FALSE(QFileInfo::exists(inPackage(userImage)));
}

TEST_F(PackageWriter, ThumbnailFollowsThePreviewThatIsThere)
{
    const struct {
        QStringList previews;
        QStringList quickLook;
    } cases[] = {
        {{}, {"QuickLook/"}},
        {{"QuickLook/Preview.jpg"}, {"QuickLook/", "QuickLook/Preview.jpg", "QuickLook/Thumbnail.jpg"}},
        {{"QuickLook/Preview.jpg", "QuickLook/Preview.png"},
         {"QuickLook/", "QuickLook/Preview.jpg", "QuickLook/Preview.png", "QuickLook/Thumbnail.png"}},
    };
    // The cases save to the same package one after another, so the last also shows that
    // Thumbnail.jpg goes when Preview.png takes over as the source.
    for (const auto &c : cases) {
        QVariantMap resources;
        for (const QString &key : c.previews)
            resources.insert(key, bitmap(qRgb(9, 9, 9)));
        ASSERT_TRUE(write(resources));
        EXPECT_EQ(contents(package()).filter(QStringLiteral("QuickLook")), c.quickLook) << c.previews.join(' ').toStdString();
        // In sorted order a thumbnail comes last. In the case without previews the last item is
        // the folder itself, and the link check is skipped.
        const QString thumbnail = c.quickLook.last();
        if (thumbnail.contains(QStringLiteral("Thumbnail"))) {
            EXPECT_EQ(inode(inPackage(thumbnail)), inode(inPackage(QString(thumbnail).replace("Thumbnail", "Preview"))));
        }
    }
}

TEST_F(PackageWriter, FailureOfAnyChangeLeavesThePreviousPackageAsItWas)
{
    // Files listed under Resources must lie in the temporary document folder, so the photo is
    // copied there first.
    const auto copy = VXTempCleaner::tempCopyFor(testsupport::testDataPath(QStringLiteral("camera-photo.jpg")), QStringLiteral("Frame"));
    ASSERT_TRUE(copy);
    ASSERT_TRUE(write({{userImage, bitmap(qRgb(255, 0, 0))},
                       {QStringLiteral("QRX-I#002#UserImage.jpg"), bitmap(qRgb(1, 2, 3))},
                       {preview, bitmap(qRgb(0, 255, 0))}},
                      QStringLiteral("old")));
    const QMap<QString, QByteArray> previous = snapshot(package());

    // Together these cover the kinds of change a save can make: one image is kept, one is new,
    // #002 is dropped, a file is copied and the preview is replaced.
    const QVariantMap resources{{userImage, bitmap(qRgb(255, 0, 0))},
                                {QStringLiteral("QRX-I#003#UserImage.jpg"), bitmap(qRgb(4, 5, 6))},
                                {QStringLiteral("Resources"), QStringList{*copy}},
                                {preview, bitmap(qRgb(0, 0, 255))}};
    // Learn which changes a save makes, refusing only the last: putting the new version in place.
    QStringList changes;
    // The hook is asked before each change and refuses it by returning false. An empty item stands
    // for the package itself; the size check lets it pass as the very first change and refuses it
    // only later, when the new version is put in place.
    VXBundleManager::setWriteFaultForTesting([&](const QString &item) {
        changes.append(item);
        return !(item.isEmpty() && changes.size() > 1);
    });
    EXPECT_FALSE(write(resources));
    // Guards the loop below, which would prove little if the hook were hardly called.
    EXPECT_GE(changes.size(), 8) << changes.join(", ").toStdString();

    for (int failing = 0; failing < changes.size(); ++failing) {
        int count = 0;
        // Refuses only the change with this number and lets the others pass. This relies on each
        // save making its changes in the same order, which the unchanged package from the round
        // before provides.
        VXBundleManager::setWriteFaultForTesting([&](const QString &) { return count++ != failing; });
        QString error;
        LogCapture log;
        EXPECT_FALSE(write(resources, QStringLiteral("new"), &error)) << changes[failing].toStdString();
        EXPECT_FALSE(error.isEmpty());
        // Content is compared as well as names, so a half-written file would be noticed.
        EXPECT_EQ(snapshot(package()), previous) << "failing " << changes[failing].toStdString();
        // The unfinished new version must be cleared away too, hidden or not.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("Trip.Quorvanta")});
    }

    VXBundleManager::setWriteFaultForTesting({});
    // The same save succeeds once nothing is refused, so the failures above came from the hook and
    // left nothing that blocks a later save.
    ASSERT_TRUE(write(resources));
    const Bundle written(package());
    EXPECT_EQ(VXBundleManager::decriptionForBundle(&written), description(QStringLiteral("new")));
    EXPECT_TRUE(QFileInfo(inPackage(QStringLiteral("Resources/") + QFileInfo(*copy).fileName())).isFile());
    EXPECT_FALSE(QFileInfo::exists(inPackage(QStringLiteral("QRX-I#002#UserImage.jpg"))));
}

TEST_F(PackageWriter, FailedDescriptionOrResourceIsReportedAndKeepsThePackage)
{
    ASSERT_TRUE(write({{userImage, bitmap(qRgb(255, 0, 0))}}, QStringLiteral("old")));
    const QMap<QString, QByteArray> previous = snapshot(package());

    AlertCollector alerts;
    LogCapture log;
    QString error;
    // A value a property list cannot hold.
    EXPECT_FALSE(VXBundleManager::writeBundleToURL(package(), {{QStringLiteral("Point"), QPointF(1, 2)}},
                                                   {{userImage, bitmap(qRgb(255, 0, 0))}}, &error));
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Could not write the description")));
    // A null image fails without an alert; only the int below, a type with no way of saving,
    // raises one. That is why a single alert is expected after three failed saves.
    EXPECT_FALSE(write({{userImage, bitmap(qRgb(255, 0, 0))}, {QStringLiteral("Empty.png"), QImage()}}));
    EXPECT_FALSE(write({{QStringLiteral("Number"), 42}}));
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Cannot save resource. There is no Saving procedure for class int")));
    EXPECT_EQ(snapshot(package()), previous);

    // Alerts are posted, so they arrive only when collected() processes the events.
    const QList<VXAlertRequest> shown = alerts.collected();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].messageText, QStringLiteral("Could not save File"));
    EXPECT_TRUE(shown[0].informativeText.startsWith(
        QStringLiteral("Don't know how to save int. Please send us a screenshot (Print Screen to ")));
}

TEST_F(PackageWriter, AlertOfASaveOnAnotherThreadIsShownOnTheMainThread)
{
    AlertCollector alerts;
    LogCapture log;
    bool written = true;
    // The result is written on the other thread and read only after join(), so the two never touch
    // it at once.
    std::thread saver([&] { written = write({{QStringLiteral("Number"), 42}}); });
    saver.join();
    EXPECT_FALSE(written);
    // collected() must run before onMainThread is read, because the presenter fills both lists
    // while events are processed.
    ASSERT_EQ(alerts.collected().size(), 1);
    EXPECT_EQ(alerts.onMainThread, QList<bool>{true});
}

TEST_F(PackageWriter, RefusesResourcesThatLeaveThePackageOrTheTemporaryFolder)
{
    // Relative names under Resources are resolved against this folder, and files outside it must
    // be refused.
    const auto root = QVXExtension::tempDocumentFolder();
    ASSERT_TRUE(root);
    QTemporaryDir outside;
    writeFile(outside.filePath(QStringLiteral("secret.txt")), "private key");
    // The link lies inside the allowed folder but its target does not, so a check of the path
    // alone would let it through.
    const QString link = *root + QStringLiteral("/link-to-outside.txt");
    // QFile::link() does not overwrite, so a link left by an interrupted run would make the next
    // line fail.
    QFile::remove(link);
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("secret.txt")), link));
    const QString climbing = QDir(*root).relativeFilePath(outside.filePath(QStringLiteral("secret.txt")));
    // Makes sure that the first case really climbs out of the folder.
    ASSERT_TRUE(climbing.startsWith(QLatin1String("..")));

    // The first three cases try to bring an outside file in by a climbing path, an absolute path
    // and a link. The last two try to write outside the package through the resource's key.
    const QVariantMap escapingEntries[] = {
        {{QStringLiteral("Resources"), QStringList{climbing}}},
        {{QStringLiteral("Resources"), QStringList{outside.filePath(QStringLiteral("secret.txt"))}}},
        {{QStringLiteral("Resources"), QStringList{QStringLiteral("link-to-outside.txt")}}},
        {{QStringLiteral("../Escaped.png"), bitmap(qRgb(1, 1, 1))}},
        {{outside.filePath(QStringLiteral("Escaped.png")), bitmap(qRgb(1, 1, 1))}},
    };
    LogCapture log;
    for (const QVariantMap &resources : escapingEntries) {
        QString error;
        EXPECT_FALSE(write(resources, QStringLiteral("new"), &error)) << resources.firstKey().toStdString();
        EXPECT_FALSE(error.isEmpty());
        // There was no package before, so a refused save must not leave even an empty one.
        EXPECT_FALSE(QFileInfo::exists(package()));
    }
    // "../Escaped.png" would have landed here, beside the package.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files), QStringList{QStringLiteral("secret.txt")});
    QFile::remove(link);
}

TEST_F(PackageWriter, CopiesAddedLaterReachTheResourcesFolder)
{
    const auto first = VXTempCleaner::tempCopyFor(testsupport::testDataPath(QStringLiteral("camera-photo.jpg")), QStringLiteral("One"));
    const auto second = VXTempCleaner::tempCopyFor(testsupport::testDataPath(QStringLiteral("camera-photo.jpg")), QStringLiteral("Two"));
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(write({{QStringLiteral("Resources"), QStringList{*first}}}));
    // Unlike a top-level image, the Resources folder is filled anew, so the second file arrives
    // although the folder exists. The list may come as strings or as variants.
    ASSERT_TRUE(write({{QStringLiteral("Resources"), QVariantList{*first, *second}}}));
    // contents() sorts, so the first copy's name must sort before the second's.
    EXPECT_EQ(contents(inPackage(QStringLiteral("Resources"))),
              (QStringList{QFileInfo(*first).fileName(), QFileInfo(*second).fileName()}));
}

TEST_F(PackageWriter, SavesCachedImagesAndTakesOnlyAFolderAsThePackage)
{
    const VXCachedImage::Pointer cached = VXCachedImage::cachedNSImage(bitmap(qRgb(0, 128, 0)),
                                                                       VXCachedImage::CacheStrategy::KeepInMemory);
    ASSERT_TRUE(cached);
    ASSERT_TRUE(write({{QStringLiteral("QRX-I#004#UserImage.jpg"), QVariant::fromValue(cached)}}));
    // Only the size is compared, since JPEG does not keep pixel values exactly.
    EXPECT_EQ(QImage(inPackage(QStringLiteral("QRX-I#004#UserImage.jpg"))).size(), QSize(6, 4));

    const QString file = folder.filePath(QStringLiteral("File.Quorvanta"));
    writeFile(file, "not a package");
    QString error;
    // A plain file in the package's place is refused and not replaced.
    EXPECT_FALSE(VXBundleManager::writeBundleToURL(file, description(QStringLiteral("x")), {}, &error));
    EXPECT_EQ(readFile(file), QByteArray("not a package"));

    // A path ending in "/" still names the package itself.
    ASSERT_TRUE(VXBundleManager::writeBundleToURL(package() + QLatin1Char('/'), description(QStringLiteral("y")), {}, &error));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("File.Quorvanta"), QStringLiteral("Trip.Quorvanta")}));
    // Even a save without resources makes the QuickLook folder, and the image of the earlier save
    // is dropped.
    EXPECT_EQ(contents(package()), (QStringList{"Description.plist", "QuickLook/"}));
}

TEST_F(PackageWriter, ReplacesThePackageALinkNamesAndKeepsItsAccessRights)
{
    ASSERT_TRUE(write({}, QStringLiteral("old")));
    // Owner may do everything, group may read and enter, others nothing. A newly made folder would
    // not normally have these rights, so they show whether the save carries them over.
    const QFile::Permissions rights = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
        | QFile::ExeGroup;
    ASSERT_TRUE(QFile::setPermissions(package(), rights));
    const QString link = folder.filePath(QStringLiteral("Shortcut.Quorvanta"));
    ASSERT_TRUE(QFile::link(package(), link));

    QString error;
    ASSERT_TRUE(VXBundleManager::writeBundleToURL(link, description(QStringLiteral("new")), {}, &error))
        << error.toStdString();
    // The save must go through the link to the folder it names; replacing the link itself would
    // leave the real package old.
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), package());
    const Bundle written(package());
    EXPECT_EQ(VXBundleManager::decriptionForBundle(&written), description(QStringLiteral("new")));
    // Qt also reports the current user's rights in the User flags. They were not part of what was
    // set, so they are masked out before comparing.
    EXPECT_EQ(QFileInfo(package()).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), rights);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("Shortcut.Quorvanta"), QStringLiteral("Trip.Quorvanta")}));
}

// The files are added from the last name tried to the first, so each new one must win over those
// already there: Quorvanta.plist, then Description.plist, then Info.plist.
TEST(PackageReaders, DescriptionNamesAreTriedInOrder)
{
    QTemporaryDir folder;
    const QString package = folder.filePath(QStringLiteral("Old.Quorvanta"));
    // Made before the folder exists; files added later are still found through it.
    const Bundle bundle(package);
    const auto put = [&](const QString &name, const QString &text) {
        writeFile(package + QLatin1Char('/') + name, *PropertyList::write(description(text)));
    };

    LogCapture log;
    EXPECT_FALSE(VXBundleManager::decriptionForBundle(&bundle));
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Bundle ") + package + QStringLiteral(" is missing description Description.plist file.")));
    EXPECT_FALSE(VXBundleManager::decriptionForBundle(nullptr));

    // A description file that is there but cannot be read is named damaged, not missing.
    writeFile(package + QStringLiteral("/Description.plist"), *PropertyList::write(QVariantList{1, 2}));
    // A new capture, so that the "missing" warning of the first read does not count in the check
    // below.
    const LogCapture damaged;
    EXPECT_FALSE(VXBundleManager::decriptionForBundle(&bundle));
    EXPECT_TRUE(damaged.contains(QStringLiteral("Warning: Bundle ") + package
                                 + QStringLiteral(" has a damaged description: Description.plist cannot be read.")))
        << damaged.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(damaged.contains(QStringLiteral("missing")));
    // The damaged Description.plist is still there, so this shows that the search goes on to the
    // next name after it.
    put(QStringLiteral("Quorvanta.plist"), QStringLiteral("third"));
    EXPECT_EQ(VXBundleManager::decriptionForBundle(&bundle), description(QStringLiteral("third")));
    put(QStringLiteral("Description.plist"), QStringLiteral("second"));
    EXPECT_EQ(VXBundleManager::decriptionForBundle(&bundle), description(QStringLiteral("second")));
    put(QStringLiteral("Info.plist"), QStringLiteral("first"));
    EXPECT_EQ(VXBundleManager::decriptionForBundle(&bundle), description(QStringLiteral("first")));
}

TEST(PackageReaders, PreviewPrefersTheTopLevelImageThenQuickLookThenNoPreview)
{
    QTemporaryDir folder;
    const QString package = folder.filePath(QStringLiteral("Shown.Quorvanta"));
    const Bundle bundle(package);
    const QImage noPreview = QVXExtension::applicationImageNamed(QStringLiteral("NoPreview.jpg"));
    // Otherwise a missing resource would make the comparisons below hold between two null images.
    ASSERT_FALSE(noPreview.isNull());

    EXPECT_EQ(VXBundleManager::previewForBundle(nullptr), noPreview);
    EXPECT_EQ(VXBundleManager::previewForBundle(&bundle), noPreview);
    // QImage::save() does not create folders.
    QDir().mkpath(package + QStringLiteral("/QuickLook"));
    bitmap(qRgb(0, 0, 255)).save(package + QStringLiteral("/QuickLook/Preview.png"));
    EXPECT_EQ(VXBundleManager::previewForBundle(&bundle).pixel(0, 0), qRgb(0, 0, 255));
    // The QuickLook preview stays in place, so the red pixel proves precedence and not just
    // presence.
    bitmap(qRgb(255, 0, 0)).save(package + QStringLiteral("/Preview.png"));
    EXPECT_EQ(VXBundleManager::previewForBundle(&bundle).pixel(0, 0), qRgb(255, 0, 0));
}

TEST(PackageRegistry, ListsPackagesOfTheFirstFolderAskedForTheType)
{
    QTemporaryDir resources;
    // A registry is kept for each type and the first request fixes its folder, so this must be a
    // type that no other test asks for.
    const QString type = QStringLiteral("RegistryTestType");
    for (const QString &name : {QStringLiteral("Templates/b"), QStringLiteral("Templates/Z"), QStringLiteral("Templates/a"),
                                QStringLiteral("Other/c")})
        QDir().mkpath(resources.filePath(name + QLatin1Char('.') + type));
    writeFile(resources.filePath(QStringLiteral("Templates/a.") + type + QStringLiteral("/Description.plist")),
              *PropertyList::write(description(QStringLiteral("a"))));
    const Bundle bundle(resources.path());

    VXBundleManager &registry = VXBundleManager::bundleManagerForType(type, QStringLiteral("Templates"), bundle);
    // Sorting is case-sensitive, so "Z" comes before "a". "c" lies in the other folder and is not
    // listed.
    EXPECT_EQ(registry.names(), (QStringList{"Z", "a", "b"}));
    // The second folder is ignored: the caller gets the registry already made for the type.
    EXPECT_EQ(&VXBundleManager::bundleManagerForType(type, QStringLiteral("Other"), bundle), &registry);
    EXPECT_EQ(registry.savePath(), resources.filePath(QStringLiteral("Templates")));
    EXPECT_EQ(registry.URLForName(QStringLiteral("a")), resources.filePath(QStringLiteral("Templates/a.") + type));
    EXPECT_EQ(registry.decriptionForName(QStringLiteral("a")), description(QStringLiteral("a")));

    LogCapture log;
    // An unknown name gives an empty result, a null bundle and a warning, while its preview falls
    // back to the placeholder image.
    EXPECT_FALSE(registry.URLForName(QStringLiteral("c")));
    EXPECT_EQ(registry.bundleForName(QStringLiteral("c")), nullptr);
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Requested bundle does not exist: c")));
    EXPECT_EQ(registry.previewForName(QStringLiteral("c")), QVXExtension::applicationImageNamed(QStringLiteral("NoPreview.jpg")));
    EXPECT_TRUE(VXBundleManager().names().isEmpty());
}

TEST(ApplicationSupport, SubfolderIsMadeOnceAndMustBeAFolder)
{
    const auto base = VXBundleManager::applicationSupportDirectory();
    ASSERT_TRUE(base);
    EXPECT_TRUE(base->startsWith(qEnvironmentVariable("XDG_DATA_HOME") + QLatin1Char('/')));
    // The folder is named after the executable, so another test program gets a folder of its own.
    EXPECT_EQ(QFileInfo(*base).fileName(), QFileInfo(QCoreApplication::applicationFilePath()).fileName());

    const QString tutorials = *base + QStringLiteral("/Tutorials");
    // Clears what an earlier run may have left, so that the next call really has to make the
    // folder.
    QDir(tutorials).removeRecursively();
    EXPECT_EQ(VXBundleManager::applicationSupportDirectoryFor(QStringLiteral("Tutorials")), tutorials);
    EXPECT_TRUE(QFileInfo(tutorials).isDir());
    // This file must survive the second call, which finds the folder there and returns it
    // unchanged.
    writeFile(tutorials + QStringLiteral("/Movie.mov"), "kept");
    EXPECT_EQ(VXBundleManager::applicationSupportDirectoryFor(QStringLiteral("Tutorials")), tutorials);
    EXPECT_EQ(readFile(tutorials + QStringLiteral("/Movie.mov")), QByteArray("kept"));

    writeFile(*base + QStringLiteral("/Blocked"), "a file");
    LogCapture log;
    EXPECT_FALSE(VXBundleManager::applicationSupportDirectoryFor(QStringLiteral("Blocked")));
    EXPECT_TRUE(log.contains(QStringLiteral("' already exists, but is not a directory")));

    QString error;
    // "Blocked" is a plain file, so no folder can be made below it and the call must give up with
    // an error.
    EXPECT_FALSE(VXBundleManager::directoryPath(QStandardPaths::GenericDataLocation,
                                                QFileInfo(*base).fileName() + QStringLiteral("/Blocked/Inner"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(PropertyListRegistry, MarksAndRemovesEntriesAndDeletesOnlyInsideItsFolder)
{
    const auto base = VXBundleManager::applicationSupportDirectory();
    ASSERT_TRUE(base);
    // A file beside the folder, which a crafted entry names through "..".
    const QString outsideFile = QFileInfo(*base).path() + QStringLiteral("/keep.txt");
    writeFile(outsideFile, "outside");
    writeFile(*base + QStringLiteral("/shadow-a"), "a");
    const QString registryPath = *base + QStringLiteral("/Registry.plist");
    // Each entry names its file relative to the registry's folder. The second climbs out with ".."
    // and the third gives an absolute path, so both point to the file outside.
    const QVariantMap entries{
        {QStringLiteral("a"), QVariantMap{{QStringLiteral("filename"), QStringLiteral("shadow-a")}}},
        {QStringLiteral("evil"), QVariantMap{{QStringLiteral("filename"), QStringLiteral("../keep.txt")}}},
        {QStringLiteral("absolute"), QVariantMap{{QStringLiteral("filename"), outsideFile}}},
    };
    ASSERT_TRUE(PropertyList::writeFile(registryPath, entries));

    VXBundleManager registry = VXBundleManager::forDictionaryPath(registryPath);
    // Entries that point outside are still loaded and listed; the location matters only when a
    // file is to be deleted.
    EXPECT_EQ(registry.names(), (QStringList{QStringLiteral("a"), QStringLiteral("absolute"), QStringLiteral("evil")}));

    registry.setMarked(true, QStringLiteral("a"));
    registry.setMarked(true, QStringLiteral("unknown"));
    // Read again from disk, to show that setMarked() saved the change and not only kept it in
    // memory.
    VXBundleManager reread = VXBundleManager::forDictionaryPath(registryPath);
    const QVariantMap marked = reread.storedEntries().value(QStringLiteral("a")).toMap();
    EXPECT_TRUE(marked.value(QStringLiteral("marked")).toBool());
    EXPECT_TRUE(marked.value(QStringLiteral("modification_time")).toDateTime().isValid());
    // Marking a name that is not in the registry must not create an entry for it.
    EXPECT_FALSE(reread.storedEntries().contains(QStringLiteral("unknown")));

    {
        LogCapture log;
        registry.removeShadowWithName(QStringLiteral("evil"));
        registry.removeShadowWithName(QStringLiteral("absolute"));
    }
    registry.removeShadowWithName(QStringLiteral("a"));
    // The outside file survives both removals, while the file inside the folder is deleted with
    // its entry.
    EXPECT_EQ(readFile(outsideFile), QByteArray("outside"));
    EXPECT_FALSE(QFileInfo::exists(*base + QStringLiteral("/shadow-a")));
    // All three entries are gone, also those whose file was left alone.
    EXPECT_TRUE(VXBundleManager::forDictionaryPath(registryPath).names().isEmpty());

    // A registry file that does not exist counts as an empty registry.
    EXPECT_TRUE(VXBundleManager::forDictionaryPath(*base + QStringLiteral("/missing.plist")).names().isEmpty());
    // Removed first so that entries from an earlier run cannot appear in the dictionary.
    QFile::remove(*base + QStringLiteral("/files"));
    EXPECT_TRUE(VXBundleManager::shadowCopyDictionary().isEmpty());
}
