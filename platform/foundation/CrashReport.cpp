#include "platform/foundation/CrashReport.h"

#include "platform/foundation/RecentLogLines.h"
#include "platform/foundation/SignalSafeWrite.h"
#include "platform/foundation/StateFolder.h"
#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace platform::foundation {

namespace {

const QString toldReportsKey = QStringLiteral("ToldCrashReports");
constexpr std::array fatalSignals{SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// Made at install, read by the handlers: nothing is formatted or allocated while dying.
std::array<char, 4096> reportFile{};
std::array<char, 1024> openingLines{};
std::array<char, 1024> terminateReason{};
std::atomic<bool> reportWritten{false};
QtMessageHandler previousMessageHandler = nullptr;

const char *signalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGSEGV: return "segmentation fault (SIGSEGV)";
    case SIGABRT: return "abort (SIGABRT)";
    case SIGBUS: return "bus error (SIGBUS)";
    case SIGFPE: return "arithmetic error (SIGFPE)";
    case SIGILL: return "illegal instruction (SIGILL)";
    default: return "fatal signal";
    }
}

// The report, once per process whichever thread or handler comes first.
void writeReport(const char *reason)
{
    if (reportWritten.exchange(true) || reportFile[0] == '\0')
        return;
    const int file = ::open(reportFile.data(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0)
        return;
    writeTextSignalSafe(file, openingLines.data());
    writeTextSignalSafe(file, "Reason: ");
    writeTextSignalSafe(file, reason);
    writeTextSignalSafe(file, "\n\nBacktrace, innermost call first:\n");
    std::array<void *, 128> frames{};
    const int depth = ::backtrace(frames.data(), static_cast<int>(frames.size()));
    ::backtrace_symbols_fd(frames.data(), depth, file);
    writeTextSignalSafe(file, "\nLast log lines, oldest first:\n");
    RecentLogLines::shared().writeTo(file);
    ::close(file);
}

void onFatalSignal(int signalNumber)
{
    writeReport(signalName(signalNumber));
    // The handler was reset on entry: the signal again ends the program as it would have.
    ::raise(signalNumber);
}

void onTerminate()
{
    // Not a signal handler: the exception's text may be read here.
    const char *reason = "std::terminate without an exception";
    if (const std::exception_ptr current = std::current_exception()) {
        reason = "std::terminate on an exception that is no std::exception";
        try {
            std::rethrow_exception(current);
        } catch (const std::exception &exception) {
            std::snprintf(terminateReason.data(), terminateReason.size(), "std::terminate on an uncaught exception: %s",
                          exception.what());
            reason = terminateReason.data();
        } catch (...) {
        }
    }
    writeReport(reason);
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

void keepQtMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    RecentLogLines::shared().append(qFormatLogMessage(type, context, message).toUtf8());
    if (previousMessageHandler)
        previousMessageHandler(type, context, message);
}

void copyInto(std::array<char, 4096> &target, const QByteArray &bytes)
{
    const auto length = std::min<std::size_t>(static_cast<std::size_t>(bytes.size()), target.size() - 1);
    std::copy_n(bytes.constData(), length, target.data());
    target[length] = '\0';
}

}  // namespace

QString CrashReport::reportFolder()
{
    return stateFolder() + QStringLiteral("/Crash Reports");
}

void CrashReport::install()
{
    const QString folder = reportFolder();
    QDir().mkpath(folder);
    const QDateTime started = QDateTime::currentDateTime();
    const QString name = QStringLiteral("crash-%1-%2.txt")
                             .arg(started.toString(QStringLiteral("yyyy-MM-dd-HHmmss")))
                             .arg(QCoreApplication::applicationPid());
    copyInto(reportFile, QFile::encodeName(folder + QLatin1Char('/') + name));
    const QByteArray opening = QStringLiteral("%1 %2 ended unexpectedly.\nStarted %3 as process %4, on Qt %5.\n")
                                   .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion(),
                                        started.toString(Qt::ISODate))
                                   .arg(QCoreApplication::applicationPid())
                                   .arg(QString::fromLatin1(qVersion()))
                                   .toUtf8();
    std::snprintf(openingLines.data(), openingLines.size(), "%s", opening.constData());
    // The first backtrace loads what unwinding needs; in a handler it must not allocate.
    std::array<void *, 4> warmUp{};
    ::backtrace(warmUp.data(), static_cast<int>(warmUp.size()));

    // A stack of its own, so that a stack overflow still gets its report.
    static std::array<char, 256 * 1024> signalStack{};
    stack_t stack{};
    stack.ss_sp = signalStack.data();
    stack.ss_size = signalStack.size();
    ::sigaltstack(&stack, nullptr);
    struct sigaction action = {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_ONSTACK | SA_NODEFER;
    for (int signalNumber : fatalSignals)
        ::sigaction(signalNumber, &action, nullptr);
    std::set_terminate(onTerminate);
    previousMessageHandler = qInstallMessageHandler(keepQtMessage);
}

QString CrashReport::reportPath()
{
    return QFile::decodeName(reportFile.data());
}

QStringList CrashReport::untoldReports()
{
    const QStringList told = UserDefaults::standard().stringArrayForKey(toldReportsKey);
    QStringList untold;
    const QFileInfoList reports = QDir(reportFolder()).entryInfoList({QStringLiteral("crash-*.txt")}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo &report : reports) {
        if (!told.contains(report.fileName()) && report.absoluteFilePath() != reportPath())
            untold.append(report.absoluteFilePath());
    }
    return untold;
}

void CrashReport::markTold(const QString &path)
{
    // Only reports still there stay listed, so the list never outgrows the folder.
    QStringList told;
    for (const QString &name : UserDefaults::standard().stringArrayForKey(toldReportsKey)) {
        if (QFileInfo::exists(reportFolder() + QLatin1Char('/') + name))
            told.append(name);
    }
    const QString name = QFileInfo(path).fileName();
    if (!told.contains(name))
        told.append(name);
    UserDefaults::standard().setObject(told, toldReportsKey);
}

}  // namespace platform::foundation
