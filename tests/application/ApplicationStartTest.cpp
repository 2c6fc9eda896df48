#include "TerminationSignal.h"
#include "support/PrivateBus.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>

using applicationtest::catchesTerminate;

namespace {

// The program started with these arguments, on the given session bus (none: no bus at all).
void startProgram(QProcess &program, const QStringList &arguments, const QString &busAddress = {},
                  const QString &processorPath = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!processorPath.isEmpty())
        environment.insert(QStringLiteral("QUORVANTA_PROCESSOR_PATH"), processorPath);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       busAddress.isEmpty() ? QStringLiteral("unix:path=/nonexistent") : busAddress);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUORVANTA_EXECUTABLE), arguments);
}

// Waits until the program has finished starting; false when it never does.
bool waitUntilStarted(QProcess &program)
{
    QDeadlineTimer deadline(60000);
    while (!catchesTerminate(program.processId()) && !deadline.hasExpired() && program.state() == QProcess::Running)
        QThread::msleep(20);
    return program.state() == QProcess::Running && catchesTerminate(program.processId());
}

// Whether the process has loaded a graphics driver's EGL library, as opening the device does.
bool graphicsDriverLoaded(qint64 processId)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(processId));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libEGL_");
}

}  // namespace

// Where the processor draws the pictures the program starts without opening the device, which
// would load the graphics driver for nothing; where the device draws them, it opens the device
// as it starts, so that the first picture waits less.
TEST(ApplicationStart, OpensTheDeviceAtStartOnlyWhereTheDeviceDraws)
{
    for (const auto &[path, opens] : {std::pair{"1", false}, std::pair{"0", true}}) {
        SCOPED_TRACE(path);
        QProcess program;
        startProgram(program, {}, {}, QLatin1String(path));
        ASSERT_TRUE(program.waitForStarted(10000));
        ASSERT_TRUE(waitUntilStarted(program)) << program.readAllStandardError().toStdString();
        if (opens) {
            QDeadlineTimer deadline(60000);
            while (!graphicsDriverLoaded(program.processId()) && !deadline.hasExpired())
                QThread::msleep(20);
        }
        EXPECT_EQ(graphicsDriverLoaded(program.processId()), opens);
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        ASSERT_TRUE(program.waitForFinished(30000));
    }
}

// The program comes up offscreen, keeps running, and quits cleanly with exit code 0 when the
// session asks it to terminate.
TEST(ApplicationStart, StartsOffscreenAndQuitsCleanlyOnTerminate)
{
    QProcess program;
    // No session bus: a Quorvanta already running for the person must not take this start over.
    startProgram(program, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(waitUntilStarted(program)) << program.readAllStandardError().toStdString();

    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}

// A second start handing over a document the running program cannot open ends at once with
// status 1, as the manual page says, while the running program goes on to show its alert.
TEST(ApplicationStart, ASecondStartWithADocumentThatCannotBeOpenedEndsInFailureAtOnce)
{
    testsupport::PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "no dbus-daemon";
    QProcess running;
    startProgram(running, {}, bus.address());
    ASSERT_TRUE(running.waitForStarted(10000));
    ASSERT_TRUE(waitUntilStarted(running)) << running.readAllStandardError().toStdString();

    QProcess second;
    startProgram(second, {QStringLiteral("/nonexistent/Missing.Quorvanta")}, bus.address());
    // Bounded only against a start that waits for the alert to be answered.
    const bool ended = second.waitForFinished(60000);
    EXPECT_TRUE(ended) << "the second start waits for the running program's alert";
    if (ended) {
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 1) << second.readAllStandardError().toStdString();
    }
    EXPECT_EQ(running.state(), QProcess::Running);
    second.kill();
    running.kill();
    second.waitForFinished(10000);
    running.waitForFinished(10000);
}

// Without a display: an option the program does not know ends with status 2 and names it, and
// the help names the program by its name in its usage line, not by the folder it came from.
TEST(ApplicationStart, TheCommandLineIsAnsweredWithoutADisplay)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
    struct Case {
        QStringList arguments;
        int status;
        QString output;
        QString error;
    };
    const Case cases[] = {
        {{"--bogus"}, 2, {}, "Unknown option 'bogus'."},
        {{"-platform", "xcb", "--bogus"}, 2, {}, "Unknown option 'bogus'."},
        {{"--help"}, 0, "Usage: quorvanta [options] [documents...]\n", {}},
        {{"-style", "fusion", "--version"}, 0, "Quorvanta " QUORVANTA_VERSION "\n", {}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.arguments.join(QLatin1Char(' ')).toStdString());
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUORVANTA_EXECUTABLE), test.arguments);
        ASSERT_TRUE(program.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString error = QString::fromLocal8Bit(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << error.toStdString();
        EXPECT_EQ(program.exitCode(), test.status) << error.toStdString();
        if (!test.output.isEmpty()) {
            EXPECT_TRUE(output.startsWith(test.output)) << output.toStdString();
        }
        EXPECT_TRUE(error.contains(test.error)) << error.toStdString();
    }
}
