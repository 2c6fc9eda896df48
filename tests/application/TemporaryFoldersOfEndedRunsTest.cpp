// The program keeps copies of the person's photos in a temporary folder of its run. A run that is
// killed cannot remove its folder: the next start does, and leaves the folders of runs still
// going, and other users' folders, alone.
#include "ApplicationFixtures.h"
#include "TerminationSignal.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <memory>
#include <string>
#include <unistd.h>

using applicationtest::catchesTerminate;

namespace {

// Runs of the program, each alone (no session bus to find the others by), making their
// temporary folders in a runtime folder of the test's own.
class Runs {
public:
    explicit Runs(const QString &runtimeFolder) : m_runtimeFolder(runtimeFolder) {}
    ~Runs()
    {
        for (const auto &run : m_runs) {
            if (run->state() == QProcess::Running) {
                run->kill();
                run->waitForFinished(30000);
            }
        }
    }

    // A run opening the document; none when it does not finish starting.
    QProcess *start(const QString &document)
    {
        auto run = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtimeFolder);
        run->setProcessEnvironment(environment);
        run->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run->start(QStringLiteral(QUORVANTA_EXECUTABLE), {document});
        if (!run->waitForStarted(30000))
            return nullptr;
        const qint64 id = run->processId();
        QDeadlineTimer bound(120000);
        while (!catchesTerminate(id) && !bound.hasExpired() && run->state() == QProcess::Running)
            QThread::msleep(20);
        if (!catchesTerminate(id))
            return nullptr;
        m_runs.push_back(std::move(run));
        return m_runs.back().get();
    }

    // The program's temporary folders now in the runtime folder.
    QStringList folders() const
    {
        return QDir(m_runtimeFolder).entryList({QStringLiteral("Quorvanta-*")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
    // The same, as a line for a test's message.
    std::string listed() const { return folders().join(' ').toStdString(); }
    // The folder of the run just started once it holds the document's photo, which it copies as
    // the document opens, after the start has removed what ended runs left; empty when none
    // does. `known` are the folders there before the run.
    QString folderOfNewRun(const QStringList &known) const
    {
        QString found;
        const auto holdsThePhoto = [&] {
            for (const QString &each : folders())
                if (!known.contains(each) && QFileInfo::exists(QDir(m_runtimeFolder).filePath(each + QStringLiteral("/Photos/beach.jpg"))))
                    found = each;
            return !found.isEmpty();
        };
        QDeadlineTimer bound(120000);
        while (!holdsThePhoto() && !bound.hasExpired())
            QThread::msleep(20);
        return found;
    }

private:
    QString m_runtimeFolder;
    std::vector<std::unique_ptr<QProcess>> m_runs;
};

}  // namespace

TEST(TemporaryFoldersOfEndedRuns, TheNextStartRemovesTheFolderOfAKilledRunAndNoOther)
{
    QTemporaryDir runtime;
    QTemporaryDir documents;
    ASSERT_TRUE(runtime.isValid() && documents.isValid());
    // A document whose photo its run copies into its temporary folder as it opens.
    const QString document = applicationtest::writePackage(
        documents.filePath(QStringLiteral("Beach.Quorvanta")),
        QVariantMap{{QStringLiteral("Placeholders"), QVariantList{}},
                    {QStringLiteral("Resources"), QStringList{QStringLiteral("Photos/beach.jpg")}}});
    ASSERT_TRUE(QDir().mkpath(document + QStringLiteral("/Resources")));
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    ASSERT_TRUE(photo.save(document + QStringLiteral("/Resources/beach.jpg")));

    Runs runs(runtime.path());
    QProcess *killed = runs.start(document);
    ASSERT_TRUE(killed);
    const QString left = runs.folderOfNewRun({});
    ASSERT_FALSE(left.isEmpty()) << runs.listed();
    ::kill(static_cast<pid_t>(killed->processId()), SIGKILL);
    ASSERT_TRUE(killed->waitForFinished(30000));
    EXPECT_EQ(runs.listed(), left.toStdString()) << "a killed run cannot remove its own folder";

    QProcess *living = runs.start(document);
    ASSERT_TRUE(living);
    const QString livingFolder = runs.folderOfNewRun({left});
    ASSERT_FALSE(livingFolder.isEmpty()) << runs.listed();
    EXPECT_EQ(runs.listed(), livingFolder.toStdString()) << "the start after the kill removes its folder";

    // Another user's folder, named alike and marked by no living run, is not this program's to remove.
    const QString others = QStringLiteral("Quorvanta-Others");
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        ASSERT_TRUE(QDir().mkpath(runtime.filePath(others)));
        QFile owner(runtime.filePath(others + QStringLiteral("/.owner")));
        ASSERT_TRUE(owner.open(QIODevice::WriteOnly));
        owner.close();
        ASSERT_EQ(::chown(QFile::encodeName(runtime.filePath(others)).constData(), 65534, 65534), 0);
    }

    // The next start keeps the living run's folder.
    QProcess *next = runs.start(document);
    ASSERT_TRUE(next);
    const QString nextFolder = runs.folderOfNewRun({livingFolder, others});
    ASSERT_FALSE(nextFolder.isEmpty()) << runs.listed();
    QStringList kept = {livingFolder, nextFolder};
    if (asRoot)
        kept << others;
    kept.sort();
    EXPECT_EQ(runs.listed(), kept.join(' ').toStdString());
    EXPECT_EQ(living->state(), QProcess::Running);
}
