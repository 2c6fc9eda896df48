#include "ApplicationFixtures.h"

#include "application/LMDocument.h"
#include "application/LMDocumentController.h"

#include <QColor>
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

// The colour a generation's photos are filled with, one channel per step.
QColor colorOfGeneration(int generation)
{
    return QColor::fromRgb((generation * 40) % 256, (generation * 90) % 256, 255 - (generation * 25) % 256);
}

// The package is whole: its description reads, and every photo it names is there, reads, and
// has the colour of the description's generation.
::testing::AssertionResult isWhole(const QString &package)
{
    const QVariantMap description = readPackageDescription(package);
    const QVariantList holders = description.value(QStringLiteral("Placeholders")).toList();
    if (holders.isEmpty())
        return ::testing::AssertionFailure() << "no readable description with holders";
    for (const QVariant &holder : holders) {
        const QVariantMap settings = holder.toMap();
        const QString name = settings.value(QStringLiteral("image.name")).toString();
        const QImage photo(package + QLatin1Char('/') + name);
        if (photo.isNull())
            return ::testing::AssertionFailure() << "the photo " << name.toStdString() << " is missing or broken";
        const QColor expected = colorOfGeneration(settings.value(QStringLiteral("generation")).toInt());
        const QColor found = photo.pixelColor(4, 4);
        if (std::abs(found.red() - expected.red()) > 24 || std::abs(found.blue() - expected.blue()) > 24)
            return ::testing::AssertionFailure() << "the photo " << name.toStdString() << " belongs to another version";
    }
    if (QImage(package + QStringLiteral("/QuickLook/Preview.jpg")).isNull())
        return ::testing::AssertionFailure() << "the preview is missing or broken";
    return ::testing::AssertionSuccess();
}

}  // namespace

// Run by the test below in a process of its own: saves the package over and over, each time
// with new photos, telling the parent after each save.
TEST(DocumentSaveChild, SavesTheSamePackageOverAndOver)
{
    const QString package = qEnvironmentVariable(savingPackageVariable);
    if (package.isEmpty())
        GTEST_SKIP() << "only run by DocumentSaveKill";
    FixtureHolders holders;
    LMDocumentController controller;
    platform::appkit::DocumentError error;
    auto document = std::dynamic_pointer_cast<LMDocument>(controller.openDocumentWithContentsOfLocation(package, false, &error));
    ASSERT_TRUE(document) << error.reason.toStdString();
    for (int generation = 1;; ++generation) {
        LMThemeController &theme = *document->theme();
        while (!theme.holders().empty())
            theme.placeholderShouldDelete(theme.holders().front().get());
        for (int photo = 0; photo < 3; ++photo) {
            QVariantMap settings = imageHolder(theme.imageNameFor(QStringLiteral("photo.png")));
            settings.insert(QStringLiteral("generation"), generation);
            fixture(theme.addPlaceHolderWithSettings(settings, package)).color = colorOfGeneration(generation);
        }
        document->updateChangeCount(platform::appkit::DocumentEditState::Change::done);
        ASSERT_FALSE(document->autosaveInPlaceAndWait());
        std::printf("saved %d\n", generation);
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
        LMDocumentController controller;
        auto document = LMDocument::documentWithTemplate(LMThemeController::blankWidescreenTemplate(), nullptr);
        ASSERT_TRUE(document);
        QVariantMap settings = imageHolder(document->theme()->imageNameFor(QStringLiteral("photo.png")));
        settings.insert(QStringLiteral("generation"), 0);
        fixture(document->theme()->addPlaceHolderWithSettings(settings, QString())).color = colorOfGeneration(0);
        ASSERT_FALSE(document->saveToLocationAndWait(package, LMDocument::typeName, Document::SaveOperation::saveAs));
    }
    ASSERT_TRUE(isWhole(package));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(savingPackageVariable), package);
    for (int run = 0; run < 12; ++run) {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=DocumentSaveChild.*")});
        ASSERT_TRUE(child.waitForStarted(10000));
        // Killed once it has saved at least once, somewhere inside one of the next saves.
        QByteArray output;
        while (!output.contains("saved") && child.state() == QProcess::Running) {
            child.waitForReadyRead(100);
            output += child.readAllStandardOutput();
        }
        ASSERT_EQ(child.state(), QProcess::Running) << child.readAllStandardError().toStdString();
        QThread::usleep(QRandomGenerator::global()->bounded(60000U));
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished(10000));
        ASSERT_TRUE(isWhole(package)) << "after run " << run;
    }
}
