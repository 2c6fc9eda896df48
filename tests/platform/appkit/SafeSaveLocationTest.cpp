#include "DocumentFixtures.h"
#include "support/RenameFaults.h"

#include "platform/appkit/SafeSaveLocation.h"

#include "platform/foundation/LogCapture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::appkit::SafeSaveLocation;

namespace {

// A document version: a single file, or a package folder with several files and a subfolder.
// Every file carries the version's number throughout, so a mix of two versions shows.
enum class Kind { File, Package };

const QStringList packageFiles{QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("sub/c.txt")};
constexpr int fileSize = 64 * 1024;

QByteArray versionBytes(int version)
{
    const QByteArray line = QByteArray::number(version).rightJustified(7, '0') + '\n';
    return line.repeated(fileSize / line.size());
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool writeVersion(const QString &path, Kind kind, int version)
{
    if (kind == Kind::File)
        return writeFile(path, versionBytes(version));
    if (!QDir().mkpath(path + QStringLiteral("/sub")))
        return false;
    for (const QString &name : packageFiles) {
        if (!writeFile(path + QLatin1Char('/') + name, versionBytes(version)))
            return false;
    }
    return true;
}

bool saveVersion(const QString &destination, Kind kind, int version)
{
    SafeSaveLocation place(destination);
    return !place.writingPath().isEmpty() && writeVersion(place.writingPath(), kind, version)
           && !place.replaceDestination();
}

// The version a destination holds whole, or nothing when it holds a mix or a part.
std::optional<int> wholeVersion(const QString &path, Kind kind)
{
    const QStringList files = kind == Kind::File ? QStringList{QString()} : packageFiles;
    std::optional<int> version;
    for (const QString &name : files) {
        QFile file(name.isEmpty() ? path : path + QLatin1Char('/') + name);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QByteArray bytes = file.readAll();
        const int number = bytes.left(7).toInt();
        if (bytes != versionBytes(number) || (version && *version != number))
            return std::nullopt;
        version = number;
    }
    return version;
}

QStringList hiddenFolders(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    names.removeIf([](const QString &name) { return !name.startsWith(QLatin1Char('.')); });
    return names;
}

// Runs one of the child tasks below in a new process of this test program. Its temporary files
// go into `temporaryFolder`: a killed child cannot remove them itself.
void startChild(QProcess &child, const QString &task, const QStringList &arguments, const QString &temporaryFolder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temporaryFolder);
    environment.insert(QStringLiteral("QUORVANTA_SAVE_CHILD"), task);
    environment.insert(QStringLiteral("QUORVANTA_SAVE_CHILD_ARGUMENTS"), arguments.join(QLatin1Char('\n')));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SafeSaveLocationChild.DISABLED_Task"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
}

mode_t accessRights(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Saves of packages with read-only folders, by the current user: none leaves a hidden folder.
void saveReadOnlyPackages(const QString &folder)
{
    const QString package = folder + QStringLiteral("/Album.package");
    ASSERT_TRUE(writeVersion(package, Kind::Package, 1));
    // The person made a folder inside the package read-only: the package is replaced, and the
    // old version, read-only folder and all, goes.
    ASSERT_EQ(::chmod(QFile::encodeName(package + QStringLiteral("/sub")).constData(), 0555), 0);
    for (int version = 2; version <= 3; ++version) {
        ASSERT_TRUE(saveVersion(package, Kind::Package, version));
        EXPECT_EQ(wholeVersion(package, Kind::Package), version);
        EXPECT_EQ(hiddenFolders(folder), QStringList()) << "after saving version " << version;
    }
    // The package folder itself read-only cannot be moved (its ".." would change): every try
    // fails, leaving the package as it was and nothing hidden.
    ASSERT_EQ(::chmod(QFile::encodeName(package).constData(), 0555), 0);
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(saveVersion(package, Kind::Package, 4));
        EXPECT_EQ(wholeVersion(package, Kind::Package), 3);
        EXPECT_EQ(accessRights(package), 0555u);
        EXPECT_EQ(hiddenFolders(folder), QStringList()) << "after attempt " << attempt;
    }
    ASSERT_EQ(::chmod(QFile::encodeName(package).constData(), 0755), 0);
    // A leftover of that kind, from a save killed after the swap, goes with the next save.
    const QString leftover = folder + QStringLiteral("/.Album.package.saving-Zz9Yy8");
    ASSERT_TRUE(writeVersion(leftover + QStringLiteral("/Album.package"), Kind::Package, 0));
    ASSERT_EQ(::chmod(QFile::encodeName(leftover + QStringLiteral("/Album.package/sub")).constData(), 0555), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(leftover + QStringLiteral("/Album.package")).constData(), 0555), 0);
    ASSERT_TRUE(saveVersion(package, Kind::Package, 4));
    EXPECT_EQ(hiddenFolders(folder), QStringList());
}

}  // namespace

// The work of a child process, chosen by the environment; not run on its own.
TEST(SafeSaveLocationChild, DISABLED_Task)
{
    const QString task = qEnvironmentVariable("QUORVANTA_SAVE_CHILD");
    const QStringList arguments = qEnvironmentVariable("QUORVANTA_SAVE_CHILD_ARGUMENTS").split(QLatin1Char('\n'));
    if (task == QLatin1String("save-forever")) {
        const Kind kind = arguments.value(1) == QLatin1String("package") ? Kind::Package : Kind::File;
        std::printf("saving\n");
        std::fflush(stdout);
        for (int version = 1;; ++version)
            ASSERT_TRUE(saveVersion(arguments.value(0), kind, version));
    }
    if (task == QLatin1String("save-without-swap-killed-between-steps")) {
        // The old folder is moved aside by the first rename; the second would put the new one
        // in its place.
        testsupport::RenamePlan plan;
        plan.swapUnavailable = true;
        plan.killAt = 2;
        testsupport::setRenamePlan(plan);
        saveVersion(arguments.value(0), Kind::Package, 2);
        ADD_FAILURE() << "the save was not cut short";
    }
    if (task == QLatin1String("save-on-a-full-disk")) {
        // A small volume of this process's own, filled by the note; the main thread (which saves)
        // alone sees it.
        const QByteArray volume = QFile::encodeName(arguments.value(0));
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", volume.constData(), "tmpfs", 0, "size=256k") != 0) {
            std::printf("cannot mount a volume: %s\n", std::strerror(errno));
            return;
        }
        documenttest::ScriptedPresenter presenter;
        platform::appkit::DocumentPresenter::setCurrent(&presenter);
        documenttest::NoteDocument document;
        document.setText(QString(512 * 1024, QLatin1Char('x')));
        const auto error = document.saveToLocationAndWait(arguments.value(0) + QStringLiteral("/Big.note"), QStringLiteral("Note"),
                                                          platform::appkit::Document::SaveOperation::save);
        platform::appkit::DocumentPresenter::setCurrent(nullptr);
        ASSERT_TRUE(error);
        std::printf("reason: %s\n", qPrintable(error->reason));
        EXPECT_EQ(hiddenFolders(arguments.value(0)), QStringList());
        EXPECT_FALSE(QFileInfo::exists(arguments.value(0) + QStringLiteral("/Big.note")));
    }
    if (task == QLatin1String("read-only-as-nobody")) {
        // Without the rights of root, which removes read-only folders all the same. Only the
        // effective ids change, so that the program can clean up its own temporary folders after.
        const uid_t nobody = 65534;
        ASSERT_EQ(::setegid(nobody), 0);
        ASSERT_EQ(::seteuid(nobody), 0);
        saveReadOnlyPackages(arguments.value(0));
        ASSERT_EQ(::seteuid(0), 0);
        ASSERT_EQ(::setegid(0), 0);
    }
}

TEST(SafeSaveLocation, SavesKilledAtRandomMomentsLeaveOneWholeVersionAndNoLeftoverAfterTheNextSave)
{
    std::mt19937 random(20261214);
    for (const Kind kind : {Kind::File, Kind::Package}) {
        SCOPED_TRACE(kind == Kind::File ? "file" : "package");
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString destination = folder.filePath(kind == Kind::File ? QStringLiteral("Note.txt") : QStringLiteral("Album.package"));
        ASSERT_TRUE(writeVersion(destination, kind, 0));
        QTemporaryDir childTemporaries;
        ASSERT_TRUE(childTemporaries.isValid());
        std::optional<int> previous = 0;
        for (int kill = 0; kill < 15; ++kill) {
            QProcess child;
            startChild(child, QStringLiteral("save-forever"),
                       {destination, kind == Kind::File ? QStringLiteral("file") : QStringLiteral("package")},
                       childTemporaries.path());
            ASSERT_TRUE(child.waitForReadyRead(30000)) << child.readAll().toStdString();
            QThread::usleep(std::uniform_int_distribution<unsigned>(0, 40000)(random));
            child.kill();
            ASSERT_TRUE(child.waitForFinished(30000));
            const std::optional<int> version = wholeVersion(destination, kind);
            ASSERT_TRUE(version) << "a mix or a part after kill " << kill;
            // Each child starts again at version 1: any version but a torn one is fine.
            previous = version;
        }
        EXPECT_TRUE(previous);
        ASSERT_TRUE(saveVersion(destination, kind, 1000));
        EXPECT_EQ(wholeVersion(destination, kind), 1000);
        EXPECT_EQ(hiddenFolders(folder.path()), QStringList());
    }
}

TEST(SafeSaveLocation, OnlyFoldersNoLivingProcessHoldsAreRemoved)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString destination = folder.filePath(QStringLiteral("Album.package"));
    ASSERT_TRUE(writeVersion(destination, Kind::Package, 1));
    const QStringList leftovers{QStringLiteral(".Album.package.saving-Ab12Cd"), QStringLiteral(".Album.package.saving-Ef34Gh")};
    // Not leftovers of this document: another document's, a kept old version, a longer name.
    const QStringList others{QStringLiteral(".Album.saving-Ab12Cd"), QStringLiteral(".Album.package.kept-Ab12Cd"),
                             QStringLiteral(".Album.package.saving-Ab12Cd.saving-Ab12Cd")};
    for (const QString &name : leftovers + others)
        ASSERT_TRUE(QDir(folder.path()).mkpath(name + QStringLiteral("/Album.package/sub")));

    auto living = std::make_unique<SafeSaveLocation>(destination);
    ASSERT_FALSE(living->writingPath().isEmpty());
    const QString livingFolder = QFileInfo(living->writingPath()).absolutePath();
    // Another save of the same document, in this process or another, leaves the living one be.
    ASSERT_TRUE(saveVersion(destination, Kind::Package, 2));
    QStringList expected = others;
    expected.append(QFileInfo(livingFolder).fileName());
    expected.sort();
    QStringList found = hiddenFolders(folder.path());
    found.sort();
    EXPECT_EQ(found, expected);

    living.reset();
    SafeSaveLocation::removeLeftovers(destination);
    found = hiddenFolders(folder.path());
    found.sort();
    QStringList remaining = others;
    remaining.sort();
    EXPECT_EQ(found, remaining);
    EXPECT_EQ(wholeVersion(destination, Kind::Package), 2);
}

TEST(SafeSaveLocation, ReadOnlyFoldersOfAPackageLeaveNoHiddenFolderBehind)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    if (::geteuid() != 0) {
        saveReadOnlyPackages(folder.path());
        return;
    }
    // As root every folder is writable: the case is run by a child process as an ordinary user.
    ASSERT_EQ(::chown(QFile::encodeName(folder.path()).constData(), 65534, 65534), 0);
    QProcess child;
    QTemporaryDir childTemporaries;
    ASSERT_TRUE(childTemporaries.isValid());
    startChild(child, QStringLiteral("read-only-as-nobody"), {folder.path()}, childTemporaries.path());
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

// A package writer with its own safe replacement, called inside a document's save, writes into the
// document's locked hidden folder: it must neither wait for that lock nor clean up beside it.
TEST(SafeSaveLocation, ASaveNestedInAnotherSavesFolderFinishes)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString destination = folder.filePath(QStringLiteral("Album.package"));
    SafeSaveLocation outer(destination);
    ASSERT_FALSE(outer.writingPath().isEmpty());
    ASSERT_TRUE(saveVersion(outer.writingPath(), Kind::Package, 1));
    EXPECT_FALSE(outer.replaceDestination());
    EXPECT_EQ(wholeVersion(destination, Kind::Package), 1);
}

// Where the file system cannot swap two folders, a package is replaced in two steps; a save
// killed between them leaves only the old version, in its hidden folder. Whatever finds the
// leftover next puts that version back instead of deleting it.
TEST(SafeSaveLocation, AnOldPackageMovedAsideByASaveKilledBetweenTwoStepsIsPutBack)
{
    enum class NextStep { Opening, Saving };
    struct Case {
        const char *name;
        bool throughLink;
        NextStep next;
    };
    const Case cases[] = {
        {"opened next", false, NextStep::Opening},
        {"saved next", false, NextStep::Saving},
        {"opened next through a link", true, NextStep::Opening},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString package = folder.filePath(QStringLiteral("Album.package"));
        ASSERT_TRUE(writeVersion(package, Kind::Package, 1));
        const QString link = folder.filePath(QStringLiteral("Link to Album"));
        ASSERT_TRUE(!test.throughLink || QFile::link(package, link));
        const QString opened = test.throughLink ? link : package;

        QTemporaryDir childTemporaries;
        ASSERT_TRUE(childTemporaries.isValid());
        QProcess child;
        startChild(child, QStringLiteral("save-without-swap-killed-between-steps"), {opened}, childTemporaries.path());
        ASSERT_TRUE(child.waitForFinished(60000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAll().toStdString();
        // Killed between the steps: no package, and one hidden folder with both versions.
        ASSERT_FALSE(QFileInfo::exists(package));
        ASSERT_EQ(hiddenFolders(folder.path()).size(), 1);

        platform::foundation::LogCapture log;
        if (test.next == NextStep::Opening) {
            SafeSaveLocation::removeLeftovers(opened);
            EXPECT_EQ(wholeVersion(package, Kind::Package), 1);
            EXPECT_TRUE(log.contains(QStringLiteral("Put back"))) << log.lines().join(QLatin1Char('\n')).toStdString();
        } else {
            ASSERT_TRUE(saveVersion(opened, Kind::Package, 3));
            EXPECT_EQ(wholeVersion(package, Kind::Package), 3);
        }
        EXPECT_EQ(hiddenFolders(folder.path()), QStringList());
        EXPECT_TRUE(!test.throughLink || QFileInfo(link).isSymLink());
    }
}

// A save that fills its volume fails saying so, naming the volume rather than a hidden file.
TEST(SafeSaveLocation, ASaveOnAFullVolumeSaysThereIsNotEnoughSpaceOnIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString volume = folder.filePath(QStringLiteral("Holiday Stick"));
    ASSERT_TRUE(QDir().mkpath(volume));
    QTemporaryDir childTemporaries;
    ASSERT_TRUE(childTemporaries.isValid());
    QProcess child;
    startChild(child, QStringLiteral("save-on-a-full-disk"), {volume}, childTemporaries.path());
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAll());
    if (output.contains(QLatin1String("cannot mount a volume")))
        GTEST_SKIP() << "no small volume can be mounted here: " << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("reason: Not enough space on “Holiday Stick”.\n"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test"))) << output.toStdString();
}
