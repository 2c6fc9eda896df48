#pragma once

#include <QString>
#include <QStringList>

namespace platform::foundation {

// A report a person can send when the program ends unexpectedly. Once installed, a fatal signal
// (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) or std::terminate writes the reason, a backtrace and
// the last log lines (the program's log and Qt's messages, see RecentLogLines) into a file of the
// report folder, then lets the program end as it would have. The handlers only use
// async-signal-safe calls: the report's path and its opening lines are made at install.
// The next start asks for the reports no one was told of yet, names them, and marks them told.
class CrashReport {
public:
    CrashReport() = delete;

    // "Crash Reports" in the program's state folder (see StateFolder.h).
    static QString reportFolder();
    // Arms the handlers for this process and routes Qt's messages into the recent log lines.
    // Call once, after the application object exists (its name and version go into the report).
    static void install();
    // Where a report of this process would be written; empty before install().
    static QString reportPath();

    // The reports in the folder no one has been told of, oldest first.
    static QStringList untoldReports();
    // The person has been told of the report: untoldReports() leaves it out from now on.
    static void markTold(const QString &path);
};

}  // namespace platform::foundation
