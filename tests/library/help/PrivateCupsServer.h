#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A CUPS server of the test's own, with its own configuration and two queues writing to
// /dev/null: "Duplexer" (two-sided printing) and "Simplex" (one-sided, the default). The whole
// test program talks to it (CUPS_SERVER is set before the first test). Without cupsd or lpadmin
// on the machine it stays down and the printer tests that need it are skipped.
class PrivateCupsServer : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

    static bool isRunning();

private:
    bool start();

    QTemporaryDir m_folder{QStringLiteral("/tmp/qvcups-XXXXXX")};
    QProcess m_daemon;
};
