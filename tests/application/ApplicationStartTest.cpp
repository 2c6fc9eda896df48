#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>

namespace {

// True once the process catches SIGTERM, which the program arranges only after its main window
// is up. Reading the kernel's view avoids guessing how long start-up takes on a loaded machine.
bool catchesTerminate(qint64 processId)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(processId));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            const quint64 mask = line.mid(7).trimmed().toULongLong(nullptr, 16);
            return (mask >> (SIGTERM - 1)) & 1U;
        }
    }
    return false;
}

}  // namespace

// The program comes up offscreen, keeps running, and quits cleanly with exit code 0 when the
// session asks it to terminate.
TEST(ApplicationStart, StartsOffscreenAndQuitsCleanlyOnTerminate)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // No session bus: a Quorvanta already running for the person must not take this start over.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUORVANTA_EXECUTABLE), {});
    ASSERT_TRUE(program.waitForStarted(10000));

    QDeadlineTimer deadline(60000);
    while (!catchesTerminate(program.processId()) && !deadline.hasExpired() && program.state() == QProcess::Running)
        QThread::msleep(20);
    ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    ASSERT_TRUE(catchesTerminate(program.processId())) << "the program never finished starting";

    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}
