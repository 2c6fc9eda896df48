#pragma once

#include "platform/appkit/DocumentError.h"
#include "platform/appkit/DocumentType.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::appkit {

class Document;

// Makes, opens and keeps the program's documents, remembers the recently used ones in the user
// defaults, and carries the document side of starting and quitting the program. The first
// controller made (a subclass, usually) is the shared one; shared() makes a plain one when
// none was made. Every untitled document is made through openUntitledDocumentAndDisplay() and
// makeUntitledDocumentOfType(), and at launch only when applicationShouldOpenUntitledFile()
// agrees, so a subclass that never wants an untitled document says so there. Main thread only.
class DocumentController : public QObject {
    Q_OBJECT

public:
    // The user default holding the recent documents, most recent first.
    static inline const QString recentDocumentsKey = QStringLiteral("RecentDocumentLocations");

    DocumentController();
    ~DocumentController() override;
    static DocumentController &shared();

    // The first type added is the one new documents get.
    void addDocumentType(DocumentType type);
    const std::vector<DocumentType> &documentTypes() const { return m_types; }
    QString defaultType() const;
    const DocumentType *documentType(const QString &name) const;
    // The type whose extension the location has; empty when none has.
    QString typeForLocation(const QString &location) const;

    // A new, empty document of the type (the type's own document class), not yet opened.
    virtual std::shared_ptr<Document> makeDocumentInstance(const QString &type);
    virtual std::shared_ptr<Document> makeUntitledDocumentOfType(const QString &type, DocumentError *error);
    virtual std::shared_ptr<Document> makeDocumentWithContentsOfLocation(const QString &location, const QString &type,
                                                                         DocumentError *error);
    // An untitled document of the default type, added to the open documents.
    virtual std::shared_ptr<Document> openUntitledDocumentAndDisplay(bool display, DocumentError *error);
    // The document at the location: the open one when it is open already, else read anew. Every
    // opening by path (the command line, the open panel, the recent documents) comes here: it
    // first puts back a version an interrupted or failed save left aside (see SafeSaveLocation).
    std::shared_ptr<Document> openDocumentWithContentsOfLocation(const QString &location, bool display,
                                                                 DocumentError *error);
    // Why a document cannot be opened from a location where nothing is: the location, and where
    // its earlier version is kept when a failed save left it aside and it could not be put back.
    static QString missingDocumentReason(const QString &location, const std::optional<QString> &keptAside);

    // Commands; errors are shown through the document presenter.
    virtual void newDocument();
    void openDocument();

    const std::vector<std::shared_ptr<Document>> &documents() const { return m_documents; }
    void addDocument(const std::shared_ptr<Document> &document);
    void removeDocument(Document &document);
    // The document of the active window; null when the active window is no document's.
    Document *currentDocument() const;
    Document *documentForLocation(const QString &location) const;

    // Recent documents, most recent first, at most maximumRecentDocumentCount().
    QStringList recentDocumentLocations() const;
    virtual void noteNewRecentDocumentLocation(const QString &location);
    virtual void clearRecentDocuments();
    int maximumRecentDocumentCount() const { return m_maximumRecentDocuments; }
    void setMaximumRecentDocumentCount(int count);

    // Where untitled documents with unsaved changes are autosaved (see Document); empty, the
    // default: nowhere.
    QString unsavedDocumentsFolder() const { return m_unsavedDocumentsFolder; }
    void setUnsavedDocumentsFolder(const QString &folder) { m_unsavedDocumentsFolder = folder; }
    // Opens, untitled and edited, every document an earlier run autosaved there and never
    // closed, because it ended unasked (a crash, a kill, a logout); answers how many. One that
    // cannot be read stays where it is.
    int reopenUnsavedDocuments();

    // Seconds between an edit and its autosave; 0 or less: no timed autosave.
    double autosavingDelay() const { return m_autosavingDelay; }
    void setAutosavingDelay(double seconds);

    // Launch: clears what interrupted saves left beside the recent documents (see
    // SafeSaveLocation), opens the given documents and, when none was given and
    // applicationShouldOpenUntitledFile() agrees, an untitled one; then
    // applicationDidFinishLaunching(). A file at the top of a package document's folder (its
    // description, as a file manager hands it over) opens the package.
    void finishLaunching(const QStringList &locations);
    // When the errors of documents that cannot be opened show: at once, or on a later pass of the
    // event loop, once whoever handed the documents over has had its answer.
    enum class ErrorAlerts { now, later };
    // Opens documents the system hands over, at launch or to the running program, each in its
    // window (brought forward when it is open already); each that cannot be opened shows its
    // error. A file at the top of a package document's folder opens the package. True when every
    // one opened.
    bool openDocumentsFromSystem(const QStringList &locations, ErrorAlerts alerts = ErrorAlerts::now);
    virtual void applicationDidFinishLaunching() {}
    virtual bool applicationShouldOpenUntitledFile() { return true; }
    // Before quitting by command: autosaves what can be autosaved and asks for the rest. False
    // when the user cancelled, or a save failed, and the program must go on.
    bool reviewUnsavedDocuments();
    // The Quit command: after the review the documents close without further questions and the
    // program ends with status 0.
    void terminate();
    // Set once the Quit command has passed the review; documents closing then are not replaced.
    bool isTerminating() const { return m_terminating; }
    // How Quit ends the program: QCoreApplication::exit() unless replaced (by a test program,
    // whose own event loops must go on).
    void setProgramExit(std::function<void(int status)> exit) { m_exit = std::move(exit); }
    // The program is quitting (also on a termination signal): documents that can be saved in
    // place without asking are, and every write under way finishes.
    virtual void applicationWillTerminate();

signals:
    void recentDocumentsChanged();
    void documentsChanged();

protected:
    // The number the next untitled document is called by ("Untitled 2").
    int nextUntitledNumber() { return ++m_untitledCount; }

private:
    void display(Document &document);
    QString documentLocationFor(const QString &location) const;

    std::vector<DocumentType> m_types;
    std::vector<std::shared_ptr<Document>> m_documents;
    int m_untitledCount = 0;
    QString m_unsavedDocumentsFolder;
    int m_maximumRecentDocuments = 10;
    double m_autosavingDelay = 30.0;
    bool m_terminating = false;
    std::function<void(int status)> m_exit;
};

}  // namespace platform::appkit
