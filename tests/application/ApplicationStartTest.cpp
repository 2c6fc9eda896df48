#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>

// The program comes up offscreen, keeps running, and quits cleanly with exit code 0 when the
// session asks it to terminate.
TEST(ApplicationStart, StartsOffscreenAndQuitsCleanlyOnTerminate)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUORVANTA_EXECUTABLE), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    // Still running after start-up: it did not crash or quit on its own.
    EXPECT_FALSE(program.waitForFinished(1500));
    ASSERT_EQ(program.state(), QProcess::Running);
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}
