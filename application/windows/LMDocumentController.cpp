/*
 * Runs the program's start-up and decides which window the person sees when documents open, close
 * or fail to open. A new document starts with a template path put in m_selectedTemplateURL;
 * openUntitledDocumentAndDisplay requires that path, and makeUntitledDocumentOfType uses it up.
 * Launch, the tips catalogue and the closing of documents lead to newDocument, which shows the
 * template chooser instead of making a document. The chooser is closed only after a document has
 * opened, so a failure leaves it in place. During shutdown m_terminating keeps closing documents
 * from bringing the chooser back.
 */
#include "application/windows/LMDocumentController.h"

#include "application/windows/LMCrashNotice.h"
#include "application/windows/LMDocument.h"
#include "application/windows/LMMainMenu.h"
#include "application/windows/LMPreferenceController.h"
#include "application/windows/LMCloseKey.h"
#include "application/windows/LMQuitKey.h"
#include "application/package/LMTemplateCategories.h"
#include "application/windows/LMTemplateWindowController.h"

#include "library/effects/VXEffectsCatalog.h"
#include "library/foundation/VXAlert.h"
#include "library/foundation/VXBundleManager.h"
#include "library/foundation/WebAddress.h"
#include "library/help/VXAboutBoxController.h"
#include "library/help/VXInformationCatalog.h"
#include "library/help/VXRateUsController.h"
#include "library/help/VXTutorialController.h"
#include "library/resources/LocalizedText.h"

#include "Tessarine/guidance/VXFeedbackController.h"

#include "platform/appkit/DocumentPresenter.h"
#include "platform/appkit/Menu.h"
#include "platform/appkit/SafeSaveLocation.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QUrl>

using platform::appkit::Document;
using platform::appkit::DocumentError;
using platform::appkit::DocumentPresenter;
using platform::appkit::SafeSaveLocation;
using platform::foundation::Bundle;

namespace {

// The package holds one of the description files a package may have.
bool holdsDescription(const QString &package)
{
    // The third candidate is named after the package's own extension: "Sky.Quorvanta" is also
    // searched for "Quorvanta.plist". Only presence is tested, and a folder with a matching name
    // does not count; whether the description can be read is found out when the document is
    // opened.
    const QString extension = QFileInfo(package).suffix();
    for (const QString &name : {QStringLiteral("Info.plist"), QStringLiteral("Description.plist"), extension + QStringLiteral(".plist")}) {
        if (QFileInfo(package + QLatin1Char('/') + name).isFile())
            return true;
    }
    return false;
}

}  // namespace

LMDocumentController::LMDocumentController()
{
    // awakeFromNib reads ShowTipsAtLaunch to choose between the tips and the chooser, so these
    // values have to be registered before it runs.
    platform::foundation::UserDefaults::standard().registerDefaults({
        {QStringLiteral("AutoTransparency"), false},
        {QStringLiteral("ShowTipsAtLaunch"), true},
        {QStringLiteral("ExportSharpenIntensity"), 0.2},
        {QStringLiteral("ExportSharpenPixel"), 1.0},
    });
    addDocumentType({LMDocument::typeName, {LMDocument::typeName}, true, [] { return std::make_shared<LMDocument>(); }});
    // Focus moving to a window without a document leaves the last document window remembered,
    // which is what lets a command from the tips catalogue still find its document. The pointer is
    // a QPointer and turns null when that window is destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (Document *document = currentDocument())
            m_lastDocumentWindow = document->window();
    });
    new LMQuitKey(this);
    new LMCloseKey(this);
}

LMDocumentController::~LMDocumentController()
{
    // The flag is set and the observer removed before anything else is torn down, so a document
    // that goes away from here on cannot make documentDidClose open a new chooser.
    m_terminating = true;
    platform::foundation::NotificationCenter::defaultCenter().removeObserver(this);
    // The catalogue is shared and can outlive this controller, so it must not keep a pointer to
    // it. A delegate someone else has set in the meantime is left alone.
    VXInformationCatalog &catalog = VXInformationCatalog::sharedInformationCatalog();
    if (catalog.delegate() == this)
        catalog.setDelegate(nullptr);
    // These windows are created without a parent, so they are deleted here. One that is already
    // gone reads as null through its QPointer, and deleting null does nothing.
    delete m_chooser.data();
    delete m_tutorial.data();
    delete m_feedback.data();
}

void LMDocumentController::awakeFromNib()
{
    LMTemplateCategories::localize();
    if (!m_preferences)
        m_preferences = new LMPreferenceController(this);
    m_preferences->awakeFromNib();
    VXInformationCatalog &catalog = VXInformationCatalog::sharedInformationCatalog();
    // UniqueConnection keeps a repeated call from running each tip's command twice. Qt can compare
    // connections only for member functions, so a lambda in this place would lose that protection.
    connect(&catalog, &VXInformationCatalog::actionRequested, this, &LMDocumentController::performInformationAction,
            Qt::UniqueConnection);
    // Only this branch shows Get Started and makes the controller the catalogue's delegate. Both
    // are done before the window appears, so that closing it straight away still reaches
    // infoCatalogDidClose and leads to the chooser.
    if (platform::foundation::UserDefaults::standard().boolForKey(showTipsAtLaunchKey)) {
        if (QAbstractButton *getStarted = catalog.getStartedButton()) {
            getStarted->show();
            getStarted->setEnabled(true);
        }
        catalog.setDelegate(this);
        catalog.showWindow();
    }
    // The last argument names this controller as the observer's owner, which is what the
    // destructor's removeObserver(this) goes by.
    platform::foundation::NotificationCenter::defaultCenter().addObserver(
        LMDocument::deallocNotification, nullptr, [this](const auto &) { documentDidClose(); }, this);
    VXRateUsController::sharedController()->setAppUrlString(storePageAddress);
    // No rating prompt: it is never offered at start, and the menus carry no rating item.
    VXRateUsVerified = true;
    catalog.setWindowTitle(QVXExtension::localizedForTable(QStringLiteral("Quorvanta Tips&Tricks"), QStringLiteral("Menu")));
    VXAboutBoxController *about = VXAboutBoxController::sharedAboutBox();
    about->setCompanyLink(homePageAddress);
    about->setAppLink(homePageAddress);
    about->setFacebookLink(facebookPageAddress);
    about->setTwitterLink(twitterPageAddress);
}

LMTemplateWindowController *LMDocumentController::templateWindowController()
{
    // Made on first use, and made again with all its connections should the earlier window have
    // been deleted, since the QPointer is then null. Callers can therefore use the result without
    // a null check.
    if (!m_chooser) {
        m_chooser = new LMTemplateWindowController;
        connect(m_chooser, &LMTemplateWindowController::openRequested, this, [this] { openTemplateOrRecent(nullptr); });
        // Closing the chooser by hand ends the program only when no document is open. The
        // controller's own closing goes through closeChooser instead.
        connect(m_chooser, &LMTemplateWindowController::closedByPerson, this, [this] {
            if (documents().empty())
                QCoreApplication::quit();
        });
        // Escape puts the chooser away over open documents; alone, it is the program's window,
        // which a stray Escape must not end.
        connect(m_chooser, &LMTemplateWindowController::dismissRequested, this, [this] {
            if (!documents().empty())
                closeChooser();
        });
    }
    return m_chooser;
}

void LMDocumentController::closeChooser()
{
    // Reads the member directly, because templateWindowController() would create a chooser merely
    // to close it.
    if (m_chooser)
        m_chooser->closeForHandOver();
}

void LMDocumentController::applicationDidFinishLaunching()
{
    const int reopened = reopenUnsavedDocuments();
    // The window decision comes before the crash notice, so the notice follows whatever window was
    // chosen. The number of reopened documents is captured by value because this function has
    // returned by the time the block runs.
    platform::foundation::MainQueue::async([this, reopened] {
        decideAfterLaunch();
        LMCrashNotice::tellOfUntoldReports(reopened);
    }, this);
}

void LMDocumentController::decideAfterLaunch()
{
    // With nothing open and the tips showing, nothing more is done here: infoCatalogGetStarted or
    // infoCatalogDidClose brings the chooser later.
    if (documents().empty()) {
        // The catalogue's Get Started button leads to the chooser.
        if (VXInformationCatalog::sharedInformationCatalog().isVisible())
            return;
        newDocument();
        return;
    }
    // No document is current when none of their windows has the focus, so the last in the list
    // stands in. Calling back() relies on the empty case having returned above.
    Document *document = currentDocument() ? currentDocument() : documents().back().get();
    document->showWindows();
}

bool LMDocumentController::openDocumentsHandedOver(const QStringList &locations)
{
    // The later start waits for the answer: an alert waiting for the person must not hold it.
    if (!locations.isEmpty())
        return openDocumentsFromSystem(locations, ErrorAlerts::later);
    // The tips shown at launch, not yet answered, come forward rather than the chooser.
    VXInformationCatalog &catalog = VXInformationCatalog::sharedInformationCatalog();
    if (documents().empty() && catalog.isVisible())
        catalog.showWindow();
    else
        decideAfterLaunch();
    return true;
}

void LMDocumentController::newDocument()
{
    templateWindowController()->showWindow();
}

std::shared_ptr<Document> LMDocumentController::openUntitledDocumentAndDisplay(bool display, DocumentError *error)
{
    // A request without a template turns into showing the chooser. The null result then means that
    // no document exists yet, and noTemplateDomain lets the caller tell this from a template that
    // could not be read. The error pointer may be null.
    if (m_selectedTemplateURL.isEmpty()) {
        newDocument();
        if (error)
            *error = DocumentError{noTemplateDomain, 0, {}, {}};
        return nullptr;
    }
    return DocumentController::openUntitledDocumentAndDisplay(display, error);
}

std::shared_ptr<Document> LMDocumentController::makeUntitledDocumentOfType(const QString &, DocumentError *error)
{
    // The path is taken and cleared before the template is read, so it serves one document only.
    // Even after a failed read, the next untitled request goes to the chooser rather than
    // repeating the old template.
    const QString path = m_selectedTemplateURL;
    m_selectedTemplateURL.clear();
    std::shared_ptr<LMDocument> document = LMDocument::documentWithTemplate(path, error);
    // A number is drawn only once the document exists, so a template that fails to load leaves no
    // gap in the untitled numbers.
    if (document)
        document->setUntitledNumber(nextUntitledNumber());
    return document;
}

bool LMDocumentController::openTemplate(const QString &name)
{
    // A missing resource gives an empty path, which also replaces any earlier choice. It is caught
    // here, because openUntitledDocumentAndDisplay would answer an empty path with the chooser
    // instead of naming the missing template.
    m_selectedTemplateURL = Bundle::main().pathForResource(name, LMDocument::typeName).value_or(QString());
    if (m_selectedTemplateURL.isEmpty()) {
        DocumentPresenter::current().presentError(
            DocumentError::cannotOpen(DocumentPresenter::localized(QStringLiteral("The document %1 does not exist.")).arg(name)),
            nullptr);
        return false;
    }
    DocumentError error;
    if (!openUntitledDocumentAndDisplay(true, &error)) {
        DocumentPresenter::current().presentUnlessCancelled(error, nullptr);
        return false;
    }
    closeChooser();
    return true;
}

void LMDocumentController::openTemplateOrRecent(QObject *)
{
    LMTemplateWindowController *chooser = templateWindowController();
    const QString selected = chooser->selectedURL();
    if (selected.isEmpty())
        return;
    bool failed = false;
    // The same selection means two things: a template is only the source of a new untitled
    // document, while a recent entry is opened as the document itself.
    if (chooser->templatesAreVisible()) {
        m_selectedTemplateURL = selected;
        DocumentError error;
        failed = !openUntitledDocumentAndDisplay(true, &error);
        if (failed)
            DocumentPresenter::current().presentUnlessCancelled(error, nullptr);
    } else {
        const QString message = QStringLiteral("Cannot open document");
        // As every opening by path: a version an interrupted save left aside goes back first.
        const std::optional<QString> keptAside = SafeSaveLocation::removeLeftovers(selected);
        // Tested after the leftovers are dealt with, since that step can put the package back in
        // its place. A missing package and one without a description each get their own message;
        // only a package passing both tests is opened.
        if (!QFileInfo::exists(selected)) {
            VXRunAlert(message, missingDocumentReason(selected, keptAside));
            failed = true;
        } else if (!holdsDescription(selected)) {
            VXRunAlert(message, VXLocalizedControlString(QStringLiteral("The document %@ is broken.")).arg(selected));
            failed = true;
        } else {
            DocumentError error;
            failed = !openDocumentWithContentsOfLocation(selected, true, &error);
            if (failed)
                DocumentPresenter::current().presentUnlessCancelled(error, nullptr);
        }
    }
    chooser->deselectItem();
    // After a failure the chooser stays, so the person is never left without a window.
    if (!failed)
        closeChooser();
}

void LMDocumentController::noteNewRecentDocumentLocation(const QString &location)
{
    DocumentController::noteNewRecentDocumentLocation(location);
    // The chooser keeps its own recent list beside the base class's, so both are updated here and
    // both emptied in clearRecentDocuments. The path is made absolute so that the entry does not
    // depend on the current directory.
    templateWindowController()->addRecentURL(QFileInfo(location).absoluteFilePath());
}

void LMDocumentController::clearRecentDocuments()
{
    DocumentController::clearRecentDocuments();
    templateWindowController()->clearRecent();
}

void LMDocumentController::applicationWillTerminate()
{
    // Set before the base class does its part, so documents closed on the way out do not bring up
    // the chooser.
    m_terminating = true;
    DocumentController::applicationWillTerminate();
}

void LMDocumentController::documentDidClose()
{
    if (!m_terminating && !isTerminating() && documents().empty())
        newDocument();
}

void LMDocumentController::fillEffectMenu(QMenu *menu)
{
    // Emptied first, so filling the same menu again does not double its items. The tag is the
    // index in the sorted display names, 0 for the first, so whoever handles addEffectFromMenu:
    // has to look it up in that same order.
    menu->clear();
    const QStringList names = VXEffectsCatalog::sharedEffectsCatalog().sortedDisplayNames();
    for (qsizetype index = 0; index < names.size(); ++index) {
        QAction *item = menu->addAction(platform::appkit::Menu::literalTitle(names.at(index)));
        item->setProperty("action", QStringLiteral("addEffectFromMenu:"));
        item->setProperty("tag", static_cast<int>(index));
    }
}

void LMDocumentController::newDocument(QObject *)
{
    newDocument();
}

void LMDocumentController::openDocument(QObject *)
{
    DocumentController::openDocument();
}

void LMDocumentController::terminate(QObject *)
{
    DocumentController::terminate();
}

void LMDocumentController::showPreferences(QObject *sender)
{
    if (m_preferences)
        m_preferences->showPreferences(sender);
}

void LMDocumentController::newBlankIPhoneDocument(QObject *)
{
    // The result can be dropped in these blank-document commands, because openTemplate presents
    // its own alerts. The name has to match the bundled template exactly.
    openTemplate(QStringLiteral("Blank - iPhone"));
}

void LMDocumentController::newBlankIPadDocument(QObject *)
{
    openTemplate(QStringLiteral("Blank - iPad"));
}

void LMDocumentController::newBlankClassicDocument(QObject *)
{
    openTemplate(QStringLiteral("Blank - Classical"));
}

void LMDocumentController::newBlankDesktopDocument(QObject *)
{
    openTemplate(QStringLiteral("Blank - Desktop"));
}

void LMDocumentController::newBlankWidescreenDocument(QObject *)
{
    openTemplate(QStringLiteral("Blank - Widescreen"));
}

void LMDocumentController::clearRecentDocuments(QObject *)
{
    clearRecentDocuments();
}

void LMDocumentController::infoCatalogGetStarted(VXInformationCatalog *catalog)
{
    // The chooser is shown before the catalogue closes, so infoCatalogDidClose finds it visible
    // and does not ask for it again.
    if (!templateWindowController()->isVisible())
        newDocument();
    catalog->close();
}

void LMDocumentController::infoCatalogDidClose(VXInformationCatalog *catalog)
{
    // Get Started belongs to the first showing only, so it is hidden and disabled once the
    // catalogue has closed.
    if (QAbstractButton *getStarted = catalog->getStartedButton()) {
        getStarted->hide();
        getStarted->setEnabled(false);
    }
    // Closed without Get Started at launch: the chooser still comes, so a window stays.
    if (documents().empty() && !templateWindowController()->isVisible())
        newDocument();
}

void LMDocumentController::performInformationAction(const QString &action)
{
    if (action.isEmpty())
        return;
    // Falls back to the last document in the list when no remembered window is left. With no
    // document at all the command is still sent, with a null window.
    QWidget *window = m_lastDocumentWindow;
    if (!window && !documents().empty())
        window = documents().back()->window();
    if (window) {
        window->window()->activateWindow();
        window->window()->raise();
    }
    LMMainMenu::perform(action, nullptr, window);
}

VXTutorialController *LMDocumentController::tutorialController()
{
    if (!m_tutorial)
        m_tutorial = new VXTutorialController;
    return m_tutorial;
}

Tessarine::VXFeedbackController *LMDocumentController::feedbackController()
{
    if (!m_feedback)
        m_feedback = new Tessarine::VXFeedbackController;
    return m_feedback;
}

void LMDocumentController::openAboutBox(QObject *)
{
    VXAboutBoxController::sharedAboutBox()->showWindow();
}

void LMDocumentController::showHelp(QObject *)
{
    // Get Started belongs to the catalogue shown at launch only.
    VXInformationCatalog &catalog = VXInformationCatalog::sharedInformationCatalog();
    // A catalogue still open from launch keeps its Get Started button, as that is its way to the
    // chooser; the button is hidden only when help opens the catalogue afresh.
    if (!catalog.isVisible()) {
        if (QAbstractButton *getStarted = catalog.getStartedButton())
            getStarted->hide();
    }
    VXInformationCatalog::showSharedInformationCatalog();
}

void LMDocumentController::showTutorial(QObject *)
{
    tutorialController()->showWindow();
}

void LMDocumentController::sendFeedback(QObject *sender)
{
    feedbackController()->showFeedbackWindow(sender);
}

void LMDocumentController::openHomePage(QObject *)
{
    openWebAddress(QUrl(homePageAddress));
}

void LMDocumentController::openFacebook(QObject *)
{
    openWebAddress(QUrl(facebookPageAddress));
}

void LMDocumentController::openTwitter(QObject *)
{
    openWebAddress(QUrl(twitterPageAddress));
}

