/*
 * Common ground for the document tests: a document that keeps one text on disk, a presenter that
 * answers from queues instead of showing panels, and a test base that joins both to a controller.
 * A test sets flags on the document or queues answers, acts through the controller or the
 * document, then looks at the files and at what the presenter recorded. Time comes from a manual
 * clock, so a delay passes only when a test calls advance(). Clock and presenter are installed
 * through static calls, so SetUp() sets them for each test and TearDown() takes them out again.
 */
#pragma once

#include "platform/appkit/Document.h"
#include "platform/appkit/DocumentController.h"
#include "platform/appkit/DocumentPresenter.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/EventLoopSpinning.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace documenttest {

using namespace platform::appkit;

// A document holding one text: a plain "note" file, or a "notebook" folder package whose
// "Note.txt" holds the text and "Pages/Count.txt" its length (so a package has several files).
class NoteDocument : public Document {
public:
    QString text() const { return m_text; }
    // An edit, undoable like any edit of the program.
    void setText(const QString &text)
    {
        const QString old = m_text;
        // Undoing calls setText() again, which registers the opposite change, so redo needs no
        // code of its own. The old text is captured by value because m_text is replaced on the
        // next line.
        undoManager()->registerUndo(this, [this, old] { setText(old); });
        m_text = text;
    }

    // When true, the write job may run on another thread, which is why prepareWriting() copies
    // what the job needs.
    bool asynchronous = false;
    bool autosaves = true;
    bool failReads = false;
    bool cancelReads = false;  // reading stops as if the user cancelled it
    bool failWrites = false;  // the write leaves half a document and fails
    QSemaphore *holdWrite = nullptr;  // when set, each write waits for a release first

    // Returns no value on success. The text is replaced only once the file is open, so a failed or
    // cancelled read leaves the document's current text as it was.
    std::optional<DocumentError> readFromLocation(const QString &location, const QString &type) override
    {
        if (cancelReads)
            return DocumentError::make(DocumentError::cancelled, QStringLiteral("Cancelled"), QString());
        // Only Note.txt is read back from a package; Pages/Count.txt is written but plays no part
        // in reading.
        QFile file(type == QLatin1String("Notebook") ? location + QStringLiteral("/Note.txt") : location);
        if (failReads || !file.open(QIODevice::ReadOnly))
            return DocumentError::cannotOpen(QStringLiteral("The note cannot be read."));
        m_text = QString::fromUtf8(file.readAll());
        return std::nullopt;
    }

    // Takes the text and the flags by value when called, so edits made after that do not reach the
    // file. The job uses no member of the document and can therefore run while the document is
    // being edited. Of the semaphore only the pointer is copied, so it must outlive the job.
    WriteJob prepareWriting(const QString &type, SaveOperation) override
    {
        return [text = m_text, package = type == QLatin1String("Notebook"), fail = failWrites,
                hold = holdWrite](const QString &location) -> std::optional<DocumentError> {
            // Blocks the thread the job runs on, so a save that is waited for needs its release
            // beforehand.
            if (hold)
                hold->acquire();
            QString notePath = location;
            if (package) {
                // Creates the package folder itself along the way; writeFile() makes no folders.
                QDir().mkpath(location + QStringLiteral("/Pages"));
                notePath = location + QStringLiteral("/Note.txt");
            }
            if (!writeFile(notePath, text.toUtf8()))
                return DocumentError::cannotSave(QStringLiteral("The note cannot be written."));
            // Tested after the note is written but before the count, so a failing package is left
            // with new text and no Count.txt.
            if (fail)
                return DocumentError::cannotSave(QStringLiteral("The disk is full."));
            // The size counts UTF-16 units, not the bytes written: "second words" gives 12.
            if (package && !writeFile(location + QStringLiteral("/Pages/Count.txt"), QByteArray::number(text.size())))
                return DocumentError::cannotSave(QStringLiteral("The page count cannot be written."));
            return std::nullopt;
        };
    }

    bool canWriteAsynchronously(const QString &, const QString &, SaveOperation) const override
    {
        return asynchronous;
    }
    bool autosavesInPlace() const override { return autosaves; }

    // Replaces what the file held. False when the file cannot be opened, for instance because its
    // folder is missing, or when not all bytes were taken.
    static bool writeFile(const QString &path, const QByteArray &data)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
    }

private:
    QString m_text;
};

// Answers panels and prompts from queues, and remembers what it was asked.
class ScriptedPresenter : public DocumentPresenter {
public:
    std::deque<QString> savePanelAnswers;  // an empty answer cancels
    // Each entry is the whole answer to one panel, so two locations in one list mean one panel
    // with two choices.
    std::deque<QStringList> openPanelAnswers;
    std::deque<SaveChangesAnswer> saveChangesAnswers;
    bool revertAnswer = true;
    bool printAnswer = true;

    std::vector<DocumentError> errors;
    std::vector<SavePanelRequest> savePanels;
    std::vector<OpenPanelRequest> openPanels;
    QStringList saveChangesQuestions;

    // The request is recorded whether or not an answer is queued; without one the empty list
    // stands for a cancelled panel.
    QStringList runOpenPanel(const OpenPanelRequest &request) override
    {
        openPanels.push_back(request);
        return take(openPanelAnswers, QStringList());
    }
    std::optional<QString> runSavePanel(const SavePanelRequest &request) override
    {
        savePanels.push_back(request);
        // A queued empty string and an empty queue both end as no value, which is how the caller
        // sees a cancelled panel.
        const QString answer = take(savePanelAnswers, QString());
        return answer.isEmpty() ? std::nullopt : std::optional<QString>(answer);
    }
    SaveChangesAnswer askToSaveChanges(const QString &displayName, QWidget *) override
    {
        saveChangesQuestions.append(displayName);
        // A question no test prepared for is answered with cancel.
        return take(saveChangesAnswers, SaveChangesAnswer::cancel);
    }
    bool confirmRevert(const QString &, QWidget *) override { return revertAnswer; }
    void presentError(const DocumentError &error, QWidget *) override { errors.push_back(error); }
    // Called as the print panel would show.
    std::function<void()> whenPrintPanelShown;
    bool runPrintPanel(QPrinter &, QWidget *) override
    {
        if (whenPrintPanelShown)
            whenPrintPanelShown();
        return printAnswer;
    }

private:
    // Takes the front answer off the queue, or returns the fallback when none is left. T is
    // deduced from both arguments, so the fallback must have exactly the queue's element type.
    template <typename T>
    static T take(std::deque<T> &answers, const T &otherwise)
    {
        if (answers.empty())
            return otherwise;
        T answer = std::move(answers.front());
        answers.pop_front();
        return answer;
    }
};

// A missing or unreadable file gives an empty text, which cannot be told from an empty file.
inline QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A controller with the two note types, a scripted presenter, a manual clock and an empty
// recent-documents list, in a fresh folder.
class DocumentTestBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Clock, presenter and an empty recent list are in place before the controller is made, so
        // that it starts with nothing from an earlier test.
        platform::foundation::Clock::setCurrent(&clock);
        DocumentPresenter::setCurrent(&presenter);
        platform::foundation::UserDefaults::standard().removeObject(DocumentController::recentDocumentsKey);
        controller = std::make_unique<DocumentController>();
        controller->addDocumentType({QStringLiteral("Note"), {QStringLiteral("note")}, false,
                                     [] { return std::make_shared<NoteDocument>(); }});
        // Both types make the same class; the type name passed to reading and writing is what
        // chooses between file and package. The flag is true for the type stored as a folder.
        controller->addDocumentType({QStringLiteral("Notebook"), {QStringLiteral("notebook")}, true,
                                     [] { return std::make_shared<NoteDocument>(); }});
        ASSERT_EQ(&DocumentController::shared(), controller.get());
    }

    void TearDown() override
    {
        // The controller goes while its clock and presenter are still installed. Both are members
        // of this object, so the static pointers are cleared before they are destroyed.
        controller.reset();
        DocumentPresenter::setCurrent(nullptr);
        platform::foundation::Clock::setCurrent(nullptr);
    }

    QString path(const QString &name) const { return folder.filePath(name); }

    // A note file (or notebook package) on disk with the text.
    QString makeNote(const QString &name, const QString &text)
    {
        // Written straight to disk, past any document, so a package made here has no
        // Pages/Count.txt. The folder around a plain note must already exist.
        const QString location = path(name);
        if (name.endsWith(QLatin1String(".notebook"))) {
            QDir().mkpath(location);
            NoteDocument::writeFile(location + QStringLiteral("/Note.txt"), text.toUtf8());
        } else {
            NoteDocument::writeFile(location, text.toUtf8());
        }
        return location;
    }

    // Null when the document did not open or is of another class. That is recorded as a failure
    // but does not stop the test, so callers check the result before using it.
    std::shared_ptr<NoteDocument> open(const QString &location)
    {
        DocumentError error;
        auto document = std::dynamic_pointer_cast<NoteDocument>(
            controller->openDocumentWithContentsOfLocation(location, false, &error));
        EXPECT_TRUE(document) << error.reason.toStdString();
        return document;
    }

    // An edit as the user makes one: its undo group closes on the next pass of the event loop.
    static void edit(NoteDocument &document, const QString &text)
    {
        document.setText(text);
        QCoreApplication::processEvents();
    }

    void advance(double seconds)
    {
        // Moving the clock runs nothing by itself. The first pass delivers what has come due, the
        // second what the first pass queued.
        clock.advance(seconds);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Hidden folders a save left beside its destination.
    QStringList leftovers() const
    {
        // The names begin with a dot, so they are listed only with the Hidden filter. Only the top
        // folder is searched, not the folders inside it.
        return QDir(folder.path()).entryList({QStringLiteral(".*.saving-*")}, QDir::AllEntries | QDir::Hidden);
    }

    // Declared first and so destroyed last, after the controller and the presenter.
    QTemporaryDir folder;
    platform::foundation::ManualClock clock{1000.0};
    ScriptedPresenter presenter;
    std::unique_ptr<DocumentController> controller;
};

}  // namespace documenttest
