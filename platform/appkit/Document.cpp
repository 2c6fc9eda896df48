#include "platform/appkit/Document.h"

#include "platform/appkit/DocumentController.h"
#include "platform/appkit/DocumentPresenter.h"
#include "platform/appkit/PrintOperation.h"
#include "platform/appkit/SafeSaveLocation.h"
#include "platform/appkit/VolumeName.h"

#include "platform/foundation/FreedMemory.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UndoManager.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform::appkit {

using foundation::NotificationCenter;
using foundation::UndoManager;

// A save on its way: what the background write found, and what to do with it on the main thread.
struct Document::PendingWrite {
    QString location;
    QString type;
    SaveOperation operation;
    DocumentEditState::StateId capturedState;
    SaveCompletion completion;
    std::optional<DocumentError> error;
    std::atomic<bool> written{false};
};

namespace {

// Whether the reason is the system's own for a write the volume (or the person's quota on it) had
// no room for, in Qt's words or the system's.
bool saysNoRoom(const QString &reason)
{
    for (const int code : {ENOSPC, EDQUOT})
        if (reason.contains(qt_error_string(code)) || reason.contains(QString::fromLocal8Bit(std::strerror(code))))
            return true;
    return false;
}

// A failed save on a volume left with next to no space failed for want of it; asked while the
// half-written version still fills the volume. A write the system refused for want of room
// says so itself, also where what it had written went again. The reason then names the volume
// instead of a hidden file of the save.
std::optional<DocumentError> spaceShortage(const QString &destination, std::optional<DocumentError> error)
{
    constexpr qint64 nearlyNothing = 1024 * 1024;
    const QStorageInfo volume(QFileInfo(destination).absolutePath());
    if (!error || error->isCancellation() || !volume.isValid()
        || (volume.bytesAvailable() >= nearlyNothing && !saysNoRoom(error->reason)))
        return error;
    return DocumentError::cannotSave(
        DocumentPresenter::localized(QStringLiteral("Not enough space on “%1”.")).arg(volumeName(volume)));
}

// Writes beside the destination and swaps the result in.
std::optional<DocumentError> writeSafely(const Document::WriteJob &job, const QString &destination)
{
    SafeSaveLocation place(destination);
    if (place.writingPath().isEmpty())
        return spaceShortage(destination, DocumentError::cannotSave(place.errorString()));
    if (std::optional<DocumentError> error = job(place.writingPath())) {
        // The job writes the new version in a hidden folder the person never sees: what it says of
        // that copy, it says of the document.
        error->reason.replace(place.writingPath(), destination);
        return spaceShortage(destination, error);
    }
    if (std::optional<QString> failure = place.replaceDestination())
        return spaceShortage(destination, DocumentError::cannotSave(*failure));
    return std::nullopt;
}

// Reads the contents at the location, after putting back what an interrupted save left aside.
// What reading builds is no change to undo; on success the document takes the type.
std::optional<DocumentError> readWithoutUndo(Document &document, const QString &location, const QString &type)
{
    SafeSaveLocation::removeLeftovers(location);
    UndoManager *undo = document.undoManager();
    undo->disableUndoRegistration();
    std::optional<DocumentError> error = document.readFromLocation(location, type);
    undo->enableUndoRegistration();
    undo->removeAllActions();
    if (!error)
        document.setFileType(type);
    return error;
}

}  // namespace

Document::Document()
    : m_undoManager(std::make_unique<UndoManager>())
    , m_writeQueue(std::make_unique<foundation::OperationQueue>())
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    const UndoManager *undo = m_undoManager.get();
    center.addObserver(UndoManager::didCloseUndoGroupNotification, undo,
                       [this](const auto &) { updateChangeCount(DocumentEditState::Change::done); }, this);
    center.addObserver(UndoManager::didUndoChangeNotification, undo,
                       [this](const auto &) { updateChangeCount(DocumentEditState::Change::undone); }, this);
    center.addObserver(UndoManager::didRedoChangeNotification, undo,
                       [this](const auto &) { updateChangeCount(DocumentEditState::Change::redone); }, this);
}

Document::~Document()
{
    // Waiting writes hold the user's work: they finish before the document goes.
    m_writeQueue->waitUntilAllOperationsAreFinished();
    if (m_autosaveTimer)
        m_autosaveTimer->invalidate();
    if (m_window) {
        m_window->removeEventFilter(this);
        delete m_window.data();
    }
}

void Document::setFileLocation(const QString &location)
{
    const QString absolute = location.isEmpty() ? QString() : QFileInfo(location).absoluteFilePath();
    // What stands there now is the document, also after a save replaced it in place.
    m_followedLocation.follow(absolute);
    if (absolute == m_fileLocation)
        return;
    m_fileLocation = absolute;
    if (m_window)
        m_window->setWindowTitle(displayName() + QStringLiteral("[*]"));
    emit fileLocationChanged(m_fileLocation);
}

QString Document::displayName() const
{
    if (!m_fileLocation.isEmpty())
        return QFileInfo(m_fileLocation).completeBaseName();
    const QString untitled = DocumentPresenter::localized(QStringLiteral("Untitled"));
    return m_untitledNumber > 1 ? untitled + QLatin1Char(' ') + QString::number(m_untitledNumber) : untitled;
}

void Document::updateChangeCount(DocumentEditState::Change change)
{
    const bool wasEdited = isDocumentEdited();
    m_editState.record(change);
    editStateChanged(wasEdited);
}

void Document::editStateChanged(bool wasEdited)
{
    const bool edited = isDocumentEdited();
    if (m_window)
        m_window->setWindowModified(edited);
    if (edited != wasEdited)
        emit editedChanged(edited);
    scheduleAutosaving();
}

std::optional<DocumentError> Document::openContents(const QString &location, const QString &type)
{
    if (std::optional<DocumentError> error = readWithoutUndo(*this, location, type))
        return error;
    setFileLocation(location);
    const bool wasEdited = isDocumentEdited();
    m_editState.reset();
    m_contentsUnreadable = false;
    editStateChanged(wasEdited);
    return std::nullopt;
}

std::optional<DocumentError> Document::restoreUnsaved(const QString &location, const QString &type)
{
    if (std::optional<DocumentError> error = readWithoutUndo(*this, location, type))
        return error;
    m_autosaveLocation = QFileInfo(location).absoluteFilePath();
    // What was read was never saved by the person.
    updateChangeCount(DocumentEditState::Change::done);
    return std::nullopt;
}

std::optional<DocumentError> Document::revertToContentsOfLocation(const QString &location, const QString &type)
{
    finishPendingWrites();
    if (std::optional<DocumentError> error = openContents(location, type)) {
        // Whatever the document holds now is not what the file holds: never write it there.
        m_contentsUnreadable = true;
        return error;
    }
    // Back to what was saved: no unsaved work is left to offer back after a crash.
    removeAutosavedCopy();
    return std::nullopt;
}

bool Document::canWriteAsynchronously(const QString &, const QString &, SaveOperation) const
{
    return false;
}

bool Document::canSaveInPlace() const
{
    return !m_fileLocation.isEmpty() && !m_contentsUnreadable && SafeSaveLocation::canReplace(m_fileLocation);
}

void Document::saveToLocation(const QString &location, const QString &type, SaveOperation operation,
                              SaveCompletion completion)
{
    auto write = std::make_shared<PendingWrite>();
    write->location = QFileInfo(location).absoluteFilePath();
    write->type = type;
    write->operation = operation;
    write->completion = std::move(completion);
    // The state is taken here, on the main thread; the user may edit again as soon as this returns.
    write->capturedState = m_editState.currentState();
    WriteJob job = prepareWriting(type, operation);
    m_pendingWrites.push_back(write);

    auto run = [job = std::move(job), write] {
        write->error = writeSafely(job, write->location);
        write->written.store(true, std::memory_order_release);
    };
    if (canWriteAsynchronously(write->location, type, operation)) {
        m_writeQueue->addOperation([run = std::move(run), this] {
            run();
            foundation::MainQueue::async([this] { finishCompletedWrites(); }, this);
        });
    } else {
        // One write at a time per document, in the order asked.
        m_writeQueue->waitUntilAllOperationsAreFinished();
        run();
        finishCompletedWrites();
    }
}

std::optional<DocumentError> Document::saveToLocationAndWait(const QString &location, const QString &type,
                                                             SaveOperation operation)
{
    std::optional<DocumentError> result;
    saveToLocation(location, type, operation, [&result](const std::optional<DocumentError> &error) { result = error; });
    finishPendingWrites();
    return result;
}

std::optional<DocumentError> Document::autosaveInPlaceAndWait()
{
    finishPendingWrites();
    followMovedLocation();
    if (!isDocumentEdited() || !autosavesInPlace())
        return std::nullopt;
    if (canSaveInPlace())
        return saveToLocationAndWait(m_fileLocation, m_fileType, SaveOperation::autosaveInPlace);
    if (m_fileLocation.isEmpty() && !ensureAutosaveLocation().isEmpty())
        return saveToLocationAndWait(m_autosaveLocation, m_fileType, SaveOperation::autosaveElsewhere);
    return std::nullopt;
}

QString Document::ensureAutosaveLocation()
{
    const DocumentController &controller = DocumentController::shared();
    const QString folder = controller.unsavedDocumentsFolder();
    if (!m_autosaveLocation.isEmpty() || folder.isEmpty() || !QDir().mkpath(folder))
        return m_autosaveLocation;
    const DocumentType *type = controller.documentType(m_fileType);
    const QString extension = type && !type->extensions.isEmpty() ? QLatin1Char('.') + type->extensions.first() : QString();
    const auto taken = [&controller](const QString &location) {
        return QFileInfo::exists(location)
               || std::any_of(controller.documents().begin(), controller.documents().end(),
                              [&location](const std::shared_ptr<Document> &other) { return other->autosaveLocation() == location; });
    };
    // The document's name, numbered when another autosaved document has it.
    const QString base = QDir(folder).absoluteFilePath(QString(displayName()).replace(QLatin1Char('/'), QLatin1Char('-')));
    QString location = base + extension;
    for (int number = 2; taken(location); ++number)
        location = base + QLatin1Char(' ') + QString::number(number) + extension;
    m_autosaveLocation = location;
    return m_autosaveLocation;
}

void Document::removeAutosavedCopy()
{
    if (m_autosaveLocation.isEmpty())
        return;
    removeCopyAt(m_autosaveLocation);
    m_autosaveLocation.clear();
}

void Document::removeCopyAt(const QString &location)
{
    if (QFileInfo(location).isDir())
        QDir(location).removeRecursively();
    else
        QFile::remove(location);
}

void Document::finishPendingWrites()
{
    m_writeQueue->waitUntilAllOperationsAreFinished();
    finishCompletedWrites();
}

void Document::finishCompletedWrites()
{
    // Completions run in the order the saves were asked for.
    while (!m_pendingWrites.empty() && m_pendingWrites.front()->written.load(std::memory_order_acquire)) {
        std::shared_ptr<PendingWrite> write = m_pendingWrites.front();
        m_pendingWrites.pop_front();
        finish(*write);
    }
}

void Document::finish(PendingWrite &write)
{
    if (!write.error && write.operation != SaveOperation::saveTo && write.operation != SaveOperation::autosaveElsewhere) {
        const bool newLocation = write.location != m_fileLocation;
        setFileType(write.type);
        setFileLocation(write.location);
        // What is on disk now is the document's own state again.
        m_contentsUnreadable = false;
        const bool wasEdited = isDocumentEdited();
        m_editState.markSaved(write.capturedState);
        editStateChanged(wasEdited);
        if (newLocation)
            DocumentController::shared().noteNewRecentDocumentLocation(write.location);
        // Saved under a name: nothing of it is left to offer back after a crash.
        removeAutosavedCopy();
    }
    // An autosave of the untitled document that was under way while it was saved under a name
    // wrote a copy nobody keeps any more.
    if (!write.error && write.operation == SaveOperation::autosaveElsewhere && write.location != m_autosaveLocation)
        removeCopyAt(write.location);
    if (write.error)
        scheduleAutosaving();
    if (write.completion)
        write.completion(write.error);
}

void Document::scheduleAutosaving()
{
    const double delay = DocumentController::shared().autosavingDelay();
    if (!isDocumentEdited() || !autosavesInPlace() || delay <= 0) {
        if (m_autosaveTimer)
            m_autosaveTimer->invalidate();
        m_autosaveTimer.reset();
        return;
    }
    if (m_autosaveTimer && m_autosaveTimer->isValid())
        return;
    m_autosaveTimer = foundation::Timer::schedule(delay, false, [this](foundation::Timer &) { autosaveOnTimer(); }, this);
}

void Document::autosaveOnTimer()
{
    m_autosaveTimer.reset();
    if (!isDocumentEdited())
        return;
    followMovedLocation();
    QString location = m_fileLocation;
    SaveOperation operation = SaveOperation::autosaveInPlace;
    if (m_fileLocation.isEmpty()) {
        location = ensureAutosaveLocation();
        operation = SaveOperation::autosaveElsewhere;
    }
    if (location.isEmpty() || (operation == SaveOperation::autosaveInPlace && !canSaveInPlace()))
        return;
    const QString name = displayName();
    saveToLocation(location, m_fileType, operation,
                   [name](const std::optional<DocumentError> &error) {
                       // The document stays edited, so closing and quitting still ask for it.
                       if (error)
                           foundation::Log::warning(QStringLiteral("Could not autosave %1: %2 %3")
                                                        .arg(name, error->description, error->reason));
                   });
}

std::optional<QString> Document::askForSaveLocation()
{
    const DocumentType *type = DocumentController::shared().documentType(m_fileType);
    const QStringList extensions = type ? type->extensions : QStringList();
    DocumentPresenter::SavePanelRequest request;
    request.extensions = extensions;
    request.window = window();
    const QFileInfo current(m_fileLocation);
    // A document from a place it cannot be saved in is offered the user's documents folder.
    request.directory = !m_fileLocation.isEmpty() && SafeSaveLocation::canCreateIn(current.absolutePath())
                            ? current.absolutePath()
                            : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    request.proposedName = displayName();
    if (!extensions.isEmpty())
        request.proposedName += QLatin1Char('.') + extensions.first();
    std::optional<QString> chosen = DocumentPresenter::current().runSavePanel(request);
    if (chosen && !extensions.isEmpty() && !extensions.contains(QFileInfo(*chosen).suffix(), Qt::CaseInsensitive))
        *chosen += QLatin1Char('.') + extensions.first();
    return chosen;
}

void Document::present(const DocumentError &error)
{
    DocumentPresenter::current().presentUnlessCancelled(error.ofDocument(displayName()), window());
}

Document::SaveCompletion Document::presentingErrors()
{
    return [this](const std::optional<DocumentError> &error) {
        if (error)
            present(*error);
    };
}

void Document::followMovedLocation()
{
    // While a save replaces the document, what is followed may lie aside in the save's own folder.
    if (m_fileLocation.isEmpty() || !m_pendingWrites.empty())
        return;
    if (const std::optional<QString> moved = m_followedLocation.movedAwayFrom(m_fileLocation)) {
        foundation::Log::info(QStringLiteral("The document %1 was moved to %2").arg(m_fileLocation, *moved));
        setFileLocation(*moved);
        DocumentController::shared().noteNewRecentDocumentLocation(m_fileLocation);
    }
}

void Document::saveDocument()
{
    followMovedLocation();
    if (!canSaveInPlace()) {
        saveDocumentAs();
        return;
    }
    saveToLocation(m_fileLocation, m_fileType, SaveOperation::save, presentingErrors());
}

void Document::saveDocumentAs()
{
    if (std::optional<QString> location = askForSaveLocation())
        saveToLocation(*location, m_fileType, SaveOperation::saveAs, presentingErrors());
}

void Document::saveDocumentTo()
{
    if (std::optional<QString> location = askForSaveLocation())
        saveToLocation(*location, m_fileType, SaveOperation::saveTo, presentingErrors());
}

std::optional<DocumentError> Document::saveDocumentAndWait()
{
    followMovedLocation();
    if (canSaveInPlace())
        return saveToLocationAndWait(m_fileLocation, m_fileType, SaveOperation::save);
    std::optional<QString> location = askForSaveLocation();
    if (!location)
        return DocumentError::make(DocumentError::cancelled, QStringLiteral("Cancelled"), QString());
    return saveToLocationAndWait(*location, m_fileType, SaveOperation::saveAs);
}

void Document::revertDocumentToSaved()
{
    followMovedLocation();
    if (m_fileLocation.isEmpty() || !DocumentPresenter::current().confirmRevert(displayName(), window()))
        return;
    if (std::optional<DocumentError> error = revertToContentsOfLocation(m_fileLocation, m_fileType))
        present(*error);
}

bool Document::canClose()
{
    finishPendingWrites();
    if (!isDocumentEdited())
        return true;
    if (autosavesInPlace() && canSaveInPlace()) {
        if (std::optional<DocumentError> error = autosaveInPlaceAndWait()) {
            present(*error);
            return false;
        }
        return true;
    }
    switch (DocumentPresenter::current().askToSaveChanges(displayName(), window())) {
    case DocumentPresenter::SaveChangesAnswer::cancel:
        return false;
    case DocumentPresenter::SaveChangesAnswer::dontSave:
        return true;
    case DocumentPresenter::SaveChangesAnswer::save:
        break;
    }
    if (std::optional<DocumentError> error = saveDocumentAndWait()) {
        present(*error);
        return false;
    }
    return true;
}

void Document::close()
{
    // Keeps this document alive until the end, although the controller lets go of it.
    const std::shared_ptr<Document> keep = weak_from_this().lock();
    finishPendingWrites();
    // Saved or given up by the person: nothing is left to offer back.
    removeAutosavedCopy();
    if (m_autosaveTimer)
        m_autosaveTimer->invalidate();
    m_autosaveTimer.reset();
    if (m_window) {
        m_window->removeEventFilter(this);
        m_window->hide();
        m_window->deleteLater();
        m_window = nullptr;
    }
    DocumentController::shared().removeDocument(*this);
    platform::foundation::returnFreedMemorySoon();
}

void Document::performClose()
{
    if (canClose())
        close();
}

void Document::setWindow(QWidget *window)
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (!window)
        return;
    window->installEventFilter(this);
    window->setWindowTitle(displayName() + QStringLiteral("[*]"));
    window->setWindowModified(isDocumentEdited());
}

void Document::showWindows()
{
    if (!m_window)
        return;
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

bool Document::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Close) {
        // The window goes only with the document, and only when the document may close.
        event->ignore();
        performClose();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

std::unique_ptr<PrintOperation> Document::printOperation(const PrintInfo &, DocumentError *error)
{
    if (error)
        *error = DocumentError::make(DocumentError::printFailed, QStringLiteral("Cannot print document"),
                                     DocumentPresenter::localized(QStringLiteral("This document cannot be printed.")));
    return nullptr;
}

void Document::printDocument()
{
    DocumentError error;
    std::unique_ptr<PrintOperation> operation = printOperation(m_printInfo, &error);
    if (!operation) {
        present(error);
        return;
    }
    operation->setWindow(window());
    if (std::optional<DocumentError> failure = operation->runOperation())
        present(*failure);
}

}  // namespace platform::appkit
