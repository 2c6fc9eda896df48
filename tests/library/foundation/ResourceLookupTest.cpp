/*
 * Checks how pictures are found by name, prefix and folder, both in a fixture bundle and in
 * temporary folders that single tests build. A lookup yields an optional path, a list or an image,
 * and many checks compare only the file name at its end. Log output is part of the contract:
 * LogCapture shows whether a miss was silent, an error or a refusal. The screen scale and the
 * graphics bundle are process-wide settings, so tests that change them also clear them again.
 */
#include "library/foundation/ImageLoading.h"
#include "library/resources/BundleImageLookup.h"
#include "library/resources/FilesWithName.h"
#include "library/resources/ResourceFolders.h"
#include "library/resources/VXColor.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/LogCapture.h"

#include "support/TestData.h"

#include <gtest/gtest.h>
#include <QImage>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

using namespace QVXExtension;
using platform::foundation::Bundle;
using platform::foundation::LogCapture;

namespace {

// Several checks compare whole paths that start with this string, so lookups have to return paths
// spelled with the same root.
QString fixture()
{
    return testsupport::testDataPath(QStringLiteral("ResourceBundle"));
}

QString fileNameOf(const std::optional<QString> &path)
{
    return path ? QFileInfo(*path).fileName() : QStringLiteral("<none>");
}

// Makes the parent folders first, then an empty file, which is enough where files are judged by
// name. ASSERT_TRUE returns from this helper only, so the calling test goes on after a failure;
// the helper must return void for the macro to compile.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// The folder of linkPath must exist already, as only touch() creates folders. The target is stored
// as given, so a relative one is resolved from the folder that holds the link.
void link(const QString &target, const QString &linkPath)
{
    ASSERT_TRUE(QFile::link(target, linkPath)) << linkPath.toStdString();
}

// Fixes the screen scale for one test.
class ScreenScale {
public:
    explicit ScreenScale(double scale) { setScreenScaleOverride(scale); }
    // Clears the override instead of bringing back an earlier value. Two guards must therefore not
    // overlap: the end of the inner one would leave the outer one without effect.
    ~ScreenScale() { setScreenScaleOverride(std::nullopt); }
};

}  // namespace

TEST(FolderSearch, SkipsTheAvoidedSuffixAndUnknownTypes)
{
    // The picture and its thumbnail share this prefix, so only the avoided suffix decides between
    // them.
    const auto withoutThumb = URLForImageResourceIn(fixture(), QStringLiteral("QVX-B#005"),
                                                    QStringLiteral("Backgrounds"), QStringLiteral("-thumb"));
    EXPECT_EQ(fileNameOf(withoutThumb), QStringLiteral("QVX-B#005#Sunset.png"));

    const auto anyOfBoth = URLForImageResourceIn(fixture(), QStringLiteral("QVX-B#005"),
                                                 QStringLiteral("Backgrounds"), std::nullopt);
    // With nothing avoided either of the two files may be returned, so the check stops at the part
    // their names share.
    EXPECT_TRUE(fileNameOf(anyOfBoth).startsWith(QStringLiteral("QVX-B#005#Sunset")));

    // "Notes.txt" is not an image; no prefix takes the first image of the folder.
    EXPECT_EQ(URLForImageResourceIn(fixture(), QStringLiteral("Notes"), QStringLiteral("Backgrounds"), std::nullopt),
              std::nullopt);
    const auto first = URLForImageResourceIn(fixture(), std::nullopt, QStringLiteral("Backgrounds"), std::nullopt);
    ASSERT_TRUE(first);
    // Which picture comes first is left open; only the folder and the common start of the names
    // are fixed.
    EXPECT_TRUE(first->startsWith(fixture() + QStringLiteral("/Backgrounds/QVX-B#")));
}

// The stem "ab" has 2 characters and "-thumb" has 6, so a comparison that cut six characters off
// the end would run past the start of the name. Such a stem must count as not having the suffix.
TEST(FolderSearch, StemsShorterThanTheAvoidedSuffixQualify)
{
    QTemporaryDir shortStem;
    touch(shortStem.filePath(QStringLiteral("Objects/ab.png")));
    EXPECT_EQ(fileNameOf(URLForImageResourceIn(shortStem.path(), std::nullopt, QStringLiteral("Objects"),
                                               QStringLiteral("-thumb"))),
              QStringLiteral("ab.png"));

    // The opposite limit: a stem that is nothing but the suffix does end with it and is left out,
    // which leaves the folder without a candidate.
    QTemporaryDir onlySuffix;
    touch(onlySuffix.filePath(QStringLiteral("Objects/-thumb.png")));
    EXPECT_EQ(URLForImageResourceIn(onlySuffix.path(), std::nullopt, QStringLiteral("Objects"), QStringLiteral("-thumb")),
              std::nullopt);
}

// Builds the chain Document, Middle, Shipped, each with one picture of its own. A search starts in
// Document and goes on through Base.lnk after a miss, so 001 needs no link, 002 needs one and 003
// needs two.
TEST(FolderSearch, FollowsBaseLinksLinkByLink)
{
    QTemporaryDir root;
    const QString document = root.filePath(QStringLiteral("Document"));
    const QString middle = root.filePath(QStringLiteral("Middle"));
    const QString shipped = root.filePath(QStringLiteral("Shipped"));
    touch(document + QStringLiteral("/Frames/QVX-F#001#Own.png"));
    touch(middle + QStringLiteral("/Frames/QVX-F#002#Middle.png"));
    touch(shipped + QStringLiteral("/Frames/QVX-F#003#Deep.tiff"));
    link(middle, document + QStringLiteral("/Base.lnk"));
    link(QStringLiteral("../Shipped"), middle + QStringLiteral("/Base.lnk"));  // relative: from Middle

    const auto search = [&](const char *prefix) {
        return fileNameOf(URLForImageResourceIn(document, QString::fromLatin1(prefix), QStringLiteral("Frames"),
                                                std::nullopt));
    };
    EXPECT_EQ(search("QVX-F#001"), QStringLiteral("QVX-F#001#Own.png"));
    EXPECT_EQ(search("QVX-F#002"), QStringLiteral("QVX-F#002#Middle.png"));
    EXPECT_EQ(search("QVX-F#003"), QStringLiteral("QVX-F#003#Deep.tiff"));
    // Capturing starts just before the search that fails. All three Frames folders can be listed,
    // so reaching the end of the chain is an ordinary miss and must stay silent.
    LogCapture log;
    EXPECT_EQ(search("QVX-F#004"), QStringLiteral("<none>"));
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(QLatin1Char('\n')).toStdString();
}

// Separates misses that are reported from misses that are not. An error is due when the folder
// could not be listed and no link leads further; a folder that was listed without a match gives
// none.
TEST(FolderSearch, ReportsListingAndLinkFailures)
{
    QTemporaryDir root;
    {
        LogCapture log;  // no folder and no link
        EXPECT_EQ(URLForImageResourceIn(root.path(), QStringLiteral("X"), QStringLiteral("Masks"), std::nullopt),
                  std::nullopt);
        // The message has to carry both the prefix and the folder where the search began.
        EXPECT_TRUE(log.contains(QStringLiteral("Error: Looking for 'X' in '") + root.path()));
    }
    {
        QTemporaryDir dangling;
        link(root.filePath(QStringLiteral("Missing")), dangling.filePath(QStringLiteral("Base.lnk")));
        touch(dangling.filePath(QStringLiteral("Masks/Other.png")));
        LogCapture log;  // a link to nothing counts as no link: the listing worked, so no message
        EXPECT_EQ(URLForImageResourceIn(dangling.path(), QStringLiteral("X"), QStringLiteral("Masks"), std::nullopt),
                  std::nullopt);
        EXPECT_TRUE(log.lines().isEmpty());
    }
    {
        QTemporaryDir notALink;
        // Here Base.lnk is a real directory instead of a link, and there is no Masks folder
        // either, so the search has nowhere to go and must say so.
        QDir().mkpath(notALink.filePath(QStringLiteral("Base.lnk")));
        LogCapture log;
        EXPECT_EQ(URLForImageResourceIn(notALink.path(), QStringLiteral("X"), QStringLiteral("Masks"),
                                        QStringLiteral("-thumb")),
                  std::nullopt);
        // An avoided suffix is named in the message as well. The reason after "because" is left
        // open.
        EXPECT_TRUE(log.contains(QStringLiteral("' avoiding '-thumb' failed, because ")));
    }
}

// A links to B and B back to A, and neither has a Masks folder. The search has to notice that it
// is going round, stop, and log exactly one line, not one for each folder visited.
TEST(FolderSearch, LinkCyclesEndWithAnError)
{
    QTemporaryDir root;
    const QString first = root.filePath(QStringLiteral("A"));
    const QString second = root.filePath(QStringLiteral("B"));
    QDir().mkpath(first);
    QDir().mkpath(second);
    link(second, first + QStringLiteral("/Base.lnk"));
    link(first, second + QStringLiteral("/Base.lnk"));
    LogCapture log;
    EXPECT_EQ(URLForImageResourceIn(first, QStringLiteral("X"), QStringLiteral("Masks"), std::nullopt), std::nullopt);
    EXPECT_EQ(log.lines().size(), 1);
}

TEST(ResourceTypes, TableHasTheShippedRowsAndTakesNewOnes)
{
    EXPECT_EQ(directoryForResourceType(QStringLiteral("QVX-O")), QStringLiteral("Objects"));
    EXPECT_EQ(directoryForResourceType(QStringLiteral("FRM-E")), QStringLiteral("ExternalMasks"));
    // Relies on "TST-A" not having been registered earlier in the same process, because the table
    // is shared by everything that runs in it.
    EXPECT_EQ(directoryForResourceType(QStringLiteral("TST-A")), std::nullopt);
    // The folder comes first and the type second. Registering a type that already has a row
    // replaces its folder, as the second call shows.
    registerResourceDirectory(QStringLiteral("Tests"), QStringLiteral("TST-A"));
    EXPECT_EQ(directoryForResourceType(QStringLiteral("TST-A")), QStringLiteral("Tests"));
    registerResourceDirectory(QStringLiteral("Replaced"), QStringLiteral("TST-A"));
    EXPECT_EQ(directoryForResourceType(QStringLiteral("TST-A")), QStringLiteral("Replaced"));
}

TEST(BundleImageSearch, PrefixSearchAndListingsFollowTheTypeOrder)
{
    const Bundle bundle(fixture());
    const QString folder = QStringLiteral("Backgrounds");
    // "tiff" comes before "png", and "png" before "jpg".
    EXPECT_EQ(fileNameOf(pathForImageResourceWithPrefix(bundle, QStringLiteral("QVX-B#"), folder, std::nullopt)),
              QStringLiteral("QVX-B#003#Dune.tiff"));
    EXPECT_EQ(fileNameOf(pathForImageResourceWithPrefix(bundle, QStringLiteral("QVX-B#007"), folder, std::nullopt)),
              QStringLiteral("QVX-B#007#Sea.png"));
    // "Sunset" stands at the end of "QVX-B#005#Sunset", not at its start, and still matches: this
    // search accepts the text inside the name too. The avoided text is likewise longer than a bare
    // "-thumb".
    EXPECT_EQ(fileNameOf(pathForImageResourceWithPrefix(bundle, QStringLiteral("Sunset"), folder,
                                                        QStringLiteral("Sunset-thumb"))),
              QStringLiteral("QVX-B#005#Sunset.png"));
    EXPECT_EQ(pathForImageResourceWithPrefix(bundle, QStringLiteral("Nothing"), folder, std::nullopt), std::nullopt);

    // The list has one entry for each file, with the extension removed. Sea exists as .png and as
    // .jpg and so appears twice; duplicates are not folded.
    EXPECT_EQ(resourceIDNamesForImageResourcesAvoding(bundle, QStringLiteral("-thumb"), folder),
              (QStringList{QStringLiteral("QVX-B#003#Dune"), QStringLiteral("QVX-B#005#Sunset"),
                           QStringLiteral("QVX-B#007#Sea"), QStringLiteral("QVX-B#007#Sea")}));
    const QStringList paths = pathsForImageResourcesAvoding(bundle, std::nullopt, folder);
    // The four files above plus the thumbnail, which is no longer avoided. The .jpg comes last
    // because types are listed in their order of preference.
    ASSERT_EQ(paths.size(), 5);
    EXPECT_EQ(QFileInfo(paths.last()).fileName(), QStringLiteral("QVX-B#007#Sea.jpg"));
}

TEST(BundleImageSearch, DoubleResolutionVariantsFollowTheScreen)
{
    const Bundle bundle(fixture());
    // Sun and Star have a plain file and an "@2x" one, Moon only the "@2x" one. Scale 2 takes
    // "@2x"; scale 1.5 is not enough, so Sun falls back to its plain file and Moon finds nothing.
    // An empty name finds nothing either.
    struct Case {
        double scale;
        const char *name;
        const char *expected;
    } const cases[] = {
        {2.0, "Sun", "Sun@2x.png"},   {1.0, "Sun", "Sun.png"},      {1.5, "Sun", "Sun.png"},
        {0.0, "Moon", "Moon@2x.png"},  // no key window: the "@2x" file stands in
        {1.5, "Moon", "<none>"},       {2.0, "Moon", "Moon@2x.png"}, {2.0, "Star", "Star@2x.tiff"},
        {1.0, "Star", "Star.tiff"},    {1.0, "", "<none>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.scale));
        ScreenScale scale(c.scale);
        EXPECT_EQ(fileNameOf(pathForImageNamed(bundle, QString::fromLatin1(c.name))), QString::fromLatin1(c.expected));
    }

    // At scale 1 the screen asks for plain files, so an "@2x" result below can only come from the
    // flag passed in the call.
    ScreenScale scale(1.0);
    EXPECT_EQ(fileNameOf(imagePath(bundle, QStringLiteral("Sun"), QStringLiteral("png"), true)),
              QStringLiteral("Sun@2x.png"));
    EXPECT_EQ(fileNameOf(imagePath(bundle, QStringLiteral("Sun"), QStringLiteral("jpg"), true)),
              QStringLiteral("<none>"));
    // The name may include a subfolder, and the extension is added to it to form the path.
    EXPECT_EQ(fileNameOf(fileExistsAtPath(bundle, QStringLiteral("Backgrounds/QVX-B#007#Sea"), QStringLiteral("jpg"))),
              QStringLiteral("QVX-B#007#Sea.jpg"));
    // The 1x1 fixtures differ in colour: the plain file is yellow, the "@2x" one green.
    EXPECT_EQ(imageNamed(bundle, QStringLiteral("Sun")).pixelColor(0, 0), QColor(Qt::yellow));
    EXPECT_EQ(imageNamed(bundle, QStringLiteral("Sun"), true).pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(imageNamed(bundle, QStringLiteral("Sun"), QStringLiteral("png")).pixelColor(0, 0), QColor(Qt::yellow));
    // The image loader reports a miss as a null image, where the path lookups return an empty
    // optional.
    EXPECT_TRUE(imageNamed(bundle, QStringLiteral("Nothing")).isNull());
}

TEST(BundleImageSearch, PrefixLookupAndDirectoryListingDropVariants)
{
    const Bundle bundle(fixture());
    ScreenScale scale(1.0);
    // A prefix that names a variant still ends at the plain file: "Icon~iPad" gives Icon.tiff, and
    // "Star@2x" gives Star.tiff at this scale.
    EXPECT_EQ(fileNameOf(pathForImageWithPrefix(bundle, QStringLiteral("Icon~iPad"))), QStringLiteral("Icon.tiff"));
    EXPECT_EQ(fileNameOf(pathForImageWithPrefix(bundle, QStringLiteral("Star@2x"))), QStringLiteral("Star.tiff"));
    EXPECT_EQ(pathForImageWithPrefix(bundle, QStringLiteral("Nothing")), std::nullopt);
    // A variant whose plain file is missing cannot be found again by its plain name.
    EXPECT_EQ(pathForImageWithPrefix(bundle, QStringLiteral("Lone")), std::nullopt);

    // A variant is dropped from the listing when its plain file is there, as with Star, but
    // Lone~iPhone.tiff stays because it has none. Only .tiff files appear: Sun.png, which other
    // lookups find, is not in the list.
    QStringList top;
    for (const QString &path : imagePathsInDirectory(bundle, std::nullopt))
        top.append(QFileInfo(path).fileName());
    EXPECT_EQ(top, (QStringList{QStringLiteral("Icon.tiff"), QStringLiteral("Lone~iPhone.tiff"),
                                QStringLiteral("Star.tiff")}));
    EXPECT_EQ(imagePathsInDirectory(bundle, QStringLiteral("Buttons")),
              QStringList{fixture() + QStringLiteral("/Buttons/Knob.tiff")});
}

TEST(BundleImageSearch, NamesLeavingTheirFolderAreRefused)
{
    const Bundle bundle(fixture());
    // Leads out of the bundle folder and straight back in, to a picture that exists. A lookup that
    // finds nothing has therefore refused the name; the file itself is not missing.
    const QString outside = QStringLiteral("../ResourceBundle/Sun");
    struct Attempt {
        const char *what;
        // Kept as a function so that the lookup runs inside the loop, after its own LogCapture has
        // been set up.
        std::function<bool()> findsNothing;
    } const attempts[] = {
        {"parent name", [&] { return !pathForImageNamed(bundle, outside); }},
        {"parent name with @2x", [&] { return !imagePath(bundle, outside, QStringLiteral("png"), true); }},
        {"absolute name", [&] { return !fileExistsAtPath(bundle, fixture() + QStringLiteral("/Sun"), QStringLiteral("png")); }},
        {"parent folder", [&] { return imagePathsInDirectory(bundle, QStringLiteral("Buttons/../..")).isEmpty(); }},
        {"search folder", [&] {
             return !URLForImageResourceIn(fixture(), std::nullopt, QStringLiteral("../ResourceBundle/Backgrounds"),
                                           std::nullopt);
         }},
        {"application image", [&] { return applicationImageNamed(QStringLiteral("../resources/NoiseFull.png")).isNull(); }},
        {"colour description", [&] {
             // A description that names a picture would give a pattern colour, so a colour without
             // a pattern shows that the picture was not loaded.
             return !VXColor::colorFromDescription(QStringLiteral("../resources/NoiseFull.png")).isPattern();
         }},
    };
    for (const Attempt &attempt : attempts) {
        SCOPED_TRACE(attempt.what);
        LogCapture log;
        EXPECT_TRUE(attempt.findsNothing());
        // An empty result alone would look like an ordinary miss; the warning is what tells a
        // refusal apart.
        EXPECT_TRUE(log.contains(QStringLiteral("Warning: ")));
    }
}

TEST(FolderFiles, FindsFilesByNameWithoutExtension)
{
    const QString folder = fixture() + QStringLiteral("/Backgrounds");
    QStringList found = filesWithName(QStringLiteral("QVX-B#007#Sea"), folder);
    // Sorted first, so the check does not depend on the order in which the folder is read.
    found.sort();
    EXPECT_EQ(found, (QStringList{folder + QStringLiteral("/QVX-B#007#Sea.jpg"), folder + QStringLiteral("/QVX-B#007#Sea.png")}));
    // The whole stem has to match here, unlike in the prefix searches: "QVX-B#007" does not find
    // "QVX-B#007#Sea".
    EXPECT_TRUE(filesWithName(QStringLiteral("QVX-B#007"), folder).isEmpty());
    EXPECT_TRUE(filesWithName(QStringLiteral("x"), fixture() + QStringLiteral("/Missing")).isEmpty());

    // The empty ".jpg" does not read as an image; the ".png" beside it does.
    EXPECT_FALSE(imageNamed(QStringLiteral("QVX-B#007#Sea"), folder).isNull());
    // The Dune file is found by name in the bundle tests, but no image can be read from this
    // folder under that name, so the result is null.
    EXPECT_TRUE(imageNamed(QStringLiteral("QVX-B#003#Dune"), folder).isNull());
}

// A reader of what is listed would wait on a named pipe for ever, or never reach the end of a
// device: only regular files (and links to them) are listed.
TEST(FolderFiles, ListsOnlyRegularFiles)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("Preview.jpg"))).constData(), 0600), 0);
    // A link is judged by what it points to, so one that leads to a device is left out just as the
    // device would be.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), folder.filePath(QStringLiteral("Preview.png"))));
    // A directory can carry a picture's name and extension too, and must not be listed.
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("Preview.tiff"))));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("Shown.png"))));
    // The link is called .gif but leads to a PNG. Reading red from it below shows that the
    // contents decide the format, not the extension.
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("Shown.png")), folder.filePath(QStringLiteral("Preview.gif"))));

    EXPECT_EQ(filesWithName(QStringLiteral("Preview"), folder.path()), QStringList{folder.filePath(QStringLiteral("Preview.gif"))});
    EXPECT_EQ(imageNamed(QStringLiteral("Preview"), folder.path()).pixel(0, 0), qRgb(255, 0, 0));
}

TEST(GraphicsBundle, IsTheStoredBundleOrElseTheMainBundle)
{
    setGraphicsBundle(nullptr);
    // With nothing stored, the main bundle answers; it is recognised by its path.
    EXPECT_EQ(graphicsBundle().path(), Bundle::main().path());
    Bundle stored(fixture());
    setGraphicsBundle(&stored);
    // Compares addresses: the very object handed in comes back, not a copy. A stored bundle must
    // therefore live as long as it is set.
    EXPECT_EQ(&graphicsBundle(), &stored);
    // The stored bundle is a local variable of this test, so the pointer has to be cleared before
    // it goes out of scope.
    setGraphicsBundle(nullptr);
}
