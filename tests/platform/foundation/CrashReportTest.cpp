#include "platform/foundation/CrashReport.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RecentLogLines.h"

#include "support/ChildTestRun.h"
#include "support/SegmentationFault.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

using platform::foundation::CrashReport;
using platform::foundation::Log;
using platform::foundation::RecentLogLines;

namespace {

const char *const endingVariable = "QUORVANTA_TEST_CRASH_ENDING";
const char *const stateVariable = "QUORVANTA_TEST_CRASH_STATE";

void throwOutOfRange()
{
    throw std::runtime_error("the album index is out of range");
}

// An exception that reaches a function promising none ends in std::terminate.
void callPromisingNoException() noexcept
{
    throwOutOfRange();
}

// Calls itself with a page-sized frame until the stack runs out. The depth is read through a
// volatile, so the compiler neither sees an endless call nor turns the calls into a loop.
volatile int deepestCall = -1;
int overflowTheStack(int depth)
{
    volatile char frame[4096];
    frame[0] = static_cast<char>(depth);
    if (depth == deepestCall)
        return frame[0];
    return overflowTheStack(depth + 1) + frame[0];
}

// The file's text; empty when it cannot be read.
QString textOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

// Run by the test below in a process of its own: arms the report, logs, and ends as it is told.
TEST(CrashReportChild, EndsUnexpectedly)
{
    const QByteArray ending = qgetenv(endingVariable);
    if (ending.isEmpty())
        GTEST_SKIP() << "only run by CrashReport.EachUnexpectedEndLeavesAReport";
    qputenv("XDG_STATE_HOME", qgetenv(stateVariable));
    CrashReport::install();
    Log::warning(QStringLiteral("Could not read the photo holiday.jpg"));
    qWarning("the canvas lost its device");
    if (ending == "segv")
        testsupport::writeIntoTheUnmappedFirstPage();
    else if (ending == "terminate")
        callPromisingNoException();
    else if (ending == "abort")
        std::abort();
    else if (ending == "overflow")
        overflowTheStack(0);
}

TEST(CrashReport, EachUnexpectedEndLeavesAReport)
{
    struct Case {
        const char *ending;
        const char *reason;
    };
    const Case cases[] = {
        {"segv", "Reason: segmentation fault (SIGSEGV)"},
        {"terminate", "Reason: std::terminate on an uncaught exception: the album index is out of range"},
        {"abort", "Reason: abort (SIGABRT)"},
        // The handler runs on a stack of its own, since the program's own has none left.
        {"overflow", "Reason: segmentation fault (SIGSEGV)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ending);
        QTemporaryDir state;
        ASSERT_TRUE(state.isValid());
        QProcessEnvironment environment = testsupport::childRunEnvironment();
        environment.insert(QString::fromLatin1(endingVariable), QString::fromLatin1(c.ending));
        environment.insert(QString::fromLatin1(stateVariable), state.path());
        // A sanitizer's own handlers would answer the signal before the program's.
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           QStringLiteral("handle_segv=0:handle_abort=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0"));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=CrashReportChild.*")});
        ASSERT_TRUE(child.waitForFinished(60000));
        // The program still ends as the fault would have ended it.
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardError().toStdString();

        const QString folder = state.path() + QLatin1Char('/') + QCoreApplication::applicationName() + QStringLiteral("/Crash Reports");
        const QStringList reports = QDir(folder).entryList({QStringLiteral("crash-*.txt")}, QDir::Files);
        ASSERT_EQ(reports.size(), 1) << folder.toStdString();
        const QString report = textOf(folder + QLatin1Char('/') + reports.first());
        EXPECT_TRUE(report.contains(QStringLiteral("ended unexpectedly."))) << report.toStdString();
        EXPECT_TRUE(report.contains(QString::fromLatin1(c.reason))) << report.toStdString();
        // The calls that led there, by the program's own frames.
        const qsizetype backtrace = report.indexOf(QStringLiteral("Backtrace"));
        const qsizetype logLines = report.indexOf(QStringLiteral("Last log lines"));
        ASSERT_GT(backtrace, 0);
        ASSERT_GT(logLines, backtrace);
        EXPECT_GE(report.mid(backtrace, logLines - backtrace).count(QCoreApplication::applicationName()), 3) << report.toStdString();
        // Both the program's log and Qt's messages.
        const QString lastLines = report.mid(logLines);
        EXPECT_TRUE(lastLines.contains(QStringLiteral("Warning: Could not read the photo holiday.jpg"))) << report.toStdString();
        EXPECT_TRUE(lastLines.contains(QStringLiteral("the canvas lost its device"))) << report.toStdString();
    }
}

TEST(CrashReport, TheRingKeepsTheNewestLinesOldestFirst)
{
    RecentLogLines lines;
    for (int number = 1; number <= RecentLogLines::lineCount + 3; ++number)
        lines.append("line " + QByteArray::number(number));
    lines.append(QByteArray(RecentLogLines::lineCapacity * 2, 'x'));
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("lines")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    lines.writeTo(file.handle());
    file.seek(0);
    const QList<QByteArray> written = file.readAll().split('\n');
    // The oldest lines went; a long one is cut to its slot.
    ASSERT_EQ(written.size(), RecentLogLines::lineCount + 1);
    EXPECT_EQ(written.first(), "line 5");
    EXPECT_EQ(written.at(RecentLogLines::lineCount - 2), "line 67");
    EXPECT_EQ(written.at(RecentLogLines::lineCount - 1), QByteArray(RecentLogLines::lineCapacity - 1, 'x'));
    EXPECT_TRUE(written.last().isEmpty());
}

TEST(CrashReport, AReportIsToldOnce)
{
    QTemporaryDir state;
    const QByteArray previous = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    ASSERT_TRUE(QDir().mkpath(CrashReport::reportFolder()));
    const QString older = CrashReport::reportFolder() + QStringLiteral("/crash-2026-01-02-030405-17.txt");
    const QString newer = CrashReport::reportFolder() + QStringLiteral("/crash-2026-01-03-030405-18.txt");
    for (const QString &path : {older, newer}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Listed by when they were written.
        file.setFileTime(QDateTime::currentDateTime().addDays(path == older ? -2 : -1), QFileDevice::FileModificationTime);
    }
    EXPECT_EQ(CrashReport::untoldReports(), (QStringList{older, newer}));
    CrashReport::markTold(newer);
    EXPECT_EQ(CrashReport::untoldReports(), QStringList{older});
    CrashReport::markTold(older);
    EXPECT_TRUE(CrashReport::untoldReports().isEmpty());
    qputenv("XDG_STATE_HOME", previous);
}
