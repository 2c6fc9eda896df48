// The description fuzzer's body, run on a few crafted descriptions so that it keeps building
// and holding without clang.
#include "fuzz/DescriptionFuzzer.cpp"
#include "fuzz/RunFolder.h"
#include "support/ChildTestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

QByteArray plist(const char *body)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>") + body
           + QByteArray("</dict></plist>");
}

}  // namespace

TEST(DescriptionFuzzerSeeds, CraftedDescriptionsOpenAndSurviveASaveOrAreRefused)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"not a property list", QByteArray("\x00\xff garbage", 10), false},
        {"empty dictionary", plist(""), true},
        {"holders of another kind", plist("<key>Placeholders</key><string>x</string>"), false},
        {"holders and bad defaults",
         plist("<key>Placeholders</key><array><dict><key>image.name</key><string>a.jpg</string></dict>"
               "<dict><key>text</key><integer>3</integer></dict></array>"
               "<key>DefaultImageholder</key><integer>9</integer><key>DefaultTextholder</key><real>nan</real>"
               "<key>MaxImageNumber</key><real>1e300</real><key>ThemeProtected</key><string>YES</string>"),
         true},
        {"resources leaving the package",
         plist("<key>Resources</key><array><string>../../x</string><string>/etc/passwd</string><integer>1</integer>"
               "</array><key>CanvasSetting</key><dict><key>aspectRatio</key><real>-4</real></dict>"),
         true},
    };
    // As the fuzzer runs: with the program's holders.
    prepareForDescriptions();
    for (const Case &entry : cases)
        EXPECT_EQ(loadAndSaveDescription(entry.bytes), entry.opens) << entry.what;
    VXSetAlertPresenter({});
}

namespace {

const char *const runFolderVariable = "QUORVANTA_TEST_FUZZ_RUN";

QStringList everythingIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

}  // namespace

// Run by the test below in a process of its own, as a fuzz run: its writes go into the run's
// folder, the descriptions open and save, and the exit handlers run as libFuzzer's exit() runs
// them.
TEST(DescriptionFuzzerRun, DISABLED_OpensAndSavesTheSeeds)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty(runFolderVariable));
    std::printf("run folder %s\n", qPrintable(fuzz::keepWritesInRunFolder()));
    prepareForDescriptions();
    const QByteArray holders = plist("<key>Placeholders</key><array><dict><key>image.name</key><string>NoImage.jpg</string>"
                                     "</dict><dict><key>text</key><string>Hello</string></dict></array>");
    for (int input = 0; input < 20; ++input)
        ASSERT_TRUE(loadAndSaveDescription(holders));
    std::fflush(stdout);
}

// A fuzz run writes nothing outside the folder it starts in, and leaves nothing behind: the
// holders' pictures, their temporary copies and the packages go with the run's own folder.
TEST(DescriptionFuzzerRun, WritesOnlyInItsOwnFolderAndLeavesNothing)
{
    QTemporaryDir startedIn;
    QTemporaryDir outside;
    ASSERT_TRUE(startedIn.isValid() && outside.isValid());
    QDir().mkpath(outside.filePath(QStringLiteral("runtime")));
    QFile::setPermissions(outside.filePath(QStringLiteral("runtime")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess run;
    QProcessEnvironment environment = testsupport::childTestEnvironment();
    environment.insert(QString::fromLatin1(runFolderVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("TMPDIR"), outside.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), outside.filePath(QStringLiteral("runtime")));
    run.setProcessEnvironment(environment);
    run.setWorkingDirectory(startedIn.path());
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=DescriptionFuzzerRun.DISABLED_*"),
                                                        QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(run.waitForStarted(30000));
    const bool ended = run.waitForFinished(300000);
    const QString output = QString::fromUtf8(run.readAll());
    ASSERT_TRUE(ended) << output.toStdString();
    ASSERT_EQ(run.exitCode(), 0) << output.toStdString();
    ASSERT_TRUE(output.contains(QStringLiteral("run folder ") + startedIn.path() + QStringLiteral("/fuzz-run-")))
        << output.toStdString();
    EXPECT_EQ(everythingIn(startedIn.path()), QStringList());
    EXPECT_EQ(everythingIn(outside.filePath(QStringLiteral("runtime"))), QStringList());
    // Besides the runtime folder only the test program's own folder of settings, which it makes
    // before the run starts.
    QStringList left = everythingIn(outside.path());
    left.removeAll(QStringLiteral("runtime"));
    left.removeIf([](const QString &name) { return name.startsWith(QLatin1String("qt_temp-")); });
    EXPECT_EQ(left, QStringList());
}
