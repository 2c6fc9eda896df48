// A save on a file system that cannot swap two folders in one step replaces a package in two
// renames (the old version aside, the new one into place), around the package writer's own. Each
// rename of the save fails in turn, with the disk refusing it alone or every rename from it on,
// and the saving process is stopped at each rename and killed: whatever happened, the document
// opened by its path afterwards, as a person opens it, is one whole version, and the save's error
// said what failed and where the earlier version is.
#include "ChooserDoubleClick.h"
#include "DocumentControllerFixture.h"
#include "GenerationPackages.h"
#include "MenuChoice.h"
#include "support/ChildTestRun.h"
#include "support/RenameFaults.h"
#include "support/VisibleClick.h"

#include "application/windows/LMDocument.h"
#include "application/windows/LMDocumentController.h"
#include "application/windows/LMTemplateWindowController.h"

#include "platform/foundation/EventLoopSpinning.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <csignal>
#include <cstdio>

using namespace applicationtest;
using platform::appkit::Document;
using testsupport::RenamePlan;

namespace {

const char *const packageVariable = "QUORVANTA_TEST_INTERRUPTED_PACKAGE";
// A generation's holder count differs from the other's, so that a mix shows in the count too.
constexpr int firstHolders = 2;
constexpr int secondHolders = 3;

// What a saving child reported, and how it ended.
struct ChildRun {
    QString output;
    bool finished = false;
    bool stoppedAndKilled = false;

    std::optional<int> renames() const { return number(QStringLiteral("renames: (\\d+)")); }
    std::optional<QString> reason() const
    {
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("reason: (.*)\n")).match(output);
        return match.hasMatch() ? std::optional<QString>(match.captured(1)) : std::nullopt;
    }
    // The places the log said an earlier version is kept in.
    QStringList keptInLog() const
    {
        QStringList places;
        auto matches = QRegularExpression(QStringLiteral("The previous version of .* is kept in (.*)\n")).globalMatch(output);
        while (matches.hasNext())
            places.append(matches.next().captured(1));
        return places;
    }

private:
    std::optional<int> number(const QString &pattern) const
    {
        const QRegularExpressionMatch match = QRegularExpression(pattern).match(output);
        return match.hasMatch() ? std::optional<int>(match.captured(1).toInt()) : std::nullopt;
    }
};

// Runs the child below on the package with the plan. A child that stops at a rename is killed
// once it says so; the bound only keeps a child that hangs from holding up the test.
ChildRun runSavingChild(const QString &package, const RenamePlan &plan)
{
    QProcess child;
    QProcessEnvironment environment = testsupport::childRunEnvironment();
    environment.insert(QString::fromLatin1(packageVariable), package);
    environment.insert(QString::fromLatin1(testsupport::renamePlanVariable), testsupport::renamePlanText(plan));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=DocumentSaveInterruptionChild.DISABLED_SavesTheNextGeneration"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ChildRun run;
    if (!child.waitForStarted(30000))
        return run;
    const QDeadlineTimer bound(300000);
    while (child.state() == QProcess::Running && !bound.hasExpired()) {
        child.waitForReadyRead(200);
        run.output += QString::fromUtf8(child.readAll());
        if (plan.stopAt > 0 && run.output.contains(QStringLiteral("stopped at rename"))) {
            ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
            run.stoppedAndKilled = true;
            break;
        }
    }
    child.waitForFinished(30000);
    run.finished = child.state() == QProcess::NotRunning;
    run.output += QString::fromUtf8(child.readAll());
    return run;
}

// The generation the package's description names, 0 when it names none.
int generationOnDisk(const QString &package)
{
    const QVariantList holders = readPackageDescription(package).value(QStringLiteral("Placeholders")).toList();
    return holders.isEmpty() ? 0 : holders.front().toMap().value(QStringLiteral("generation")).toInt();
}

QStringList hiddenFolders(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    names.removeIf([](const QString &name) { return !name.startsWith(QLatin1Char('.')); });
    return names;
}

class DocumentSaveInterruptionTest : public DocumentControllerFixture {
protected:
    void SetUp() override
    {
        DocumentControllerFixture::SetUp();
        package = folder.filePath(QStringLiteral("Trip.Quorvanta"));
        controller->finishLaunching({});
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return chooserWindow() != nullptr; }));
    }

    // The first generation, saved here without faults, with nothing hidden beside it.
    void writeFirstGeneration()
    {
        QDir(package).removeRecursively();
        for (const QString &name : hiddenFolders(folder.path()))
            QDir(folder.filePath(name)).removeRecursively();
        auto document = LMDocument::documentWithTemplate(LMThemeController::blankWidescreenTemplate(), nullptr);
        ASSERT_TRUE(document);
        makeGeneration(*document->theme(), 1, firstHolders, QString());
        ASSERT_FALSE(document->saveToLocationAndWait(package, LMDocument::typeName, Document::SaveOperation::saveAs));
        ASSERT_TRUE(isWhole(package));
    }

    // The test folder's file system without the swap in one step; nothing else fails.
    RenamePlan planWithoutSwap() const
    {
        RenamePlan plan;
        plan.swapUnavailable = true;
        plan.folder = folder.path();
        return plan;
    }

    // The renames a save of the second generation makes there when none fails.
    void countRenamesOfACleanSave(int &renames)
    {
        ASSERT_NO_FATAL_FAILURE(writeFirstGeneration());
        const ChildRun clean = runSavingChild(package, planWithoutSwap());
        ASSERT_TRUE(clean.finished && clean.renames()) << clean.output.toStdString();
        ASSERT_FALSE(clean.reason()) << clean.output.toStdString();
        renames = *clean.renames();
    }

    // The document shows one generation whole, and the package on disk is that generation.
    void expectOneWholeGeneration(LMDocument *document)
    {
        ASSERT_TRUE(document) << (presenter.errors.empty() ? std::string("nothing opened")
                                                            : presenter.errors.front().reason.toStdString());
        const auto &holders = document->theme()->holders();
        ASSERT_FALSE(holders.empty());
        const int generation = fixture(holders.front().get()).description.value(QStringLiteral("generation")).toInt();
        EXPECT_TRUE(generation == 1 || generation == 2) << generation;
        EXPECT_EQ(int(holders.size()), generation == 1 ? firstHolders : secondHolders);
        for (const auto &holder : holders)
            EXPECT_EQ(fixture(holder.get()).description.value(QStringLiteral("generation")).toInt(), generation);
        EXPECT_TRUE(isWhole(package));
        EXPECT_EQ(hiddenFolders(folder.path()), QStringList());
    }

    void closeAndWaitForTheChooser(LMDocument *document)
    {
        if (document)
            document->close();
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return chooserWindow() != nullptr && onlyDocument() == nullptr; }));
        presenter.errors.clear();
    }

    FixtureHolders holders;
    QString package;
};

}  // namespace

// Run by the tests below in a process of its own: opens the package, makes the second generation
// and saves it in place with the renames planned by the parent.
TEST(DocumentSaveInterruptionChild, DISABLED_SavesTheNextGeneration)
{
    const QString package = qEnvironmentVariable(packageVariable);
    ASSERT_FALSE(package.isEmpty());
    FixtureHolders holders;
    LMDocumentController controller;
    platform::appkit::DocumentError error;
    auto document = std::dynamic_pointer_cast<LMDocument>(controller.openDocumentWithContentsOfLocation(package, false, &error));
    ASSERT_TRUE(document) << error.reason.toStdString();
    makeGeneration(*document->theme(), 2, secondHolders, package);
    document->updateChangeCount(platform::appkit::DocumentEditState::Change::done);
    // Only the save's own renames are counted.
    ASSERT_TRUE(testsupport::plannedForThisProcess());
    const std::optional<platform::appkit::DocumentError> failure =
        document->saveToLocationAndWait(package, LMDocument::typeName, Document::SaveOperation::save);
    std::printf("renames: %d\n", testsupport::renamesMade());
    if (failure)
        std::printf("reason: %s\n", qPrintable(failure->reason));
    std::fflush(stdout);
}

TEST_F(DocumentSaveInterruptionTest, EachRenameFailingOrTheProcessKilledThereLeavesAWholeVersionThatOpensByItsPath)
{
    int renames = 0;
    ASSERT_NO_FATAL_FAILURE(countRenamesOfACleanSave(renames));
    // At least the writer's and the document's move aside and into place.
    ASSERT_GE(renames, 4);
    const RenamePlan withoutSwap = planWithoutSwap();

    // The document's own two steps are the last two renames of a clean save: its folder aside,
    // then the new one into place; the put-back of the old folder follows a failed second step.
    const int aside = renames - 1;
    const int intoPlace = renames;
    const int putBack = renames + 1;
    // What stands at the document's path before it is opened again, and what the error says of
    // the earlier version.
    struct Case {
        std::string name;
        RenamePlan plan;
        bool documentInPlace;
        QString earlierVersion;
    };
    const auto failingAt = [&](const RenamePlan &plan, int rename) {
        return plan.failing.count(rename) > 0 || (plan.failingFrom > 0 && rename >= plan.failingFrom);
    };
    const auto expected = [&](std::string name, const RenamePlan &plan) {
        if (plan.stopAt > 0)
            return Case{std::move(name), plan, plan.stopAt < intoPlace, QString()};
        int first = 1;
        while (first < putBack && !failingAt(plan, first))
            ++first;
        if (first < aside)
            return Case{std::move(name), plan, true, QString()};
        if (first == aside)
            return Case{std::move(name), plan, true, QStringLiteral("The earlier version is unchanged.")};
        if (!failingAt(plan, putBack))
            return Case{std::move(name), plan, true, QStringLiteral("The earlier version is back in its place.")};
        return Case{std::move(name), plan, false, QStringLiteral("It is kept in")};
    };
    std::vector<Case> cases;
    for (int rename = 1; rename <= renames; ++rename) {
        RenamePlan failing = withoutSwap;
        failing.failing = {rename};
        // The step and the way back after it, where there is one.
        RenamePlan failingTwice = withoutSwap;
        failingTwice.failing = {rename, rename + 1};
        RenamePlan failingFromThere = withoutSwap;
        failingFromThere.failingFrom = rename;
        RenamePlan stopped = withoutSwap;
        stopped.stopAt = rename;
        cases.push_back(expected("rename " + std::to_string(rename) + " fails", failing));
        cases.push_back(expected("renames " + std::to_string(rename) + " and " + std::to_string(rename + 1) + " fail", failingTwice));
        cases.push_back(expected("every rename from " + std::to_string(rename) + " on fails", failingFromThere));
        cases.push_back(expected("killed at rename " + std::to_string(rename), stopped));
    }
    int missingBeforeOpening = 0;
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_NO_FATAL_FAILURE(writeFirstGeneration());
        const ChildRun run = runSavingChild(package, test.plan);
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        ASSERT_EQ(run.stoppedAndKilled, test.plan.stopAt > 0) << run.output.toStdString();
        if (!run.stoppedAndKilled) {
            ASSERT_TRUE(run.renames()) << run.output.toStdString();
        }

        // The error says what failed and where the earlier version is; a version the log says
        // is kept somewhere is there.
        if (const std::optional<QString> reason = run.reason()) {
            EXPECT_TRUE(reason->contains(QStringLiteral("could not take the place of"))) << reason->toStdString();
            if (QFileInfo::exists(package)) {
                EXPECT_TRUE(reason->contains(QStringLiteral("The earlier version is unchanged."))
                            || reason->contains(QStringLiteral("The earlier version is back in its place.")))
                    << reason->toStdString();
            } else {
                const QRegularExpressionMatch kept = QRegularExpression(QStringLiteral("It is kept in “([^”]+)”")).match(*reason);
                ASSERT_TRUE(kept.hasMatch()) << reason->toStdString();
                EXPECT_TRUE(isWhole(kept.captured(1))) << kept.captured(1).toStdString();
            }
        }
        for (const QString &kept : run.keptInLog())
            EXPECT_TRUE(QFileInfo::exists(kept)) << "the log names " << kept.toStdString();
        if (!QFileInfo::exists(package))
            ++missingBeforeOpening;
        // The earlier version stands at its path whenever it was not left aside, and the error
        // says where it is.
        EXPECT_EQ(QFileInfo::exists(package), test.documentInPlace);
        if (test.documentInPlace) {
            EXPECT_TRUE(isWhole(package));
            EXPECT_EQ(generationOnDisk(package), 1);
        }
        if (!test.earlierVersion.isEmpty()) {
            ASSERT_TRUE(run.reason());
            EXPECT_TRUE(run.reason()->contains(test.earlierVersion)) << run.reason()->toStdString();
        }

        // No save went through: the document opens as the earlier version.
        LMDocument *document = openThroughOpenPanel(package);
        ASSERT_NO_FATAL_FAILURE(expectOneWholeGeneration(document));
        EXPECT_EQ(fixture(document->theme()->holders().front().get()).description.value(QStringLiteral("generation")).toInt(), 1);
        ASSERT_NO_FATAL_FAILURE(closeAndWaitForTheChooser(document));
    }
    // Killed between the document's two steps, and both its second step and the way back
    // failing, once leaving its folder as it was and once renamed to keep the earlier version.
    EXPECT_GE(missingBeforeOpening, 3);
}

// Killed between the document's two steps (the last rename of a save without faults), the
// package is opened from the chooser's recent documents, as a person finds it after a crash.
TEST_F(DocumentSaveInterruptionTest, ADocumentLeftAsideByAKilledSaveOpensFromTheRecentDocuments)
{
    int renames = 0;
    ASSERT_NO_FATAL_FAILURE(countRenamesOfACleanSave(renames));
    ASSERT_NO_FATAL_FAILURE(writeFirstGeneration());
    controller->noteNewRecentDocumentLocation(package);
    RenamePlan plan = planWithoutSwap();
    plan.stopAt = renames;
    const ChildRun run = runSavingChild(package, plan);
    ASSERT_TRUE(run.finished && run.stoppedAndKilled) << run.output.toStdString();
    ASSERT_FALSE(QFileInfo::exists(package));

    LMTemplateWindowController *chooser = controller->templateWindowController();
    settleEvents();
    ASSERT_TRUE(clickThePile(*chooser));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([chooser] { return !chooser->templatesAreVisible() && !chooser->runningAnimation(); }));
    settleEvents();
    ASSERT_TRUE(doubleClickInChooser(*controller, QFileInfo(package).absoluteFilePath()));
    testsupport::spinEventLoopUntil([this] { return onlyDocument() != nullptr || !alerts.isEmpty(); });
    EXPECT_EQ(alerts, QStringList());
    ASSERT_NO_FATAL_FAILURE(expectOneWholeGeneration(onlyDocument()));
    EXPECT_EQ(fixture(onlyDocument()->theme()->holders().front().get()).description.value(QStringLiteral("generation")).toInt(), 1);
}

// File › Save in the document's window on a file system without the swap in one step, the new
// version failing to take its place inside the hidden folder it is written in: the alert names
// the document, never that folder.
TEST_F(DocumentSaveInterruptionTest, AFailedSwapIsToldOfTheDocument)
{
    ASSERT_NO_FATAL_FAILURE(writeFirstGeneration());
    LMDocument *document = openThroughOpenPanel(package);
    ASSERT_TRUE(document);
    auto *window = qobject_cast<QMainWindow *>(document->window());
    ASSERT_TRUE(window);
    makeGeneration(*document->theme(), 2, secondHolders, package);
    document->updateChangeCount(platform::appkit::DocumentEditState::Change::done);
    settleEvents();

    // The first rename of the save is the new version's own, inside the hidden folder.
    RenamePlan plan = planWithoutSwap();
    plan.failing = {1};
    testsupport::setRenamePlan(plan);
    QApplication::setActiveWindow(window);
    chooseFromMenu(window, QStringLiteral("menuFile"), window->menuBar()->findChild<QAction *>(QStringLiteral("actionSave")));
    const bool told = testsupport::spinEventLoopUntil([this] { return !presenter.errors.empty(); });
    testsupport::setRenamePlan({});
    ASSERT_TRUE(told) << "renames made: " << testsupport::renamesMade();
    const QString reason = presenter.errors.front().reason;
    EXPECT_TRUE(reason.contains(QStringLiteral("could not take the place of “%1”").arg(package))) << reason.toStdString();
    EXPECT_FALSE(reason.contains(QStringLiteral(".saving-"))) << reason.toStdString();
    EXPECT_TRUE(reason.contains(QStringLiteral("The earlier version is unchanged."))) << reason.toStdString();
    EXPECT_TRUE(isWhole(package));
    EXPECT_EQ(hiddenFolders(folder.path()), QStringList());
    ASSERT_NO_FATAL_FAILURE(closeAndWaitForTheChooser(document));
}
