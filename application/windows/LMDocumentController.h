#pragma once

#include "library/help/VXInformationCatalogDelegate.h"

#include "platform/appkit/DocumentController.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class LMPreferenceController;
class LMTemplateWindowController;
class QMenu;
class QWidget;
class VXTutorialController;

namespace Tessarine {
class VXFeedbackController;
}

// The program's document controller and the owner of its start-up. A launch without documents
// shows the template chooser, never an untitled document: untitled documents are only made from
// a chosen template (selectedTemplateURL) and count as edited from the person's first change. When the last document
// closes the chooser comes back; the program ends when the person closes the chooser with no
// document open, never while windows are handed over. With "ShowTipsAtLaunch" on, the tips
// catalogue opens at launch instead of the chooser, and its Get Started button leads there. It
// answers the help commands of the menus. Main thread only.
class LMDocumentController : public platform::appkit::DocumentController, public VXInformationCatalogDelegate {
    Q_OBJECT

public:
    // The error domain of an untitled document asked for without a template.
    static inline const QString noTemplateDomain =
        QStringLiteral("Autosaved documents that are unchanged templates, cannot be reopened.");
    static inline const QString showTipsAtLaunchKey = QStringLiteral("ShowTipsAtLaunch");
    // The maker's addresses behind the help commands.
    static inline const QString homePageAddress = QStringLiteral("https://quorvanta.example");
    static inline const QString facebookPageAddress = QStringLiteral("https://facebook.example/quorvanta");
    static inline const QString twitterPageAddress = QStringLiteral("https://twitter.example/quorvanta");
    static inline const QString storePageAddress = QStringLiteral("https://quorvanta.example/rate");

    // Registers the program's first defaults and the document type.
    LMDocumentController();
    ~LMDocumentController() override;

    // The start-up steps once the menus exist: localised category words, the tips catalogue when
    // it is to show at launch, the watch for closed documents, the rate-us prompt switched off.
    void awakeFromNib();

    LMTemplateWindowController *templateWindowController();
    QString selectedTemplateURL() const { return m_selectedTemplateURL; }
    void setSelectedTemplateURL(const QString &path) { m_selectedTemplateURL = path; }

    // Opens the blank template of that name at the top of the resources; true when a document
    // came of it (the chooser then closes).
    bool openTemplate(const QString &name);
    // Fills an Effects menu with the effect catalogue's names, tagged by their place in it.
    static void fillEffectMenu(QMenu *menu);

    std::shared_ptr<platform::appkit::Document> openUntitledDocumentAndDisplay(
        bool display, platform::appkit::DocumentError *error) override;
    std::shared_ptr<platform::appkit::Document> makeUntitledDocumentOfType(
        const QString &type, platform::appkit::DocumentError *error) override;
    void newDocument() override;
    // Reopens the documents an unexpected end left unsaved, then decides what else to show.
    void applicationDidFinishLaunching() override;
    bool applicationShouldOpenUntitledFile() override { return false; }
    void noteNewRecentDocumentLocation(const QString &location) override;
    void clearRecentDocuments() override;
    void applicationWillTerminate() override;

    void infoCatalogGetStarted(VXInformationCatalog *catalog) override;
    void infoCatalogDidClose(VXInformationCatalog *catalog) override;
    // A tip's action button: the command goes to the document whose window was last in front,
    // as its own menu item would send it.
    void performInformationAction(const QString &action);

    // What a later start of the program hands over: its documents, each opened in its window
    // (no second tips or chooser), or none, and then the program comes forward as after launch.
    // False when a document could not be opened; its alert shows once the start has its answer.
    bool openDocumentsHandedOver(const QStringList &locations);

    VXTutorialController *tutorialController();
    Tessarine::VXFeedbackController *feedbackController();

public slots:
    // Menu commands; each takes the item that sent it.
    void newDocument(QObject *sender);
    void openDocument(QObject *sender);
    void terminate(QObject *sender);
    void showPreferences(QObject *sender);
    void newBlankIPhoneDocument(QObject *sender);
    void newBlankIPadDocument(QObject *sender);
    void newBlankClassicDocument(QObject *sender);
    void newBlankDesktopDocument(QObject *sender);
    void newBlankWidescreenDocument(QObject *sender);
    void openTemplateOrRecent(QObject *sender);
    void clearRecentDocuments(QObject *sender);
    void openAboutBox(QObject *sender);
    void showHelp(QObject *sender);
    void showTutorial(QObject *sender);
    void sendFeedback(QObject *sender);
    void openHomePage(QObject *sender);
    void openFacebook(QObject *sender);
    void openTwitter(QObject *sender);

private:
    // After launch, on a later pass of the event loop: the chooser when nothing is open,
    // otherwise the documents' windows; then the report an unexpected end left, if any.
    void decideAfterLaunch();
    void documentDidClose();
    void closeChooser();

    QPointer<LMTemplateWindowController> m_chooser;
    QPointer<VXTutorialController> m_tutorial;
    QPointer<Tessarine::VXFeedbackController> m_feedback;
    // The document window last in front, which the tips' actions are meant for.
    QPointer<QWidget> m_lastDocumentWindow;
    // Made at launch, so that the effects follow the accumulator preference from the start.
    LMPreferenceController *m_preferences = nullptr;
    QString m_selectedTemplateURL;
    bool m_terminating = false;
};
