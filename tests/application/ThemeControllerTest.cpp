/*
 * Checks how a theme is read from a description, edited and saved again. Two plain tests ask the
 * value readers directly which entries count; the others put a theme controller over packages
 * written in a temporary folder. The path is the same in most of them: build a description, show
 * it as a package, act on the controller, then read its holders or the description it saves.
 * Showing a package replaces what the controller held, so holder pointers are fetched again after
 * each show. Marking goes through the notification centre, and the undo manager given in SetUp
 * records it.
 */
#include "ApplicationFixtures.h"

#include "application/package/LMDescriptionValues.h"

#include "library/foundation/TemporaryDocumentFolders.h"

#include "platform/foundation/LogCapture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"

#include <QFile>

#include <cmath>
#include <limits>

using namespace applicationtest;
namespace Values = LMDescriptionValues;

namespace {

class ThemeControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Packages are written into this folder, so a test must not go on without it; a failed
        // assertion in SetUp keeps the test body from running.
        ASSERT_TRUE(folder.isValid());
        theme.setUndoManager(&undo);
    }

    // Shows a description as a package in the test folder would be shown.
    void show(const QVariantMap &description, const QString &name = QStringLiteral("Theme.Quorvanta"))
    {
        // The description is both written to disk and handed over directly. Calls that give no
        // name share one package path, so a test that needs two packages side by side has to name
        // them.
        theme.showPackage(writePackage(folder.filePath(name), description), description);
    }

    // Rows 0 and 2 are pictures and row 1 is a text. The tests below rely on this order when they
    // give a default holder by its index.
    QVariantMap threeHolders() const
    {
        return {{QStringLiteral("Placeholders"),
                 QVariantList{imageHolder(QStringLiteral("a.jpg")), textHolder(QStringLiteral("Hello")),
                              imageHolder(QStringLiteral("c.jpg"))}}};
    }

    // Members are destroyed from the last to the first. The theme goes first, while the undo
    // manager it was given and the folder of its packages still stand; keep it last.
    FixtureHolders holders;
    QTemporaryDir folder;
    platform::foundation::UndoManager undo;
    LMThemeController theme;
};

}  // namespace

// A default holder is stored either as an index into the list or as a description of its own.
// Anything else must count as missing instead of being bent into an index.
TEST(DescriptionValues, DefaultHolderIndexesOutsideTheListOrOfAnotherKindCountAsMissing)
{
    struct Case {
        const char *what;
        QVariant stored;
        std::optional<int> index;
        bool ownDescription;
    };
    // With three holders only 0 to 2 are good, so 3 and -1 fall just outside. The real 1.0 and the
    // text "1" would name a row if converted, but their kind alone rules them out. The largest
    // unsigned number would turn into -1 if it were forced into a signed one.
    const std::vector<Case> cases = {
        {"first", qlonglong(0), 0, false},
        {"last", qlonglong(2), 2, false},
        {"one past the end", qlonglong(3), std::nullopt, false},
        {"negative", qlonglong(-1), std::nullopt, false},
        {"beyond 64 bits", qulonglong(std::numeric_limits<qulonglong>::max()), std::nullopt, false},
        {"a real", 1.0, std::nullopt, false},
        {"not a number", std::nan(""), std::nullopt, false},
        {"a text", QStringLiteral("1"), std::nullopt, false},
        {"a list", QVariantList{1}, std::nullopt, false},
        {"a description", imageHolder(QStringLiteral("x")), std::nullopt, true},
    };
    for (const Case &entry : cases) {
        const QVariantMap description{{QStringLiteral("DefaultImageholder"), entry.stored}};
        // The 3 is the length of the holder list, the bound the index is held against; the
        // function sees no list itself.
        const Values::DefaultHolder holder = Values::defaultHolder(description, QStringLiteral("DefaultImageholder"), 3);
        // Both sides may be empty, and two empty optionals are equal. The stored description is
        // the one case with no index but a description, so the two results are checked apart.
        EXPECT_EQ(holder.index, entry.index) << entry.what;
        EXPECT_EQ(holder.description.has_value(), entry.ownDescription) << entry.what;
    }
}

TEST(DescriptionValues, DescriptionsWhoseHoldersOrCanvasHaveAnotherKindCannotStandForATheme)
{
    // A dictionary that is right for the canvas, used again below in wrong places: as the holders,
    // and inside a list.
    const QVariantMap canvas{{QStringLiteral("aspectRatio"), 1.5}};
    struct Case {
        const char *what;
        QVariantMap description;
        bool usable;
    };
    // Missing entries are no problem, so the empty description passes. What fails is an entry of
    // the wrong kind, and one number among the holders is enough to refuse the whole description.
    const std::vector<Case> cases = {
        {"empty", {}, true},
        {"holders and canvas", {{"Placeholders", QVariantList{imageHolder("a")}}, {"CanvasSetting", canvas}}, true},
        {"holders as a text", {{"Placeholders", QStringLiteral("a")}}, false},
        {"holders as a dictionary", {{"Placeholders", canvas}}, false},
        {"a holder that is a number", {{"Placeholders", QVariantList{imageHolder("a"), 3}}}, false},
        {"canvas as a list", {{"CanvasSetting", QVariantList{canvas}}}, false},
        {"canvas as a number", {{"CanvasSetting", 2}}, false},
    };
    // The reader gives back a problem or nothing, so a usable description is one with no value in
    // the result.
    for (const Case &entry : cases)
        EXPECT_EQ(!Values::problemWith(entry.description).has_value(), entry.usable) << entry.what;
}

TEST_F(ThemeControllerTest, TheBlankWidescreenTemplateLoadsAsAnEmptyUnprotectedCanvasWithNothingToUndo)
{
    theme.loadTemplate();
    EXPECT_TRUE(theme.holders().empty());
    EXPECT_FALSE(theme.isProtected());
    // Compared with a tolerance, since 16 / 9 has no exact form as a double.
    EXPECT_NEAR(theme.aspectRatio(), 16.0 / 9.0, 1e-9);
    EXPECT_FALSE(undo.canUndo());
    // The built-in descriptions stand in for the missing default holders.
    ASSERT_TRUE(theme.markedImageholder());
    ASSERT_TRUE(theme.markedTextholder());
    EXPECT_EQ(fixture(theme.markedImageholder()).description.value("image.name"), QStringLiteral("NoImage"));
    EXPECT_EQ(fixture(theme.markedTextholder()).description.value("text"), QStringLiteral("Text"));
    // The built-in defaults belong to no row, so looking them up gives notFound although the
    // pointers are valid. Code that marks rows must allow for this.
    EXPECT_EQ(theme.indexForPlaceholder(theme.markedImageholder()), LMThemeController::notFound);
}

TEST_F(ThemeControllerTest, MissingValuesTakeTheirDefaults)
{
    // A counter of 0 is raised to 1, the lowest number for a picture's name. The missing
    // protection entry reads as protected.
    show({{QStringLiteral("MaxImageNumber"), 0}});
    EXPECT_TRUE(theme.isProtected());
    EXPECT_EQ(theme.maxImageNumber(), 1U);
    EXPECT_TRUE(theme.isToolbarOpen());

    show({{QStringLiteral("MaxImageNumber"), 7}, {QStringLiteral("ThemeProtected"), false}});
    EXPECT_FALSE(theme.isProtected());
    EXPECT_EQ(theme.maxImageNumber(), 7U);
    // A value of another kind counts as missing.
    show({{QStringLiteral("ThemeProtected"), QStringLiteral("NO")}, {QStringLiteral("MaxImageNumber"), std::nan("")}});
    // The text "NO" is not read as false: it is of another kind, so the default, protected,
    // applies even though the package shown before had protection off.
    EXPECT_TRUE(theme.isProtected());
}

TEST_F(ThemeControllerTest, DefaultHoldersAreMarkedByIndexOrStandAlone)
{
    QVariantMap description = threeHolders();
    description.insert(QStringLiteral("DefaultImageholder"), 2);
    description.insert(QStringLiteral("DefaultTextholder"), 1);
    show(description);
    ASSERT_EQ(theme.holders().size(), 3U);
    // The pointers themselves are compared: a default given by index is the row's own holder and
    // no copy, so a change to the row is a change to the default.
    EXPECT_EQ(theme.markedImageholder(), theme.holders()[2].get());
    EXPECT_EQ(theme.markedTextholder(), theme.holders()[1].get());

    // An index beyond the list marks the built-in holder instead, with a warning.
    description.insert(QStringLiteral("DefaultImageholder"), 3);
    description.insert(QStringLiteral("DefaultTextholder"), textHolder(QStringLiteral("Own")));
    // Set up before the second show, as the warning is written while the description is read. The
    // index 3 is one past the last of three rows.
    platform::foundation::LogCapture log;
    show(description);
    EXPECT_EQ(theme.indexForPlaceholder(theme.markedImageholder()), LMThemeController::notFound);
    EXPECT_EQ(fixture(theme.markedImageholder()).description.value("image.name"), QStringLiteral("NoImage"));
    // A default stored as a description becomes a holder of its own outside the list, with the
    // text it was given and not the built-in "Text".
    EXPECT_EQ(fixture(theme.markedTextholder()).description.value("text"), QStringLiteral("Own"));
    EXPECT_TRUE(log.contains(QStringLiteral("names no holder")));
}

TEST_F(ThemeControllerTest, SavingAndLoadingGiveTheSameDescription)
{
    QVariantMap description = threeHolders();
    description.insert(QStringLiteral("DefaultImageholder"), 0);
    description.insert(QStringLiteral("DefaultTextholder"), textHolder(QStringLiteral("Own")));
    description.insert(QStringLiteral("CanvasSetting"), QVariantMap{{QStringLiteral("aspectRatio"), 1.25}});
    description.insert(QStringLiteral("ThemeProtected"), false);
    description.insert(QStringLiteral("MaxImageNumber"), 4);
    show(description);
    QVariantMap resources;
    const QVariantMap saved = theme.saveDescriptionWithResources(resources, false);
    EXPECT_EQ(saved.value("Placeholders"), description.value("Placeholders"));
    // The default that is a row goes back as its index and the one outside the list as its full
    // description, so each keeps the form it was read in.
    EXPECT_EQ(saved.value("DefaultImageholder").toInt(), 0);
    EXPECT_EQ(saved.value("DefaultTextholder"), description.value("DefaultTextholder"));
    EXPECT_EQ(saved.value("CanvasSetting").toMap().value("aspectRatio").toDouble(), 1.25);
    EXPECT_EQ(saved.value("ThemeProtected"), false);
    EXPECT_EQ(saved.value("MaxImageNumber").toInt(), 4);
    // No resources were handed in, so the entry is left out altogether and not written as an empty
    // list.
    EXPECT_FALSE(saved.contains(QStringLiteral("Resources")));

    // The saved description is shown as a second package and saved once more. Equal maps mean that
    // one pass has already settled every value, so saving again and again does not make a document
    // drift.
    show(saved, QStringLiteral("Again.Quorvanta"));
    QVariantMap again;
    EXPECT_EQ(theme.saveDescriptionWithResources(again, false), saved);
}

TEST_F(ThemeControllerTest, EffectResourcesAreListedSoThatTheyComeBackOnLoading)
{
    show({});
    // The map passed to the save already carries a list of resource files, as effects would leave
    // it. The save has to copy that list into the description, since the description is what the
    // next load reads.
    QVariantMap resources{{QStringLiteral("Resources"), QStringList{QStringLiteral("Frames/QVX-F#001#Mine.png")}}};
    const QVariantMap saved = theme.saveDescriptionWithResources(resources, false);
    EXPECT_EQ(saved.value("Resources").toStringList(), QStringList{QStringLiteral("Frames/QVX-F#001#Mine.png")});
}

TEST_F(ThemeControllerTest, UnmarkingKeepsTheRowsLookAsADetachedDefault)
{
    QVariantMap description = threeHolders();
    description.insert(QStringLiteral("DefaultImageholder"), 0);
    show(description);
    LMHolder *row = theme.holders()[0].get();
    // Changed after loading, so the value 2.5 exists only in the row and not in the package.
    // Finding it in the detached default shows that the copy is taken from the row as it is now.
    fixture(row).description.insert(QStringLiteral("image.scale"), 2.5);
    QStringList unmarked;
    // The observer writes into a local list through a reference, and the address of that list is
    // also the key for taking it out again. It must be removed before the test ends.
    platform::foundation::NotificationCenter::defaultCenter().addObserver(
        LMThemeController::unMarkEntryNotification, nullptr,
        [&unmarked, row](const platform::foundation::Notification &note) {
            unmarked.append(note.object() == row ? QStringLiteral("row") : QStringLiteral("other"));
        },
        &unmarked);

    // The request goes by notification, with the holder in the user info under its key, and not by
    // a direct call. The controller acts before post returns, as the lines after it read the
    // result.
    platform::foundation::NotificationCenter::defaultCenter().post(
        LMThemeController::shouldUnMarkEntryNotification, &theme,
        {{LMThemeController::markedHolderKey, QVariant::fromValue(row)}});
    platform::foundation::NotificationCenter::defaultCenter().removeObserver(&unmarked);
    ASSERT_NE(theme.markedImageholder(), row);
    EXPECT_EQ(theme.indexForPlaceholder(theme.markedImageholder()), LMThemeController::notFound);
    EXPECT_EQ(fixture(theme.markedImageholder()).description.value("image.scale").toDouble(), 2.5);
    // Two notices are expected, both with the row as their object; "other" would mean that a
    // different holder was reported as unmarked.
    EXPECT_EQ(unmarked, (QStringList{QStringLiteral("row"), QStringLiteral("row")}));

    // Marking is undoable under its own name.
    EXPECT_TRUE(undo.canUndo());
    // One undo must bring back the row itself, the same pointer, and not a second copy with the
    // row's look.
    undo.undo();
    EXPECT_EQ(theme.markedImageholder(), row);

    // Marking a text row makes it the default text holder; a holder of no row is only reported.
    platform::foundation::NotificationCenter::defaultCenter().post(
        LMThemeController::shouldMarkEntryNotification, &theme,
        {{LMThemeController::markedHolderKey, QVariant::fromValue(theme.holders()[1].get())}});
    EXPECT_EQ(theme.markedTextholder(), theme.holders()[1].get());
    // Null belongs to no row, so the call must leave the marked text holder as it was.
    theme.entryMarked(nullptr);
    EXPECT_EQ(theme.markedTextholder(), theme.holders()[1].get());
}

TEST_F(ThemeControllerTest, MovingAndRemovingHoldersRenumbersThemInRowOrder)
{
    show(threeHolders());
    LMHolder *first = theme.holders()[0].get();
    // Row numbers count from 1 here while index() counts from 0. Moving row 1 to 3 turns picture
    // a, text, picture c into text, c, a; the moved holder then has index() 2 and
    // indexForPlaceholder gives 3.
    theme.moveHolder(1, 3);
    EXPECT_EQ(theme.holders().back().get(), first);
    for (size_t index = 0; index < theme.holders().size(); ++index)
        EXPECT_EQ(theme.holders()[index]->index(), static_cast<int>(index));
    EXPECT_EQ(theme.indexForPlaceholder(first), 3);

    // (That removing the selected holder clears the window's selection is shown where the person
    // removes it, in the holder editing road.)
    EXPECT_EQ(LMThemeController::featuresForHolder(*theme.holders()[0]), 7);
    // Each removal shifts the rows after it, so the second one goes by the pointer kept from the
    // start and not by a position. The holder left over must be numbered 0 again.
    theme.placeholderShouldDelete(theme.holders()[0].get());
    theme.placeholderShouldDelete(first);
    ASSERT_EQ(theme.holders().size(), 1U);
    EXPECT_EQ(theme.holders()[0]->index(), 0);
    EXPECT_EQ(LMThemeController::featuresForHolder(*theme.holders()[0]), 23);
}

TEST_F(ThemeControllerTest, UserImageNamesCountUpAndSkipNamesAlreadyTaken)
{
    show({});
    // The new name takes the counter, padded to three digits, and only the extension of the given
    // path. Using 1 moves the counter on to 2.
    EXPECT_EQ(theme.imageNameFor(QStringLiteral("/photos/x.jpg")), QStringLiteral("QRX-I#001#UserImage.jpg"));
    EXPECT_EQ(theme.maxImageNumber(), 2U);
    // A name already in this form is given back unchanged and uses up no number, so the counter
    // stays at 2.
    EXPECT_EQ(theme.imageNameFor(QStringLiteral("QRX-I#004#UserImage.png")), QStringLiteral("QRX-I#004#UserImage.png"));
    EXPECT_EQ(theme.maxImageNumber(), 2U);

    // A counter stored behind the names in use: a holder has 001, the package holds 002.
    const QString package = folder.filePath(QStringLiteral("Lagging.Quorvanta"));
    // The counter says 1, but 001 belongs to a holder and 002 to a file in the package. Both must
    // be skipped, which gives 003 and leaves the counter at 4.
    QVariantMap description{{QStringLiteral("MaxImageNumber"), 1},
                            {QStringLiteral("Placeholders"), QVariantList{imageHolder(QStringLiteral("QRX-I#001#UserImage.jpg"))}}};
    writePackage(package, description);
    // An empty file will do, because only its name matters. It is added between writing and
    // showing the package, which is why show(), doing both in one step, is not used here.
    QFile(package + QStringLiteral("/QRX-I#002#UserImage.jpg")).open(QIODevice::WriteOnly);
    theme.showPackage(package, description);
    EXPECT_EQ(theme.imageNameFor(QStringLiteral("y.jpg")), QStringLiteral("QRX-I#003#UserImage.jpg"));
    EXPECT_EQ(theme.maxImageNumber(), 4U);
}

// Resource entries name where a file goes under the temporary folder, and its source is looked up
// in the package's Resources folder. Of all the entries only the first is plain enough to be
// copied.
TEST_F(ThemeControllerTest, ExtraResourcesAreCopiedOnlyFromTheirOwnFolderInsideThePackage)
{
    const QString package = folder.filePath(QStringLiteral("Extra.Quorvanta"));
    QDir().mkpath(package + QStringLiteral("/Resources"));
    QFile own(package + QStringLiteral("/Resources/Mine.png"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("frame");
    own.close();
    QFile secret(folder.filePath(QStringLiteral("secret.txt")));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("secret");
    secret.close();
    // A link inside Resources that leads to a file outside the package. Its own name looks
    // ordinary, so only a look at what it is can rule it out.
    QFile::link(secret.fileName(), package + QStringLiteral("/Resources/Leak.png"));
    // A folder with a name like a picture's: it exists under the name asked for, but it is no file
    // to copy.
    QDir().mkpath(package + QStringLiteral("/Resources/Folder.png"));

    const QString root = QVXExtension::tempDocumentFolder().value();
    // The temporary root is shared with the rest of the program, so the random name of the test
    // folder leads the entries and keeps them apart from those of other runs.
    const QString unique = QFileInfo(folder.path()).fileName();
    // After the good entry come the link, the folder, two paths that climb out of the root, an
    // absolute path, an empty one and one that ends in a slash. The last two name no file and have
    // no check of their own; loading only has to get past them.
    const QStringList entries = {
        unique + QStringLiteral("/Frames/Mine.png"),
        unique + QStringLiteral("/Leak.png"),
        unique + QStringLiteral("/Folder.png"),
        QStringLiteral("../") + unique + QStringLiteral("/Mine.png"),
        unique + QStringLiteral("/../../") + unique + QStringLiteral("-out/Mine.png"),
        folder.filePath(QStringLiteral("absolute/Mine.png")),
        QString(),
        unique + QStringLiteral("/"),
    };
    show({{QStringLiteral("Resources"), entries}}, QStringLiteral("Extra.Quorvanta"));

    // The source lies directly in Resources while the entry says Frames, so the file is found by
    // its last part and placed under the whole relative path, with the missing folders made on the
    // way.
    QFile copied(root + QLatin1Char('/') + entries[0]);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("frame"));
    EXPECT_FALSE(QFileInfo::exists(root + QLatin1Char('/') + entries[1]));
    EXPECT_FALSE(QFileInfo::exists(root + QLatin1Char('/') + entries[2]));
    // Where the climbing entries would land if they were followed. From the root, "../" leads to
    // its parent; the other goes one folder down and two up, which ends at the "-out" folder in
    // that same parent.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(root).path() + QLatin1Char('/') + unique + QStringLiteral("/Mine.png")));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(root).path() + QLatin1Char('/') + unique + QStringLiteral("-out")));
    // The folder itself is checked and not the file in it, so even a path prepared for a copy that
    // then failed would show up.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("absolute"))));
}
