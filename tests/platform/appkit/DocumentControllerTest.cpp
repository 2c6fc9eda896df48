/*
 * Drives a document controller through its public calls against real files in a temporary folder:
 * the recent documents list and the menu over it, opening by location or by panel, and launching
 * with and without files. The fixture supplies the controller and a presenter that answers panels
 * from queues, so a test queues its answers before the call that consumes them and reads the
 * recorded requests afterwards. Errors reach a test by two routes: a direct open fills an out
 * parameter, while the open panel and a launch hand theirs to the presenter.
 */
#include "DocumentFixtures.h"

#include "platform/appkit/RecentDocumentsMenu.h"
#include "platform/appkit/SafeSaveLocation.h"

#include <QAction>

using namespace documenttest;

class DocumentControllerTest : public DocumentTestBase {};

TEST_F(DocumentControllerTest, RecentDocumentsAreMostRecentFirstWithoutRepeatsAndLimited)
{
    // The second a.note moves the existing entry to the front instead of adding a fourth: a, b, c,
    // a gives a, c, b.
    for (const char *name : {"a.note", "b.note", "c.note", "a.note"})
        controller->noteNewRecentDocumentLocation(path(name));
    EXPECT_EQ(controller->recentDocumentLocations(), (QStringList{path("a.note"), path("c.note"), path("b.note")}));

    controller->setMaximumRecentDocumentCount(2);
    // With room for two, noting d and then e pushes out a, c and b and leaves e, d.
    for (const char *name : {"d.note", "e.note"})
        controller->noteNewRecentDocumentLocation(path(name));
    EXPECT_EQ(controller->recentDocumentLocations(), (QStringList{path("e.note"), path("d.note")}));
    // Kept in the user defaults, for the next run of the program.
    EXPECT_EQ(platform::foundation::UserDefaults::standard().stringArrayForKey(DocumentController::recentDocumentsKey),
              (QStringList{path("e.note"), path("d.note")}));

    // With a maximum of zero f.note is not recorded, yet the list is not wiped either: once the
    // limit is 10 again, e.note is still first.
    controller->setMaximumRecentDocumentCount(0);
    controller->noteNewRecentDocumentLocation(path("f.note"));
    controller->setMaximumRecentDocumentCount(10);
    EXPECT_EQ(controller->recentDocumentLocations().value(0), path("e.note"));

    controller->clearRecentDocuments();
    EXPECT_TRUE(controller->recentDocumentLocations().isEmpty());
}

TEST_F(DocumentControllerTest, RecentDocumentsMenuOpensAndClears)
{
    const QString first = makeNote("First.note", "1");
    const QString second = makeNote("Second.note", "2");
    // The menu is made while the list is still empty, so the titles checked below also show that
    // it follows later changes.
    RecentDocumentsMenu menu(*controller);
    controller->noteNewRecentDocumentLocation(first);
    controller->noteNewRecentDocumentLocation(second);

    QStringList titles;
    // A separator is written as "-", so that one comparison checks the entries, their order and
    // where the separator stands.
    for (QAction *item : menu.actions())
        titles.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(titles, (QStringList{"Second.note", "First.note", "-", "Clear Menu"}));

    // Index 1 is First.note, the older entry. Opening the entry at index 0 could not show that
    // opening moves a document to the front.
    menu.actions().at(1)->trigger();
    ASSERT_EQ(controller->documents().size(), 1u);
    EXPECT_EQ(controller->documents().front()->fileLocation(), first);
    EXPECT_EQ(controller->recentDocumentLocations().value(0), first);  // opening makes it the most recent

    menu.actions().last()->trigger();
    EXPECT_TRUE(controller->recentDocumentLocations().isEmpty());
    // The entries and the separator are gone, and a single action remains.
    EXPECT_EQ(menu.actions().size(), 1);
}

TEST_F(DocumentControllerTest, OpeningFindsTheOpenDocumentAndReportsWhatCannotBeOpened)
{
    const QString location = makeNote("Once.note", "only once");
    auto document = open(location);
    // The second open must hand back the very same object; two documents over one file could
    // overwrite each other's changes.
    EXPECT_EQ(open(location), document);
    EXPECT_EQ(controller->documentForLocation(location), document.get());
    EXPECT_EQ(controller->documents().size(), 1u);

    struct Case {
        QString location;
        int code;
        QString reason;
    };
    // This file exists, so its failure can only come from its extension: the fixture registers
    // note and notebook, not png.
    const QString other = makeNote("Picture.png", "not a note");
    for (const Case &test : {Case{path("Missing.note"), DocumentError::notFound,
                                  "The document " + path("Missing.note") + " does not exist."},
                             Case{other, DocumentError::unknownType,
                                  "The document " + other + " is not of a kind this program opens."}}) {
        // Made anew for each case, so that no case can pass on the values the one before it left.
        DocumentError error;
        EXPECT_FALSE(controller->openDocumentWithContentsOfLocation(test.location, false, &error));
        EXPECT_EQ(error.code, test.code);
        EXPECT_EQ(error.description, "Cannot open document");
        EXPECT_EQ(error.reason, test.reason);
    }
    // Still only Once.note: neither failed attempt left a document behind.
    EXPECT_EQ(controller->documents().size(), 1u);
}

TEST_F(DocumentControllerTest, OpenPanelOffersTheTypesAndOpensTheChoice)
{
    const QString notebook = makeNote("Book.notebook", "chapter");
    // One panel answer with two locations, as when the user selects several. The missing file is
    // reported, and the notebook chosen with it stays open.
    presenter.openPanelAnswers.push_back({notebook, path("Gone.note")});
    controller->openDocument();

    ASSERT_EQ(presenter.openPanels.size(), 1u);
    EXPECT_EQ(presenter.openPanels.front().extensions, (QStringList{"note", "notebook"}));
    EXPECT_TRUE(presenter.openPanels.front().choosesFolders);  // packages are folders
    ASSERT_EQ(controller->documents().size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<NoteDocument>(controller->documents().front())->text(), "chapter");
    ASSERT_EQ(presenter.errors.size(), 1u);
    EXPECT_EQ(presenter.errors.front().code, DocumentError::notFound);
}

TEST_F(DocumentControllerTest, OpeningTheUserCancelledShowsNoError)
{
    // A third type beside the fixture's two, whose documents report each read as cancelled.
    controller->addDocumentType({"Locked", {"locked"}, false, [] {
                                     auto document = std::make_shared<NoteDocument>();
                                     document->cancelReads = true;
                                     return document;
                                 }});
    const QString locked = makeNote("Secret.locked", "hidden");
    RecentDocumentsMenu menu(*controller);
    controller->noteNewRecentDocumentLocation(locked);
    // One answer is enough, because only the first of the ways below runs the open panel.
    presenter.openPanelAnswers.push_back({locked});

    // The ways run in this order on one controller. The menu's entry 0 is the locked note only as
    // long as the cancelled open before it leaves the recent list alone.
    const std::pair<const char *, std::function<void()>> ways[] = {
        {"open panel", [&] { controller->openDocument(); }},
        {"recent documents menu", [&] { menu.actions().at(0)->trigger(); }},
        {"launch", [&] { controller->finishLaunching({locked}); }},
    };
    for (const auto &[way, openIt] : ways) {
        openIt();
        EXPECT_TRUE(presenter.errors.empty()) << way;
        EXPECT_TRUE(controller->documents().empty()) << way;
        // A wrongly shown error is dropped here, so that it fails its own way and not the
        // following ones too.
        presenter.errors.clear();
    }
}

namespace {

// A program that never starts with an untitled document, and says when it was asked.
class ChooserFirstController : public DocumentController {
public:
    // The hooks append their names as they run, so a test can check which were called and in what
    // order.
    QStringList calls;
    void applicationDidFinishLaunching() override { calls.append("did finish launching"); }
    bool applicationShouldOpenUntitledFile() override
    {
        calls.append("should open untitled");
        return false;
    }
};

}  // namespace

TEST_F(DocumentControllerTest, LaunchOpensAnUntitledDocumentOnlyWhenAllowed)
{
    // Launched with no files and the default hooks, the controller makes one untitled document by
    // itself.
    controller->finishLaunching({});
    ASSERT_EQ(controller->documents().size(), 1u);
    EXPECT_EQ(controller->documents().front()->displayName(), "Untitled");
    EXPECT_EQ(controller->documents().front()->fileType(), "Note");
    // The first untitled document is still open, so the new one gets a number to tell them apart.
    controller->newDocument();
    EXPECT_EQ(controller->documents().back()->displayName(), "Untitled 2");

    // The fixture's controller goes first, so that shared() names the new one. The reset in
    // TearDown() then finds an empty pointer and does nothing.
    controller.reset();
    auto chooserFirst = std::make_unique<ChooserFirstController>();
    ASSERT_EQ(&DocumentController::shared(), chooserFirst.get());
    chooserFirst->finishLaunching({});
    EXPECT_TRUE(chooserFirst->documents().empty());
    EXPECT_EQ(chooserFirst->calls, (QStringList{"did finish launching", "should open untitled"}));

    // Launched to open a document: no untitled one is considered.
    chooserFirst->calls.clear();
    // The fixture registered its types on the controller destroyed above, so this one needs a Note
    // type of its own before it can open Given.note.
    chooserFirst->addDocumentType({"Note", {"note"}, false, [] { return std::make_shared<NoteDocument>(); }});
    chooserFirst->finishLaunching({makeNote("Given.note", "given")});
    EXPECT_EQ(chooserFirst->documents().size(), 1u);
    EXPECT_EQ(chooserFirst->calls, QStringList{"did finish launching"});
}

// Saves killed midway left hidden folders beside recent documents that may never be opened again:
// launching clears them, puts back an old package that one holds in place of a missing document,
// and leaves the folder of a save still under way, and those beside other documents.
TEST_F(DocumentControllerTest, LaunchClearsWhatInterruptedSavesLeftBesideRecentDocuments)
{
    const QString note = makeNote("Kept.note", "saved");
    const QString notebook = path("Album.notebook");  // moved aside, not yet replaced
    const QString busy = makeNote("Busy.note", "being saved");
    makeNote("Other.note", "not recent");
    // Makes the hidden folder, and any package folder in it, before writing the file. An ASSERT
    // inside a lambda leaves only the lambda, so a failed write is reported but the test goes on.
    const auto leave = [this](const QString &file, const QByteArray &text) {
        QDir().mkpath(QFileInfo(path(file)).absolutePath());
        ASSERT_TRUE(NoteDocument::writeFile(path(file), text));
    };
    leave(".Kept.note.saving-Ab12Cd/Kept.note", "half a new versi");
    // The old package is whole under the ".previous" name and the new one lies beside it. The
    // launch has to put back the first, so Album.notebook ends up reading "old whole" and not
    // "new".
    leave(".Album.notebook.saving-Ef34Gh/Album.notebook.previous/Note.txt", "old whole");
    leave(".Album.notebook.saving-Ef34Gh/Album.notebook/Note.txt", "new");
    leave(".Other.note.saving-Gh56Ij/Other.note", "never recent");
    // Lives until the end of the test, so its hidden folder belongs to a save still under way when
    // the launch clears the others.
    const SafeSaveLocation living(busy);
    ASSERT_FALSE(living.writingPath().isEmpty());
    for (const QString &location : {note, notebook, busy})
        controller->noteNewRecentDocumentLocation(location);

    controller->finishLaunching({});

    // The first name is the folder around the living save's writing path; leftovers() lists names
    // in sorted order, which fixes the order expected here.
    EXPECT_EQ(leftovers(), (QStringList{QFileInfo(QFileInfo(living.writingPath()).absolutePath()).fileName(),
                                        QStringLiteral(".Other.note.saving-Gh56Ij")}));
    QFile restored(notebook + QStringLiteral("/Note.txt"));
    ASSERT_TRUE(restored.open(QIODevice::ReadOnly));
    EXPECT_EQ(restored.readAll(), "old whole");
}

TEST_F(DocumentControllerTest, LaunchOpensThePackageOfAFileAtItsTopAndOtherFilesAsThemselves)
{
    const QString notebook = makeNote("Trip.notebook", "packed");
    const QString note = makeNote("Loose.note", "loose");
    // This folder has no document extension, so the note inside it must open as itself and not as
    // part of a package.
    QDir().mkpath(path("Plain folder"));
    const QString inPlainFolder = makeNote("Plain folder/Inside.note", "inside");
    struct Case {
        QString given;
        QString opened;
    };
    // A file manager hands over the file inside the package that it knows, the description.
    for (const Case &test : {Case{notebook + "/Note.txt", notebook}, Case{notebook, notebook}, Case{note, note},
                             Case{inPlainFolder, inPlainFolder}}) {
        controller->finishLaunching({test.given});
        ASSERT_EQ(controller->documents().size(), 1u) << test.given.toStdString();
        EXPECT_EQ(controller->documents().front()->fileLocation(), test.opened) << test.given.toStdString();
        // Removed so that each launch starts with no documents and the count of 1 belongs to this
        // turn's file.
        controller->removeDocument(*controller->documents().front());
    }
    // A file deeper inside the package is not its description: it opens as what it is, here nothing.
    QDir().mkpath(notebook + "/Pages");
    // Two levels below the package instead of one. Its own extension, txt, belongs to no
    // registered type, hence the unknown type error.
    ASSERT_TRUE(NoteDocument::writeFile(notebook + "/Pages/Count.txt", "6"));
    controller->finishLaunching({notebook + "/Pages/Count.txt"});
    EXPECT_TRUE(controller->documents().empty());
    ASSERT_EQ(presenter.errors.size(), 1u);
    EXPECT_EQ(presenter.errors.front().code, DocumentError::unknownType);
}
