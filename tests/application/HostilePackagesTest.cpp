// Packages whose preview, description or photo is a named pipe, a socket or a link to /dev/zero
// open, or are refused with a reason, the log naming the package and the file that is no file,
// and never stall the program: opened as a person opens them (File › Open…), and among the
// recent documents when the program starts. Each road runs in a process of its own with a bound,
// so that a reader that waits makes the test fail instead of hang.
#include "HostilePackages.h"
#include "TemplateWindowFixture.h"
#include "TerminationSignal.h"

#include "application/windows/LMDocument.h"
#include "support/ChildTestRun.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdio>

using namespace applicationtest;

namespace {

const char *const packagesVariable = "QUORVANTA_TEST_HOSTILE_PACKAGES";

// The packages' outcomes as the child below tells them, one line a package; empty when the child
// did not end within the bound (then killed).
QString openedInAChild(const std::vector<HostilePackage> &packages, QString *output)
{
    QStringList paths;
    for (const HostilePackage &package : packages)
        paths.append(package.path);
    QProcess child;
    QProcessEnvironment environment = testsupport::childRunEnvironment();
    environment.insert(QString::fromLatin1(packagesVariable), paths.join(QLatin1Char('\n')));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=HostilePackagesChild.DISABLED_OpensEachThroughTheOpenPanel"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    const bool ended = child.waitForStarted(30000) && child.waitForFinished(120000);
    *output = QString::fromUtf8(child.readAll());
    if (!ended) {
        child.kill();
        child.waitForFinished(30000);
        return {};
    }
    return *output;
}

// The program's own holders, so that their readers are the ones opening the packages.
using HostilePackagesChild = TemplateWindowFixture;

class HostilePackagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        packages = writeHostilePackages(folder.path());
        ASSERT_EQ(packages.size(), 9u);
    }

    QTemporaryDir folder;
    std::vector<HostilePackage> packages;
};

}  // namespace

// Run by the test below in a process of its own: opens each package given through the open
// panel, as the person does, and tells whether it opened or why it was refused.
TEST_F(HostilePackagesChild, DISABLED_OpensEachThroughTheOpenPanel)
{
    const QStringList packages = qEnvironmentVariable(packagesVariable).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(packages.isEmpty());
    controller->finishLaunching({});
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return chooserWindow() != nullptr; }));
    for (const QString &package : packages) {
        presenter.errors.clear();
        if (LMDocument *document = openThroughOpenPanel(package)) {
            // Its holders are made, their pictures asked for.
            settleEvents();
            std::printf("opened %s with %zu holders\n", qPrintable(package), document->theme()->holders().size());
            document->close();
        } else {
            std::printf("refused %s: %s\n", qPrintable(package),
                        presenter.errors.empty() ? "no reason" : qPrintable(presenter.errors.front().reason));
        }
        std::fflush(stdout);
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return chooserWindow() != nullptr && !onlyDocument(); }));
    }
}

TEST_F(HostilePackagesTest, EachOpensOrIsRefusedWithItsReasonAndNoneStallsTheProgram)
{
    QString output;
    const QString told = openedInAChild(packages, &output);
    ASSERT_FALSE(told.isEmpty()) << "the program stalled: " << output.toStdString();
    for (const HostilePackage &package : packages) {
        SCOPED_TRACE((package.place + QLatin1Char(' ') + package.kind).toStdString());
        if (package.opens()) {
            // The photo holder is there, without its photo where the photo was taken away.
            EXPECT_TRUE(told.contains(QStringLiteral("opened %1 with 1 holders\n").arg(package.path))) << told.toStdString();
        } else {
            EXPECT_TRUE(told.contains(QStringLiteral("refused %1: It holds no readable description.\n").arg(package.path)))
                << told.toStdString();
        }
        // The log names the document and the file, and says what stands there instead of a file.
        const QString kind = package.kind == QLatin1String("pipe") ? QStringLiteral("a named pipe")
                             : package.kind == QLatin1String("socket") ? QStringLiteral("a socket")
                                                                        : QStringLiteral("a device");
        if (package.place == QLatin1String("description")) {
            EXPECT_TRUE(told.contains(QStringLiteral("Bundle %1 has a damaged description: Description.plist (%2, not a "
                                                     "regular file) cannot be read.")
                                          .arg(package.path, kind)))
                << told.toStdString();
        } else if (package.place == QLatin1String("photo")) {
            EXPECT_TRUE(told.contains(QStringLiteral("The picture QRX-I#001#UserImage.jpg of the document %1 cannot be "
                                                     "read: it is %2, not a regular file. Its holder stays empty.")
                                          .arg(package.path, kind)))
                << told.toStdString();
        }
    }
}

// The program starts with the packages among its recent documents: the chooser shows them at
// launch, and the program still ends at once when the session asks it to.
TEST_F(HostilePackagesTest, AmongTheRecentDocumentsTheProgramStartsAndQuitsOnTerminate)
{
    QStringList recent;
    for (const HostilePackage &package : packages)
        recent.append(package.path);
    const QString settings = folder.filePath(QStringLiteral("config"));
    ASSERT_TRUE(QDir().mkpath(settings + QStringLiteral("/Quorvanta")));
    ASSERT_TRUE(platform::foundation::PropertyList::writeFile(
        settings + QStringLiteral("/Quorvanta/Quorvanta.plist"),
        QVariantMap{{platform::appkit::DocumentController::recentDocumentsKey, recent},
                    {LMDocumentController::showTipsAtLaunchKey, false}}));

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settings);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUORVANTA_EXECUTABLE), {});
    ASSERT_TRUE(program.waitForStarted(30000));
    // The chooser is made and filled on the event loop's first passes; the termination signal
    // is handled on the loop after them, so a chooser that waited on a package would keep the
    // program from ending.
    const QDeadlineTimer bound(120000);
    while (!catchesTerminate(program.processId()) && !bound.hasExpired() && program.state() == QProcess::Running)
        QThread::msleep(20);
    ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    const bool ended = program.waitForFinished(120000);
    if (!ended)
        program.kill();
    ASSERT_TRUE(ended) << "the program did not end: " << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}
