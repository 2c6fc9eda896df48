/*
 * Checks what saving, reverting, undoing, autosaving and closing do to a document's file and to
 * its edited state. Tests that depend on the form on disk run once for a plain file and once for a
 * folder package. Results are read from the disk with readText() instead of being asked of the
 * document, and several tests also check that no hidden folder of a save remains. Edits go through
 * edit(), which closes an undo group each time, because the edited state follows the undo history.
 */
#include "DocumentFixtures.h"

#include <QFileInfo>
#include <QWidget>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace documenttest;
using platform::foundation::UndoManager;

namespace {

using Operation = Document::SaveOperation;

// The type goes to the save and revert calls, the extension into file names.
struct DocumentKind {
    const char *type;
    const char *extension;
};
const DocumentKind kinds[] = {{"Note", "note"}, {"Notebook", "notebook"}};

// Sets or clears the file system's immutable flag, which stops even the superuser from writing
// (tests run as root in CI, where permissions alone would not). False where it cannot be set.
bool setImmutable(const QString &path, bool immutable)
{
    // Reading access is enough, since the flags are changed through ioctl and not by writing, and
    // a folder can be opened no other way. The leading colons pick the system call.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (descriptor < 0)
        return false;
    // The current flags are read first and only the immutable bit is changed, so that the file's
    // other flags survive.
    int flags = 0;
    bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(descriptor);
    return done;
}

}  // namespace

class DocumentTest : public DocumentTestBase {};

TEST_F(DocumentTest, SavesReopensAndRevertsEachKind)
{
    for (const DocumentKind kind : kinds) {
        SCOPED_TRACE(kind.type);
        DocumentError error;
        // Made by type because openUntitledDocumentAndDisplay() takes none, and the loop needs
        // both kinds.
        auto document = std::dynamic_pointer_cast<NoteDocument>(
            controller->makeUntitledDocumentOfType(kind.type, &error));
        ASSERT_TRUE(document);
        controller->addDocument(document);
        edit(*document, "first words");
        EXPECT_TRUE(document->isDocumentEdited());

        const QString location = path(QStringLiteral("Saved.") + kind.extension);
        EXPECT_EQ(document->saveToLocationAndWait(location, kind.type, Operation::save), std::nullopt);
        EXPECT_FALSE(document->isDocumentEdited());
        EXPECT_EQ(document->fileLocation(), location);
        EXPECT_EQ(document->displayName(), "Saved");
        EXPECT_EQ(controller->recentDocumentLocations().value(0), location);

        // Saving again replaces the whole document, packages included, keeping its access rights.
        const QFile::Permissions rights = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup;
        // The owner's execute right is part of the set because a package is a folder, which its
        // owner could not enter without it.
        QFile::setPermissions(location, rights);
        edit(*document, "second words");
        EXPECT_EQ(document->saveToLocationAndWait(location, kind.type, Operation::save), std::nullopt);
        EXPECT_TRUE(leftovers().isEmpty());
        // The User bits describe whoever runs the test, and Qt reports them beside the Owner bits,
        // so they are masked out before comparing.
        EXPECT_EQ(QFileInfo(location).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), rights);

        // Saving a copy leaves the document where it is, and as edited as it was.
        edit(*document, "words never saved");
        const QString copy = path(QStringLiteral("Copy.") + kind.extension);
        EXPECT_EQ(document->saveToLocationAndWait(copy, kind.type, Operation::saveTo), std::nullopt);
        EXPECT_EQ(document->fileLocation(), location);
        EXPECT_TRUE(document->isDocumentEdited());
        // The copy does not enter the recent list at the front either.
        EXPECT_EQ(controller->recentDocumentLocations().value(0), location);

        // Goes back to the last save in place, not to the copy, and empties the undo history,
        // whose steps no longer fit the text.
        ASSERT_EQ(document->revertToContentsOfLocation(location, kind.type), std::nullopt);
        EXPECT_EQ(document->text(), "second words");
        EXPECT_FALSE(document->isDocumentEdited());
        EXPECT_FALSE(document->undoManager()->canUndo());

        document->close();
        EXPECT_TRUE(controller->documents().empty());
        // What a save killed midway left beside the document goes when the document is opened.
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral(".Saved.") + kind.extension + QStringLiteral(".saving-Ab12Cd/x")));
        // Confirms that the search pattern sees the planted folder; otherwise finding none after
        // opening would prove nothing.
        ASSERT_EQ(leftovers().size(), 1);
        auto reopened = open(location);
        EXPECT_TRUE(leftovers().isEmpty());
        ASSERT_TRUE(reopened);
        EXPECT_EQ(reopened->text(), "second words");
        EXPECT_FALSE(reopened->isDocumentEdited());
        auto copied = open(copy);
        ASSERT_TRUE(copied);
        EXPECT_EQ(copied->text(), "words never saved");
        copied->close();
        if (QLatin1String(kind.type) == QLatin1String("Notebook")) {
            // "second words" has 12 characters and "first words" 11, so the count shows that the
            // inner files were replaced along with the note.
            EXPECT_EQ(readText(location + "/Pages/Count.txt"), "12");
        }
        reopened->close();
    }
}

TEST_F(DocumentTest, EditedStateFollowsUndoAndRedo)
{
    auto document = open(makeNote("Diary.note", "monday"));
    ASSERT_TRUE(document);
    UndoManager &undo = *document->undoManager();

    edit(*document, "tuesday");
    EXPECT_TRUE(document->isDocumentEdited());
    // Back at the text that was read from the file, so there is nothing to save.
    undo.undo();
    EXPECT_FALSE(document->isDocumentEdited());
    undo.redo();
    EXPECT_TRUE(document->isDocumentEdited());

    // Saved at "tuesday": undoing leaves the saved state, redoing comes back to it.
    ASSERT_EQ(document->saveToLocationAndWait(document->fileLocation(), "Note", Operation::save), std::nullopt);
    EXPECT_FALSE(document->isDocumentEdited());
    undo.undo();
    EXPECT_TRUE(document->isDocumentEdited());
    undo.redo();
    EXPECT_FALSE(document->isDocumentEdited());

    // A new change after undoing past the save drops the saved state from the history for good.
    undo.undo();
    // The history was monday, tuesday (saved), and undo went back to monday. This edit replaces
    // tuesday with wednesday, so no step left in the history matches the file, and the document
    // stays edited at both ends.
    edit(*document, "wednesday");
    EXPECT_TRUE(document->isDocumentEdited());
    undo.undo();
    EXPECT_EQ(document->text(), "monday");
    EXPECT_TRUE(document->isDocumentEdited());
    undo.redo();
    EXPECT_EQ(document->text(), "wednesday");
    EXPECT_TRUE(document->isDocumentEdited());

    // A change counted by hand as undone (a document made from a template) is edited at once.
    auto fromTemplate = controller->makeUntitledDocumentOfType("Note", nullptr);
    ASSERT_TRUE(fromTemplate);
    EXPECT_FALSE(fromTemplate->isDocumentEdited());
    fromTemplate->updateChangeCount(DocumentEditState::Change::undone);
    EXPECT_TRUE(fromTemplate->isDocumentEdited());
}

TEST_F(DocumentTest, AutosavesInPlaceOnceTheDelayHasPassed)
{
    controller->setAutosavingDelay(30);
    const QString location = makeNote("Letter.note", "Dear");
    auto document = open(location);
    ASSERT_TRUE(document);
    edit(*document, "Dear Sir");

    // 29 and then 1 second reach the delay of 30 exactly: nothing may be written before it, and
    // the save is due at it, not after.
    advance(29);
    EXPECT_EQ(readText(location), "Dear");
    EXPECT_TRUE(document->isDocumentEdited());
    advance(1);
    EXPECT_EQ(readText(location), "Dear Sir");
    EXPECT_FALSE(document->isDocumentEdited());

    // An untitled document has no place to be saved in without asking.
    auto untitled = std::dynamic_pointer_cast<NoteDocument>(controller->openUntitledDocumentAndDisplay(false, nullptr));
    ASSERT_TRUE(untitled);
    edit(*untitled, "scratch");
    // Twice the delay, so an autosave would have come due. The document must stay edited and no
    // panel may appear.
    advance(60);
    EXPECT_TRUE(untitled->isDocumentEdited());
    EXPECT_TRUE(presenter.savePanels.empty());
}

TEST_F(DocumentTest, AsynchronousSaveWritesTheStateTakenWhenItBegan)
{
    const QString location = makeNote("Essay.notebook", "draft");
    auto document = open(location);
    ASSERT_TRUE(document);
    // Starts with nothing to acquire, so the write blocks until the release below.
    QSemaphore writeMayGo;
    // Both are set before the save begins, because the write job copies the pointer when it is
    // prepared.
    document->asynchronous = true;
    document->holdWrite = &writeMayGo;
    edit(*document, "final");

    // The outer optional tells whether the completion has been called, the inner one whether it
    // brought an error. A single optional could not tell success from still waiting.
    std::optional<std::optional<DocumentError>> result;
    document->saveToLocation(location, "Notebook", Operation::save,
                             [&](const std::optional<DocumentError> &error) { result = error; });
    // The write waits on its thread; the user goes on editing meanwhile.
    edit(*document, "final, then more");
    // Certain and not a matter of timing, since the write cannot pass the semaphore yet.
    EXPECT_FALSE(result.has_value());
    writeMayGo.release();
    // The event loop has to run for the result to arrive, so the test spins it instead of
    // blocking.
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return result.has_value(); }));

    EXPECT_EQ(*result, std::nullopt);
    EXPECT_EQ(readText(location + "/Note.txt"), "final");
    EXPECT_EQ(document->text(), "final, then more");
    EXPECT_TRUE(document->isDocumentEdited());  // the later edit is not on disk
    // One step back, from "final, then more" to "final", the text the job took when the save
    // began.
    document->undoManager()->undo();
    EXPECT_FALSE(document->isDocumentEdited());  // back at what was written
}

TEST_F(DocumentTest, FailedWriteLeavesTheOldDocumentAndReportsTheError)
{
    for (const DocumentKind kind : kinds) {
        SCOPED_TRACE(kind.type);
        const QString location = makeNote(QStringLiteral("Report.") + kind.extension, "version one");
        auto document = open(location);
        ASSERT_TRUE(document);
        if (QLatin1String(kind.type) == QLatin1String("Notebook")) {
            // makeNote() writes only Note.txt, so the count is added by hand: 11 for "version
            // one". With it the test can see that the inner files stay untouched as well.
            QDir().mkpath(location + "/Pages");
            NoteDocument::writeFile(location + "/Pages/Count.txt", "11");
        }
        edit(*document, "version two");
        document->failWrites = true;

        // This call shows its error through the presenter, while saveToLocationAndWait() returns
        // it.
        document->saveDocument();
        ASSERT_EQ(presenter.errors.size(), 1u);
        EXPECT_EQ(presenter.errors.front().description, "The document “Report” could not be saved.");
        EXPECT_EQ(presenter.errors.front().reason, "The disk is full.");
        // Emptied so that the count of one error holds for the second kind too.
        presenter.errors.clear();

        const QString note = QLatin1String(kind.type) == QLatin1String("Notebook") ? location + "/Note.txt" : location;
        // The job did write "version two" before it failed. The old text still being here shows
        // that the write went to another place first.
        EXPECT_EQ(readText(note), "version one");
        if (QLatin1String(kind.type) == QLatin1String("Notebook")) {
            EXPECT_EQ(readText(location + "/Pages/Count.txt"), "11");
        }
        EXPECT_TRUE(document->isDocumentEdited());
        EXPECT_TRUE(leftovers().isEmpty());

        // A failed save leaves the document usable: the same object, still edited, can save once
        // writing works.
        document->failWrites = false;
        EXPECT_EQ(document->saveToLocationAndWait(location, kind.type, Operation::save), std::nullopt);
        EXPECT_EQ(readText(note), "version two");
        document->close();
    }
}

TEST_F(DocumentTest, DocumentWithTheLongestNameTheFileSystemAllowsSaves)
{
    for (const DocumentKind kind : kinds) {
        SCOPED_TRACE(kind.type);
        // Counted with its dot: ".note" takes 5 of the 255 and leaves 250 letters, ".notebook"
        // takes 9 and leaves 246. The name is plain ASCII, so characters and bytes are the same
        // number.
        const QString extension = QLatin1Char('.') + QLatin1String(kind.extension);
        // 255 bytes: the longest file name; the new version's hidden folder beside it must fit too.
        const QString name = QString(255 - extension.size(), QLatin1Char('n')) + extension;
        const QString location = makeNote(name, "short");
        // makeNote() does not report a failed write, so this shows that the file system took a
        // name of this length.
        ASSERT_TRUE(QFileInfo::exists(location));
        auto document = open(location);
        ASSERT_TRUE(document);
        edit(*document, "long");
        EXPECT_EQ(document->saveToLocationAndWait(location, kind.type, Operation::save), std::nullopt);
        const QString note = QLatin1String(kind.type) == QLatin1String("Notebook") ? location + "/Note.txt" : location;
        EXPECT_EQ(readText(note), "long");
        EXPECT_TRUE(leftovers().isEmpty());
        document->close();
    }
}

TEST_F(DocumentTest, SavingThroughALinkReplacesTheDocumentItNames)
{
    for (const DocumentKind kind : kinds) {
        SCOPED_TRACE(kind.type);
        // The target gets a folder of its own, so that link and target have different neighbours
        // and leftovers can be looked for beside each.
        QDir(folder.path()).mkdir(kind.type);
        const QString target = makeNote(QLatin1String(kind.type) + QStringLiteral("/Linked.") + kind.extension, "old");
        const QString link = path(QStringLiteral("Shortcut.") + kind.extension);
        ASSERT_TRUE(QFile::link(target, link));
        auto document = open(link);
        ASSERT_TRUE(document);
        EXPECT_TRUE(document->canSaveInPlace());
        edit(*document, "new");
        EXPECT_EQ(document->saveToLocationAndWait(link, kind.type, Operation::save), std::nullopt);

        // Had the save put a new file in the link's place, there would be no link target to read
        // here.
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
        const QString note = QLatin1String(kind.type) == QLatin1String("Notebook") ? target + "/Note.txt" : target;
        EXPECT_EQ(readText(note), "new");
        EXPECT_TRUE(leftovers().isEmpty());
        // leftovers() covers only the folder of the link, so the target's folder is searched
        // separately.
        EXPECT_TRUE(QDir(path(kind.type)).entryList({QStringLiteral(".*.saving-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
        document->close();
    }
}

TEST_F(DocumentTest, UnreadableDocumentIsNeverOverwritten)
{
    // A document that cannot be read does not open at all.
    const QString broken = makeNote("Broken.notebook", "x");
    // The package folder stays and its extension still names a known type, so the failure comes
    // from reading and not from finding the type.
    QFile::remove(broken + "/Note.txt");
    DocumentError error;
    EXPECT_FALSE(controller->openDocumentWithContentsOfLocation(broken, false, &error));
    EXPECT_EQ(error.description, "The document “Broken” could not be opened.");
    EXPECT_TRUE(controller->documents().empty());

    // One whose file turns unreadable on revert keeps away from that file.
    const QString location = makeNote("Plans.note", "plan A");
    auto document = open(location);
    ASSERT_TRUE(document);
    edit(*document, "plan B");
    document->failReads = true;
    // The presenter confirms the revert by default. The read fails before the text is replaced, so
    // the document still holds "plan B".
    document->revertDocumentToSaved();
    ASSERT_EQ(presenter.errors.size(), 1u);
    EXPECT_TRUE(document->hasUnreadableContents());

    // One second past the delay: an autosave would have put "plan B" into the file.
    advance(controller->autosavingDelay() + 1);
    EXPECT_EQ(readText(location), "plan A");

    // Saving asks for another place.
    const QString elsewhere = path("Plans copy.note");
    presenter.savePanelAnswers.push_back(elsewhere);
    // The document has a location, yet the panel is shown, because that file may not be replaced.
    document->saveDocument();
    ASSERT_EQ(presenter.savePanels.size(), 1u);
    EXPECT_EQ(readText(location), "plan A");
    EXPECT_EQ(readText(elsewhere), "plan B");
    EXPECT_EQ(document->fileLocation(), elsewhere);
    // The document now belongs to the new file, which holds its text, so the mark is lifted.
    EXPECT_FALSE(document->hasUnreadableContents());
}

TEST_F(DocumentTest, DocumentFromAReadOnlyPlaceSavesElsewhere)
{
    QDir(folder.path()).mkdir("locked");
    const QString location = makeNote("locked/Archive.note", "old");
    // The folder is locked, not the note: no entry can be added, renamed or removed in it, so a
    // new version cannot take the old one's place.
    if (!setImmutable(path("locked"), true))
        GTEST_SKIP() << "the file system cannot lock a folder here";
    // Unlocked however the test ends, so that the folder can be removed.
    const std::unique_ptr<const QString, void (*)(const QString *)> unlock(
        new QString(path("locked")), [](const QString *locked) {
            // The pointer exists for this deleter, which runs when the test body ends, before the
            // fixture removes its folder. It replaces the default one, so it frees the string as
            // well.
            setImmutable(*locked, false);
            delete locked;
        });
    auto document = open(location);
    ASSERT_TRUE(document);
    EXPECT_FALSE(document->canSaveInPlace());
    edit(*document, "new");
    // The delay has passed, but a document that cannot be saved in place is not autosaved there.
    advance(controller->autosavingDelay() + 1);
    EXPECT_EQ(readText(location), "old");

    const QString elsewhere = path("Archive.note");
    presenter.savePanelAnswers.push_back(elsewhere);
    document->saveDocument();
    ASSERT_EQ(presenter.savePanels.size(), 1u);
    // The panel has to start somewhere other than the locked folder, where a save would fail
    // again, while the name is kept.
    EXPECT_NE(presenter.savePanels.front().directory, path("locked"));
    EXPECT_EQ(presenter.savePanels.front().proposedName, "Archive.note");
    EXPECT_EQ(readText(elsewhere), "new");
    EXPECT_EQ(readText(location), "old");
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(DocumentTest, ClosingAsksOnlyWhenChangesWouldBeLost)
{
    using Answer = DocumentPresenter::SaveChangesAnswer;
    // Untitled and edited: the question, whose answer decides.
    auto untitled = std::dynamic_pointer_cast<NoteDocument>(controller->openUntitledDocumentAndDisplay(false, nullptr));
    ASSERT_TRUE(untitled);
    edit(*untitled, "idea");
    // Assigning replaces the whole queue, so no answer from an earlier step can be left over.
    presenter.saveChangesAnswers = {Answer::cancel};
    untitled->performClose();
    EXPECT_EQ(presenter.saveChangesQuestions, QStringList{"Untitled"});
    EXPECT_EQ(controller->documents().size(), 1u);

    presenter.saveChangesAnswers = {Answer::save};
    // Given without an extension, so the file to look for afterwards is Idea.note.
    presenter.savePanelAnswers = {path("Idea")};
    untitled->performClose();
    EXPECT_TRUE(controller->documents().empty());
    EXPECT_EQ(readText(path("Idea.note")), "idea");  // the type's extension is added

    // One that autosaves in place closes without a question, saved.
    const QString location = makeNote("Memo.note", "a");
    auto memo = open(location);
    ASSERT_TRUE(memo);
    edit(*memo, "b");
    // The two closes above each recorded a question, so the list is emptied before checking that
    // none is added.
    presenter.saveChangesQuestions.clear();
    memo->performClose();
    EXPECT_TRUE(presenter.saveChangesQuestions.isEmpty());
    EXPECT_EQ(readText(location), "b");

    // Without autosave, "Don't Save" closes and leaves the file as it was.
    auto plain = open(location);
    // The memo was closed above, so this reads the file anew and starts from "b".
    ASSERT_TRUE(plain);
    // With autosaving left on, closing would save "c" without asking, as it did for the memo.
    plain->autosaves = false;
    edit(*plain, "c");
    presenter.saveChangesAnswers = {Answer::dontSave};
    plain->performClose();
    EXPECT_TRUE(controller->documents().empty());
    EXPECT_EQ(readText(location), "b");
}

TEST_F(DocumentTest, ClosingTheWindowClosesTheDocument)
{
    auto document = open(makeNote("Window.note", "w"));
    ASSERT_TRUE(document);
    auto *window = new QWidget;
    document->setWindow(window);
    document->showWindows();
    // The title keeps Qt's "[*]" placeholder, where the window shows its mark for unsaved changes.
    EXPECT_EQ(window->windowTitle(), "Window[*]");
    // Closing starts from the widget here and not from performClose(). The document is unedited,
    // so no answer is queued.
    window->close();
    EXPECT_TRUE(controller->documents().empty());
}

TEST_F(DocumentTest, QuittingSavesInPlaceAndAsksForTheRest)
{
    using Answer = DocumentPresenter::SaveChangesAnswer;
    const QString location = makeNote("Quit.notebook", "before");
    auto saved = open(location);
    ASSERT_TRUE(saved);
    // Even with writing on another thread, the text must be on disk when the calls below return,
    // because they are followed by a read with no event loop pass in between.
    saved->asynchronous = true;
    edit(*saved, "after");
    auto untitled = std::dynamic_pointer_cast<NoteDocument>(controller->openUntitledDocumentAndDisplay(false, nullptr));
    edit(*untitled, "unsaved");

    presenter.saveChangesAnswers = {Answer::cancel};
    // False because the user cancelled. The notebook was saved all the same, and the only question
    // concerned the untitled document.
    EXPECT_FALSE(controller->reviewUnsavedDocuments());
    EXPECT_EQ(presenter.saveChangesQuestions, QStringList{"Untitled"});
    EXPECT_EQ(readText(location + "/Note.txt"), "after");

    // A quit that cannot ask (a termination signal) still saves what has a place.
    edit(*saved, "last words");
    // Nothing is queued for the presenter. The untitled document has no location to be saved in,
    // so it stays edited.
    controller->applicationWillTerminate();
    EXPECT_EQ(readText(location + "/Note.txt"), "last words");
    EXPECT_TRUE(untitled->isDocumentEdited());
}
