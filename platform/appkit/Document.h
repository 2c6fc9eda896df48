#pragma once

#include "platform/appkit/DocumentEditState.h"
#include "platform/appkit/DocumentError.h"
#include "platform/appkit/FollowedLocation.h"
#include "platform/appkit/PrintInfo.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace platform::foundation {
class OperationQueue;
class Timer;
class UndoManager;
}  // namespace platform::foundation

namespace platform::appkit {

class PrintOperation;

// One document: its file location and type, whether it differs from what was saved (followed
// through its undo manager), and reading, saving, autosaving, reverting, closing and printing.
// A subclass reads its contents in readFromLocation() and captures them for writing in
// prepareWriting(); everything else is done here.
//
// Promises: a save writes the new version beside the old one and swaps it in, so the location
// holds either the old document or the new one, never a mixture; a failed save leaves the old
// one untouched, keeps the document edited and hands the error back. An asynchronous save takes
// the document's state on the main thread and writes it on a background thread while the user
// goes on editing; what is written is the state taken. A document whose contents could not be
// read, or whose location cannot be written, is never saved in place: autosave leaves it alone
// and Save asks for another location. Main thread only, apart from the write jobs.
class Document : public QObject, public std::enable_shared_from_this<Document> {
    Q_OBJECT

public:
    // autosaveElsewhere keeps an untitled document's changes in its autosave location; like
    // saveTo, it leaves the document untitled and edited.
    enum class SaveOperation { save, saveAs, saveTo, autosaveInPlace, autosaveElsewhere };
    // Writes the state taken by prepareWriting() to `location`, where nothing exists yet; a
    // package type makes its folder there. Runs on a background thread when the document can
    // write asynchronously, so it must not touch the document.
    using WriteJob = std::function<std::optional<DocumentError>(const QString &location)>;
    using SaveCompletion = std::function<void(const std::optional<DocumentError> &error)>;

    Document();
    // Waits for the writes still under way.
    ~Document() override;

    QString fileLocation() const { return m_fileLocation; }
    void setFileLocation(const QString &location);
    QString fileType() const { return m_fileType; }
    void setFileType(const QString &type) { m_fileType = type; }
    // The file name without its extension; "Untitled" (numbered after the first) without a file.
    virtual QString displayName() const;
    void setUntitledNumber(int number) { m_untitledNumber = number; }

    foundation::UndoManager *undoManager() const { return m_undoManager.get(); }
    bool isDocumentEdited() const { return m_editState.isEdited(); }
    // Changes are counted from the undo manager's notifications; this records one by hand.
    void updateChangeCount(DocumentEditState::Change change);

    // Reading. The subclass replaces its contents with those at the location.
    virtual std::optional<DocumentError> readFromLocation(const QString &location, const QString &type) = 0;
    // Reads a new document's contents and makes the location its own, unedited.
    std::optional<DocumentError> openContents(const QString &location, const QString &type);
    // Reads what an earlier run autosaved of an untitled document at the location: the document
    // stays untitled and edited, and goes on autosaving there until it closes.
    std::optional<DocumentError> restoreUnsaved(const QString &location, const QString &type);
    // Reads the contents again, dropping the changes and the undo history. When reading fails
    // the document no longer matches its file and is not saved in place again.
    std::optional<DocumentError> revertToContentsOfLocation(const QString &location, const QString &type);

    // Writing. Called on the main thread: takes what the save needs.
    virtual WriteJob prepareWriting(const QString &type, SaveOperation operation) = 0;
    virtual bool canWriteAsynchronously(const QString &location, const QString &type,
                                        SaveOperation operation) const;
    // Edited documents with a location are then saved there without asking, on a timer and
    // when closed or when the program quits. Untitled ones are written on the same occasions to
    // an autosave location in the controller's unsaved-documents folder (when it has one), which
    // goes when the document closes: what stays there was left by a run that ended unasked.
    virtual bool autosavesInPlace() const { return false; }
    QString autosaveLocation() const { return m_autosaveLocation; }
    // The completion runs on the main thread once the write is over (at once when the write is
    // not asynchronous). Saving (not saving to) makes the location the document's own.
    void saveToLocation(const QString &location, const QString &type, SaveOperation operation,
                        SaveCompletion completion = {});
    std::optional<DocumentError> saveToLocationAndWait(const QString &location, const QString &type,
                                                       SaveOperation operation);
    // Saves an edited document that autosaves in place and can, or an untitled one to its
    // autosave location; nothing otherwise.
    std::optional<DocumentError> autosaveInPlaceAndWait();
    // The document has a location it can be saved to in place.
    bool canSaveInPlace() const;
    bool hasUnreadableContents() const { return m_contentsUnreadable; }
    // Waits for the writes under way and runs their completions.
    void finishPendingWrites();

    // Commands; they show the panels and errors through the document presenter.
    void saveDocument();
    void saveDocumentAs();
    void saveDocumentTo();
    void revertDocumentToSaved();
    void printDocument();
    // Saves or asks as closing needs; false when the document must stay open.
    bool canClose();
    // Closes without asking: the windows go and the controller forgets the document.
    void close();
    // The Close command: canClose(), then close().
    void performClose();

    // The document owns its window; closing the window closes the document (after asking).
    void setWindow(QWidget *window);
    QWidget *window() const { return m_window.data(); }
    virtual void makeWindows() {}
    void showWindows();

    // The settings printing starts from.
    PrintInfo &printInfo() { return m_printInfo; }
    // Null (with the error when asked) for a document that cannot print.
    virtual std::unique_ptr<PrintOperation> printOperation(const PrintInfo &settings, DocumentError *error);

signals:
    void editedChanged(bool edited);
    void fileLocationChanged(const QString &location);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct PendingWrite;

    void editStateChanged(bool wasEdited);
    void scheduleAutosaving();
    void autosaveOnTimer();
    // The untitled document's autosave location, made in the unsaved-documents folder; empty when
    // the controller keeps no such folder.
    QString ensureAutosaveLocation();
    void removeAutosavedCopy();
    static void removeCopyAt(const QString &location);
    void finishCompletedWrites();
    void finish(PendingWrite &write);
    // Save with the panel when there is no place to save in; std::nullopt when done or cancelled.
    std::optional<DocumentError> saveDocumentAndWait();
    std::optional<QString> askForSaveLocation();
    void present(const DocumentError &error);
    // The document renamed or moved away from its location while open (in a file manager) is
    // saved where it went, not again under its old name.
    void followMovedLocation();
    // The completion of a save the user asked for: a failure is shown.
    SaveCompletion presentingErrors();

    std::unique_ptr<foundation::UndoManager> m_undoManager;
    std::unique_ptr<foundation::OperationQueue> m_writeQueue;
    std::deque<std::shared_ptr<PendingWrite>> m_pendingWrites;
    std::shared_ptr<foundation::Timer> m_autosaveTimer;
    DocumentEditState m_editState;
    QString m_fileLocation;
    FollowedLocation m_followedLocation;
    QString m_fileType;
    QString m_autosaveLocation;
    int m_untitledNumber = 1;
    bool m_contentsUnreadable = false;
    QPointer<QWidget> m_window;
    PrintInfo m_printInfo;
};

}  // namespace platform::appkit
