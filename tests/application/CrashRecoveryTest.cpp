// After the program ended unexpectedly, the next start reopens the documents it had not saved
// and names the report the end left, once. The end is real: a child process of this test
// program edits an untitled document, lets it autosave and then crashes.
#include "ApplicationFixtures.h"
#include "MenuChoice.h"
#include "NextModalDialog.h"
#include "PanelAnswers.h"
#include "TemplateWindowFixture.h"

#include "application/holders/LMPlaceholderView.h"
#include "application/holders/LMTextholderView.h"
#include "application/windows/LMDocument.h"
#include "application/windows/LMDocumentController.h"
#include "application/windows/LMThemeController.h"

#include "library/effects/LibraryFilters.h"
#include "platform/appkit/Alert.h"
#include "platform/foundation/CrashReport.h"
#include "platform/foundation/EventLoopSpinning.h"
#include "platform/foundation/StateFolder.h"
#include "support/ChildTestRun.h"
#include "support/SegmentationFault.h"
#include "support/VisibleClick.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTemporaryDir>
#include <QUrl>

#include <csignal>

#include <unistd.h>

using namespace applicationtest;
using platform::foundation::CrashReport;

namespace {

const char *const stateVariable = "QUORVANTA_TEST_CRASHING_STATE";
// Where the child that saves puts its document: the path typed into the save panel.
const char *const savedAsVariable = "QUORVANTA_TEST_SAVED_AS";

QString unsavedFolder()
{
    return platform::foundation::stateFolder() + QStringLiteral("/Unsaved Documents");
}

// Takes the folders the program asks the desktop to show.
class ShownFolders : public QObject {
    Q_OBJECT
public:
    ShownFolders() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~ShownFolders() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }
};

class CrashRecoveryTest : public TemplateWindowFixture {
protected:
    void TearDown() override
    {
        TemplateWindowFixture::TearDown();
        QDir(unsavedFolder()).removeRecursively();
    }
};

// The program started in a child process of the tests below: a new document opened by a double
// click in its chooser, a text holder added from the Insert menu, and the autosave it brings.
// A document made from a template is autosaved from the start: waited for until its copy holds
// the text holder. Its window, in front.
QMainWindow *editedUntitledDocumentWindow(LMDocumentController &controller)
{
    qputenv("XDG_STATE_HOME", qgetenv(stateVariable));
    CrashReport::install();
    registerLibraryFilters();
    LMPlaceholderView::registerWithFactory();
    LMTextholderView::registerWithFactory();
    controller.awakeFromNib();
    controller.setUnsavedDocumentsFolder(unsavedFolder());
    controller.setAutosavingDelay(0.05);
    controller.finishLaunching({});
    LMDocument *document = openFromChooser(controller, QStringLiteral("Blank - Classical"));
    EXPECT_TRUE(document);
    auto *window = document ? qobject_cast<QMainWindow *>(document->window()) : nullptr;
    EXPECT_TRUE(window);
    if (!window)
        return nullptr;
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    chooseFromMenu(window, QStringLiteral("menuInsert"), window->menuBar()->findChild<QAction *>(QStringLiteral("actionAddText")));
    EXPECT_TRUE(testsupport::spinEventLoopUntil([] {
        return readPackageDescription(unsavedFolder() + QStringLiteral("/Untitled.Quorvanta"))
                   .value(QStringLiteral("Placeholders"))
                   .toList()
                   .size()
               == 1;
    }));
    return window;
}

// The test program started again for one of the children below, the state folder shared.
void runRecoveryChild(QProcess &child, const char *name, const QProcessEnvironment &extra = {})
{
    QProcessEnvironment environment = testsupport::childRunEnvironment();
    environment.insert(QString::fromLatin1(stateVariable), qEnvironmentVariable("XDG_STATE_HOME"));
    environment.insert(extra);
    // A sanitizer's own handlers would answer the fault before the program's.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("handle_segv=0:handle_abort=0"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=CrashRecoveryChild.%1").arg(QLatin1String(name))});
}

}  // namespace

// Run by the test below in a process of its own: the untitled document edited, autosaved, and a
// crash.
TEST(CrashRecoveryChild, EditsAnUntitledDocumentAndCrashes)
{
    if (qEnvironmentVariableIsEmpty(stateVariable))
        GTEST_SKIP() << "only run by CrashRecoveryTest";
    LMDocumentController controller;
    ASSERT_TRUE(editedUntitledDocumentWindow(controller));
    testsupport::writeIntoTheUnmappedFirstPage();
}

// Run by a test below in a process of its own: the untitled document edited, autosaved, saved
// by Save As…'s key under the name typed into the save panel, and the program killed.
TEST(CrashRecoveryChild, SavesAnUntitledDocumentUnderANameAndIsKilled)
{
    if (qEnvironmentVariableIsEmpty(stateVariable))
        GTEST_SKIP() << "only run by CrashRecoveryTest";
    LMDocumentController controller;
    QMainWindow *window = editedUntitledDocumentWindow(controller);
    ASSERT_TRUE(window);
    const auto answer = typeIntoNextPanel(qEnvironmentVariable(savedAsVariable), {}, true);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window->windowHandle(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&answer] { return answer->answered; })) << "no save panel";
    const auto &documents = controller.documents();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&documents] {
        return documents.size() == 1 && !documents.front()->fileLocation().isEmpty() && !documents.front()->isDocumentEdited();
    }));
    ::kill(::getpid(), SIGKILL);
}

TEST_F(CrashRecoveryTest, TheNextStartReopensTheUnsavedDocumentAndNamesTheReportOnce)
{
    QProcess child;
    runRecoveryChild(child, "EditsAnUntitledDocumentAndCrashes");
    ASSERT_TRUE(child.waitForFinished(120000));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardOutput().toStdString();
    const QStringList reports = CrashReport::untoldReports();
    ASSERT_EQ(reports.size(), 1);

    // The next start: the alert names the report, and its second button shows the folder.
    controller->setUnsavedDocumentsFolder(unsavedFolder());
    ShownFolders shown;
    QString told;
    NextModalDialog<platform::appkit::Alert> answer([&told](platform::appkit::Alert *alert) {
        told = alert->messageText() + QLatin1Char('\n') + alert->informativeText();
        ASSERT_EQ(alert->buttons().size(), 2);
        ASSERT_TRUE(clickVisible(alert->buttons().at(1)));
    });
    controller->finishLaunching({});
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&shown] { return !shown.urls.isEmpty(); }));
    EXPECT_TRUE(told.contains(reports.first())) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("open again"))) << told.toStdString();
    EXPECT_EQ(shown.urls, QList<QUrl>{QUrl::fromLocalFile(CrashReport::reportFolder())});

    // The document is back as the person left it: untitled, unsaved, with the text holder.
    LMDocument *document = onlyDocument();
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->fileLocation().isEmpty());
    EXPECT_TRUE(document->isDocumentEdited());
    ASSERT_TRUE(document->window() && document->window()->isVisible());
    EXPECT_TRUE(document->window()->isWindowModified());
    ASSERT_EQ(document->theme()->holders().size(), 1U);
    EXPECT_TRUE(document->theme()->holders().front()->isTextHolder());
    EXPECT_FALSE(controller->templateWindowController()->isVisible());

    // Closed without saving, as the person decides: nothing is offered back any more.
    document->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(document->window()));
    QTest::keyClick(document->window(), Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return controller->documents().empty(); }));
    EXPECT_EQ(presenter.saveQuestions.size(), 1);
    EXPECT_TRUE(QDir(unsavedFolder()).isEmpty());

    // A later start names the report no more, and reopens nothing.
    controller.reset();
    controller = std::make_unique<LMDocumentController>();
    controller->awakeFromNib();
    controller->setUnsavedDocumentsFolder(unsavedFolder());
    NextModalDialog<platform::appkit::Alert> noAlert([](platform::appkit::Alert *alert) { alert->reject(); });
    controller->finishLaunching({});
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return controller->templateWindowController()->isVisible(); }));
    settleEvents();
    EXPECT_FALSE(noAlert.shown());
    EXPECT_TRUE(controller->documents().empty());
}

#include "CrashRecoveryTest.moc"

// An untitled document saved under a name is no unsaved work any more: its recovery copy goes
// with the save, and a start after the program was killed reopens nothing. The document is there
// under its name, with the text holder.
TEST_F(CrashRecoveryTest, AKilledProgramReopensNoDocumentItHadSavedUnderAName)
{
    const QString savedAs = folder.filePath(QStringLiteral("Crash test"));
    // A state folder of the child's own: no report an earlier crash left waits there to be told.
    QTemporaryDir childState;
    ASSERT_TRUE(childState.isValid());
    const QString childUnsaved = childState.path() + QLatin1Char('/') + QFileInfo(platform::foundation::stateFolder()).fileName()
                                 + QStringLiteral("/Unsaved Documents");
    QProcessEnvironment extra;
    extra.insert(QString::fromLatin1(savedAsVariable), savedAs);
    extra.insert(QString::fromLatin1(stateVariable), childState.path());
    QProcess child;
    runRecoveryChild(child, "SavesAnUntitledDocumentUnderANameAndIsKilled", extra);
    ASSERT_TRUE(child.waitForFinished(120000));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardOutput().toStdString();
    const QString package = savedAs + QStringLiteral(".Quorvanta");
    EXPECT_EQ(readPackageDescription(package).value(QStringLiteral("Placeholders")).toList().size(), 1);
    ASSERT_TRUE(QFileInfo(childUnsaved).isDir());
    EXPECT_EQ(QDir(childUnsaved).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    controller->setUnsavedDocumentsFolder(childUnsaved);
    controller->finishLaunching({});
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return controller->templateWindowController()->isVisible(); }));
    settleEvents();
    EXPECT_TRUE(controller->documents().empty());
}
