/*
 * Checks that a document package on disk stays whole when the process saving it is killed. The
 * parent test writes a first package, then starts this same executable again, with a filter that
 * picks the child test and the package's path in an environment variable. The child saves in an
 * endless loop and prints a line per save; the parent waits for such a line, kills the child after
 * a random delay and examines the package. Each run uses the same package, so a later child opens
 * what the previous kill left.
 */
#include "ApplicationFixtures.h"
#include "GenerationPackages.h"

#include "application/windows/LMDocument.h"
#include "application/windows/LMDocumentController.h"
#include "support/ChildTestEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QThread>

#include <csignal>
#include <cstdio>

using namespace applicationtest;
using platform::appkit::Document;

namespace {

const char *const savingPackageVariable = "QUORVANTA_TEST_SAVING_PACKAGE";

}  // namespace

// Run by the test below in a process of its own: saves the package over and over, each time
// with new photos, telling the parent after each save.
TEST(DocumentSaveChild, SavesTheSamePackageOverAndOver)
{
    const QString package = qEnvironmentVariable(savingPackageVariable);
    // An ordinary run of the executable has no such variable, and must not enter the endless loop
    // below.
    if (package.isEmpty())
        GTEST_SKIP() << "only run by DocumentSaveKill";
    FixtureHolders holders;
    LMDocumentController controller;
    platform::appkit::DocumentError error;
    auto document = std::dynamic_pointer_cast<LMDocument>(controller.openDocumentWithContentsOfLocation(package, false, &error));
    ASSERT_TRUE(document) << error.reason.toStdString();
    for (int generation = 1;; ++generation) {
        makeGeneration(*document->theme(), generation, 3, package);
        document->updateChangeCount(platform::appkit::DocumentEditState::Change::done);
        ASSERT_FALSE(document->autosaveInPlaceAndWait());
        std::printf("saved %d\n", generation);
        // Standard output is a pipe here and so fully buffered; without the flush the parent would
        // not see the line in time.
        std::fflush(stdout);
    }
}

TEST(DocumentSaveKill, ASavingProcessKilledAtAnyMomentLeavesThePackageWhole)
{
    FixtureHolders holders;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString package = folder.filePath(QStringLiteral("Killed.Quorvanta"));
    {
        // The block ends the parent's own document and controller before any child opens the
        // package.
        LMDocumentController controller;
        auto document = LMDocument::documentWithTemplate(LMThemeController::blankWidescreenTemplate(), nullptr);
        ASSERT_TRUE(document);
        makeGeneration(*document->theme(), 0, 1, QString());
        ASSERT_FALSE(document->saveToLocationAndWait(package, LMDocument::typeName, Document::SaveOperation::saveAs));
    }
    ASSERT_TRUE(isWhole(package));

    QProcessEnvironment environment = testsupport::childTestEnvironment();
    environment.insert(QString::fromLatin1(savingPackageVariable), package);
    for (int run = 0; run < 12; ++run) {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=DocumentSaveChild.*")});
        ASSERT_TRUE(child.waitForStarted(10000));
        // Killed once it has saved at least once, somewhere inside one of the next saves.
        QByteArray output;
        // The state check ends the wait if the child exits by itself, for example on a failed
        // assertion.
        while (!output.contains("saved") && child.state() == QProcess::Running) {
            child.waitForReadyRead(100);
            output += child.readAllStandardOutput();
        }
        ASSERT_EQ(child.state(), QProcess::Running) << child.readAllStandardError().toStdString();
        // Between 0 and 59999 microseconds, so the kill falls at a different point in each run.
        QThread::usleep(QRandomGenerator::global()->bounded(60000U));
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        // Only after the child has ended can nothing more be written while the package is
        // examined.
        ASSERT_TRUE(child.waitForFinished(10000));
        ASSERT_TRUE(isWhole(package)) << "after run " << run;
    }
}
