#include "platform/foundation/TerminationSignals.h"

#include "support/CaughtSignal.h"
#include "support/ChildTestRun.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

const char *const behaviourVariable = "QUORVANTA_TEST_TERMINATION";

}  // namespace

// Run by the test below in a process of its own: arms the handling, then either goes back to its
// event loop or keeps its main thread busy for good, as a render that never ends would.
TEST(TerminationSignalsChild, Runs)
{
    const QByteArray behaviour = qgetenv(behaviourVariable);
    if (behaviour.isEmpty())
        GTEST_SKIP() << "only run by TerminationSignals.EachSignalEndsTheProgram";
    platform::foundation::quitApplicationOnTerminationSignals();
    if (behaviour == "stuck") {
        for (;;)
            QThread::msleep(20);
    }
    QCoreApplication::exec();
    std::fflush(nullptr);
    ::_exit(7);  // the event loop quit: a status of its own, told apart from any other end
}

// A termination signal quits through the event loop; a main thread that never comes back to it
// still ends, by the signal itself, after a grace or at a second signal, instead of ignoring it
// until it is killed.
TEST(TerminationSignals, EachSignalEndsTheProgram)
{
    struct Case {
        const char *behaviour;
        int signalNumber;
        int times;
        QProcess::ExitStatus status;
    };
    const Case cases[] = {
        {"answering", SIGTERM, 1, QProcess::NormalExit},
        {"answering", SIGINT, 1, QProcess::NormalExit},
        {"answering", SIGHUP, 1, QProcess::NormalExit},
        {"stuck", SIGTERM, 1, QProcess::CrashExit},
        {"stuck", SIGINT, 2, QProcess::CrashExit},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.behaviour) + " " + std::to_string(c.signalNumber) + " x" + std::to_string(c.times));
        QProcessEnvironment environment = testsupport::childRunEnvironment();
        environment.insert(QString::fromLatin1(behaviourVariable), QString::fromLatin1(c.behaviour));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=TerminationSignalsChild.*")});
        ASSERT_TRUE(child.waitForStarted(30000));
        QDeadlineTimer armed(60000);
        while (!testsupport::catchesSignal(child.processId(), c.signalNumber) && !armed.hasExpired()
               && child.state() == QProcess::Running)
            QThread::msleep(20);
        ASSERT_TRUE(testsupport::catchesSignal(child.processId(), c.signalNumber)) << child.readAll().toStdString();
        for (int time = 0; time < c.times; ++time)
            ::kill(static_cast<pid_t>(child.processId()), c.signalNumber);
        // Bounded only against a program that never ends; a stuck one has ten seconds' grace.
        ASSERT_TRUE(child.waitForFinished(120000)) << "the signal was ignored";
        EXPECT_EQ(child.exitStatus(), c.status) << child.readAll().toStdString();
        if (c.status == QProcess::NormalExit) {
            EXPECT_EQ(child.exitCode(), 7) << "the event loop did not quit";
        }
    }
}
