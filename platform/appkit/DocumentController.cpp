/*
 * Keeps the open documents in one list and carries them from creation or opening through launch to
 * quitting. To open a path, it is made absolute, compared with the documents already open, matched
 * to a type by extension, and read by a document that the type's factory makes; that document then
 * joins the list. Errors travel back through DocumentError pointers, which may be null, to the
 * commands and launch code that show them. Types have to be added before documents are made,
 * because a type name that matches none ends in an unknownType error.
 */
#include "platform/appkit/DocumentController.h"

#include "platform/appkit/Document.h"
#include "platform/appkit/DocumentPresenter.h"
#include "platform/appkit/SafeSaveLocation.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>

namespace platform::appkit {

using foundation::UserDefaults;

namespace {

// Not an owner: the destructor clears it when the controller it points to goes.
DocumentController *sharedController = nullptr;
// Set when shared() made the controller itself, which tells the constructor that a later
// controller may take its place.
bool sharedIsStandIn = false;
// Stand-ins that a controller made by the program replaced. They stay for the rest of the
// process (documents opened through them may still call on them) and stay reachable here: the
// list itself is never destroyed, so they are still reachable after the exit handlers ran.
std::vector<DocumentController *> &replacedStandIns()
{
    static auto *kept = new std::vector<DocumentController *>;
    return *kept;
}

// Paths are compared as strings, so they are brought to this form first. Symbolic links are not
// resolved: a link and its target count as two locations.
QString absolute(const QString &location)
{
    return QFileInfo(location).absoluteFilePath();
}

}  // namespace

DocumentController::DocumentController()
{
    // A controller made by the program replaces a stand-in that shared() made before it.
    if (!sharedController || sharedIsStandIn) {
        if (sharedIsStandIn)
            replacedStandIns().push_back(sharedController);
        sharedController = this;
        sharedIsStandIn = false;
    }
    // The connection needs an application object that exists by now. The lambda calls the virtual
    // method at quitting time, so a subclass's override runs.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] { applicationWillTerminate(); });
}

DocumentController::~DocumentController()
{
    // Documents may call back into their controller while they go.
    std::vector<std::shared_ptr<Document>> documents;
    // The list is empty before the first document is released, so a document calling
    // removeDocument() finds nothing and returns early. sharedController is cleared only
    // afterwards; otherwise a call to shared() from a dying document would make a new controller.
    documents.swap(m_documents);
    documents.clear();
    if (sharedController == this)
        sharedController = nullptr;
}

DocumentController &DocumentController::shared()
{
    if (!sharedController) {
        // Kept for the rest of the process, like a controller the program makes itself.
        new DocumentController;
        // Has to follow the construction, because the constructor resets the flag to false.
        sharedIsStandIn = true;
    }
    return *sharedController;
}

void DocumentController::addDocumentType(DocumentType type)
{
    m_types.push_back(std::move(type));
}

QString DocumentController::defaultType() const
{
    return m_types.empty() ? QString() : m_types.front().name;
}

// The pointer leads into m_types, so adding a type may invalidate it; use it at once and do not
// store it.
const DocumentType *DocumentController::documentType(const QString &name) const
{
    auto found = std::find_if(m_types.begin(), m_types.end(), [&](const DocumentType &type) { return type.name == name; });
    return found == m_types.end() ? nullptr : &*found;
}

QString DocumentController::typeForLocation(const QString &location) const
{
    // suffix() is the part after the last dot, so "notes.tar.gz" is looked up as "gz". When two
    // types share an extension, the one added first wins.
    const QString suffix = QFileInfo(location).suffix();
    for (const DocumentType &type : m_types) {
        if (type.extensions.contains(suffix, Qt::CaseInsensitive))
            return type.name;
    }
    return {};
}

// Answers null both for an unknown type name and for a type without a factory; callers treat the
// two alike.
std::shared_ptr<Document> DocumentController::makeDocumentInstance(const QString &type)
{
    const DocumentType *documentType = this->documentType(type);
    return documentType && documentType->makeDocument ? documentType->makeDocument() : nullptr;
}

std::shared_ptr<Document> DocumentController::makeUntitledDocumentOfType(const QString &type, DocumentError *error)
{
    std::shared_ptr<Document> document = makeDocumentInstance(type);
    if (!document) {
        if (error)
            *error = DocumentError::make(DocumentError::unknownType, QStringLiteral("Cannot create document"),
                                         DocumentPresenter::localized(QStringLiteral("No document type is set up.")));
        return nullptr;
    }
    document->setFileType(type);
    // The number is taken once the document exists, so a failed attempt uses none up. The count is
    // raised before use: the first document gets 1, the next 2.
    document->setUntitledNumber(nextUntitledNumber());
    return document;
}

std::shared_ptr<Document> DocumentController::makeDocumentWithContentsOfLocation(const QString &location,
                                                                                 const QString &type,
                                                                                 DocumentError *error)
{
    std::shared_ptr<Document> document = makeDocumentInstance(type);
    if (!document) {
        if (error)
            *error = DocumentError::cannotOpen(
                DocumentPresenter::localized(QStringLiteral("The document %1 is not of a kind this program opens."))
                    .arg(location),
                DocumentError::unknownType);
        return nullptr;
    }
    if (std::optional<DocumentError> failure = document->openContents(location, type)) {
        if (error)
            *error = failure->ofDocument(QFileInfo(location).completeBaseName());
        // The half-opened document has not joined the list, so dropping this pointer gives up the
        // controller's hold on it.
        return nullptr;
    }
    return document;
}

std::shared_ptr<Document> DocumentController::openUntitledDocumentAndDisplay(bool display, DocumentError *error)
{
    std::shared_ptr<Document> document = makeUntitledDocumentOfType(defaultType(), error);
    if (!document)
        return nullptr;
    addDocument(document);
    if (display)
        this->display(*document);
    return document;
}

std::shared_ptr<Document> DocumentController::openDocumentWithContentsOfLocation(const QString &location,
                                                                                bool display, DocumentError *error)
{
    const QString path = absolute(location);
    // Looked up before the leftovers are cleared, so the files beside a document open here are
    // left alone. The open document is brought forward and not read a second time.
    if (Document *open = documentForLocation(path)) {
        if (display)
            open->showWindows();
        return open->shared_from_this();
    }
    // A save cut short, or one that could neither put its new version in place nor the old one
    // back, may have left the document aside: it goes back before the document is looked for.
    const std::optional<QString> keptAside = SafeSaveLocation::removeLeftovers(path);
    if (!QFileInfo::exists(path)) {
        if (error)
            *error = DocumentError::cannotOpen(missingDocumentReason(path, keptAside), DocumentError::notFound);
        return nullptr;
    }
    std::shared_ptr<Document> document = makeDocumentWithContentsOfLocation(path, typeForLocation(path), error);
    if (!document)
        return nullptr;
    // Reached only after a successful read, so a document that failed to open enters neither the
    // open list nor the recent ones. It is listed before its windows are made, so code run by
    // makeWindows() can already find it.
    addDocument(document);
    noteNewRecentDocumentLocation(path);
    if (display)
        this->display(*document);
    return document;
}

QString DocumentController::missingDocumentReason(const QString &location, const std::optional<QString> &keptAside)
{
    const QString missing = DocumentPresenter::localized(QStringLiteral("The document %1 does not exist.")).arg(location);
    if (!keptAside)
        return missing;
    return missing + QLatin1Char(' ')
        + DocumentPresenter::localized(QStringLiteral("Its earlier version, which a failed save could not put back, is kept in %1."))
              .arg(*keptAside);
}

void DocumentController::display(Document &document)
{
    // Meant for a document just added: one that is open already gets showWindows() alone, which
    // avoids making its windows twice.
    document.makeWindows();
    document.showWindows();
}

void DocumentController::newDocument()
{
    DocumentError error;
    if (!openUntitledDocumentAndDisplay(true, &error))
        DocumentPresenter::current().presentUnlessCancelled(error, nullptr);
}

void DocumentController::openDocument()
{
    DocumentPresenter::OpenPanelRequest request;
    // The panel offers the extensions of the registered types together, and lets folders be chosen
    // as soon as one type is a package.
    for (const DocumentType &type : m_types) {
        request.extensions += type.extensions;
        request.choosesFolders = request.choosesFolders || type.isPackage;
    }
    for (const QString &location : DocumentPresenter::current().runOpenPanel(request)) {
        // A fresh error for each location: one that fails is shown, and the loop goes on to the
        // next.
        DocumentError error;
        if (!openDocumentWithContentsOfLocation(location, true, &error))
            DocumentPresenter::current().presentUnlessCancelled(error, nullptr);
    }
}

// Adding a document twice changes nothing and sends no signal, so callers need not check first.
void DocumentController::addDocument(const std::shared_ptr<Document> &document)
{
    if (std::find(m_documents.begin(), m_documents.end(), document) != m_documents.end())
        return;
    m_documents.push_back(document);
    emit documentsChanged();
}

void DocumentController::removeDocument(Document &document)
{
    auto found = std::find_if(m_documents.begin(), m_documents.end(),
                              [&](const std::shared_ptr<Document> &open) { return open.get() == &document; });
    if (found == m_documents.end())
        return;
    // Released after the list no longer holds it, so that its destruction sees a consistent list.
    const std::shared_ptr<Document> removed = *found;
    m_documents.erase(found);
    // The local pointer still holds the document here, so slots can use it even when the list held
    // the last other reference.
    emit documentsChanged();
}

Document *DocumentController::currentDocument() const
{
    QWidget *active = QApplication::activeWindow();
    if (!active)
        return nullptr;
    for (const std::shared_ptr<Document> &document : m_documents) {
        // A document's widget may sit inside a larger window, so its top-level window is what gets
        // compared. With a separate dialog active, no document matches.
        if (document->window() && document->window()->window() == active)
            return document.get();
    }
    return nullptr;
}

Document *DocumentController::documentForLocation(const QString &location) const
{
    const QString path = absolute(location);
    for (const std::shared_ptr<Document> &document : m_documents) {
        if (document->fileLocation() == path)
            return document.get();
    }
    return nullptr;
}

QStringList DocumentController::recentDocumentLocations() const
{
    // Cut again on reading, because lowering the maximum does not rewrite the stored list. With 10
    // stored and a maximum of 4, the first 4 are answered, and raising the maximum again brings
    // the others back.
    return UserDefaults::standard().stringArrayForKey(recentDocumentsKey).mid(0, m_maximumRecentDocuments);
}

void DocumentController::noteNewRecentDocumentLocation(const QString &location)
{
    if (m_maximumRecentDocuments <= 0)
        return;
    const QString path = absolute(location);
    QStringList locations = UserDefaults::standard().stringArrayForKey(recentDocumentsKey);
    // Removing before prepending keeps each path once. With a maximum of 3 and A, B, C stored,
    // noting B gives B, A, C; noting D then gives D, B, A.
    locations.removeAll(path);
    locations.prepend(path);
    UserDefaults::standard().setObject(locations.mid(0, m_maximumRecentDocuments), recentDocumentsKey);
    emit recentDocumentsChanged();
}

void DocumentController::clearRecentDocuments()
{
    UserDefaults::standard().removeObject(recentDocumentsKey);
    emit recentDocumentsChanged();
}

void DocumentController::setMaximumRecentDocumentCount(int count)
{
    // Negative counts become 0, which turns the list off. Passed on to mid(), -1 would mean the
    // whole rest of the list.
    m_maximumRecentDocuments = std::max(0, count);
    emit recentDocumentsChanged();
}

int DocumentController::reopenUnsavedDocuments()
{
    if (m_unsavedDocumentsFolder.isEmpty())
        return 0;
    int reopened = 0;
    // Oldest first, as they were made; hidden entries are what interrupted writes left.
    const QFileInfoList entries =
        QDir(m_unsavedDocumentsFolder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Time | QDir::Reversed);
    for (const QFileInfo &entry : entries) {
        const QString location = entry.absoluteFilePath();
        const QString type = typeForLocation(location);
        // An entry of no known type is passed over without a log line and stays in the folder.
        std::shared_ptr<Document> document = type.isEmpty() ? nullptr : makeDocumentInstance(type);
        if (!document)
            continue;
        // restoreUnsaved() is used here, not openContents(), which would make the autosave copy
        // the document's own location and end its untitled state.
        if (std::optional<DocumentError> error = document->restoreUnsaved(location, type)) {
            foundation::Log::warning(QStringLiteral("Could not reopen the unsaved document %1: %2").arg(location, error->reason));
            continue;
        }
        document->setUntitledNumber(nextUntitledNumber());
        addDocument(document);
        display(*document);
        ++reopened;
    }
    return reopened;
}

void DocumentController::setAutosavingDelay(double seconds)
{
    m_autosavingDelay = seconds;
}

// With a package type of extension "pack", the file "/d/Plan.pack/info" gives "/d/Plan.pack". Only
// the direct parent folder is looked at, so a file deeper inside comes back unchanged, as does a
// folder or a path where nothing exists.
QString DocumentController::documentLocationFor(const QString &location) const
{
    const QFileInfo file(location);
    if (!file.isFile())
        return location;
    const QString folder = file.absolutePath();
    const DocumentType *type = documentType(typeForLocation(folder));
    return type && type->isPackage ? folder : location;
}

void DocumentController::finishLaunching(const QStringList &locations)
{
    // A save cut short by a kill or a power cut leaves a hidden folder beside its document, which
    // would otherwise wait for that document's next opening: those of the recent documents go
    // now, and an old version one holds in place of a missing document goes back.
    for (const QString &location : recentDocumentLocations())
        SafeSaveLocation::removeLeftovers(location);
    openDocumentsFromSystem(locations);
    applicationDidFinishLaunching();
    // Checked after applicationDidFinishLaunching(), so a document opened or restored there
    // prevents the untitled one. Locations that were given but failed to open prevent it too.
    if (locations.isEmpty() && m_documents.empty() && applicationShouldOpenUntitledFile()) {
        DocumentError error;
        if (!openUntitledDocumentAndDisplay(true, &error))
            DocumentPresenter::current().presentUnlessCancelled(error, nullptr);
    }
}

bool DocumentController::openDocumentsFromSystem(const QStringList &locations, ErrorAlerts alerts)
{
    bool openedAll = true;
    for (const QString &location : locations) {
        DocumentError error;
        if (openDocumentWithContentsOfLocation(documentLocationFor(location), true, &error))
            continue;
        openedAll = false;
        if (alerts == ErrorAlerts::now)
            DocumentPresenter::current().presentUnlessCancelled(error, nullptr);
        else
            foundation::MainQueue::async([error] { DocumentPresenter::current().presentUnlessCancelled(error, nullptr); }, this);
    }
    return openedAll;
}

bool DocumentController::reviewUnsavedDocuments()
{
    // A copy: a document may leave the list while it is reviewed.
    const std::vector<std::shared_ptr<Document>> documents = m_documents;
    // Stops at the first document that refuses, so those after it are not asked. Nothing is closed
    // here, although documents reviewed earlier may have been saved by then.
    return std::all_of(documents.begin(), documents.end(),
                       [](const std::shared_ptr<Document> &document) { return document->canClose(); });
}

void DocumentController::terminate()
{
    if (!reviewUnsavedDocuments())
        return;
    // Set before the closing starts, so code that reacts to a closing document can see through
    // isTerminating() that the program is ending.
    m_terminating = true;
    // Closed here, not by the windows' close requests of QCoreApplication::quit(): a window's
    // close goes through its document's questions again, and a refusal would cancel the quit.
    const std::vector<std::shared_ptr<Document>> documents = m_documents;
    for (const std::shared_ptr<Document> &document : documents)
        document->close();
    if (m_exit)
        m_exit(0);
    else
        QCoreApplication::exit(0);
}

// Runs from aboutToQuit, when quitting can no longer be called off: a failure is therefore logged
// instead of shown, and the next document still gets its turn. The copied list keeps the documents
// alive while completions run.
void DocumentController::applicationWillTerminate()
{
    const std::vector<std::shared_ptr<Document>> documents = m_documents;
    for (const std::shared_ptr<Document> &document : documents) {
        if (std::optional<DocumentError> error = document->autosaveInPlaceAndWait())
            foundation::Log::warning(QStringLiteral("Could not save %1 while quitting: %2")
                                         .arg(document->displayName(), error->reason));
    }
}

}  // namespace platform::appkit
