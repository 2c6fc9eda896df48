/*
 * Starts and stops a private CUPS daemon around the whole test run. Setting up writes the
 * configuration into a temporary folder, points CUPS clients at the socket there, launches the
 * daemon, waits for the socket and adds the queues with lpadmin. The outcome is kept in one flag
 * that tests ask for before they rely on the queues.
 */
#include "PrivateCupsServer.h"

#include "HelpTestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

namespace {

// Kept outside the class instance because the static isRunning() has no instance to ask.
bool running = false;

// Registered before main(), so that the server is up before the first test asks for printers.
[[maybe_unused]] ::testing::Environment *const environment = ::testing::AddGlobalTestEnvironment(new PrivateCupsServer);

// True only for a program that started, ended by itself within 20 s and returned 0.
bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}  // namespace

bool PrivateCupsServer::isRunning()
{
    return running;
}

void PrivateCupsServer::SetUp()
{
    running = start();
}

bool PrivateCupsServer::start()
{
    const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
    const QString lpadmin = QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
    if (!m_folder.isValid() || cupsd.isEmpty() || lpadmin.isEmpty())
        return false;
    const QString root = m_folder.path();
    const QString socket = root + QStringLiteral("/cups.sock");
    // The configuration below names these folders, so they are made before the daemon starts.
    for (const char *sub : {"spool", "cache", "state", "log"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    helptest::writeFile(root, QStringLiteral("cupsd.conf"),
                        QStringLiteral("Listen %1\nLogLevel warn\nErrorLog %2/log/error_log\nAccessLog %2/log/access_log\n"
                                       "PageLog %2/log/page_log\nBrowsing No\nDefaultAuthType None\nWebInterface No\n"
                                       "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n")
                            .arg(socket, root).toUtf8());
    helptest::writeFile(root, QStringLiteral("cups-files.conf"),
                        QStringLiteral("ServerRoot %1\nStateDir %1/state\nCacheDir %1/cache\nRequestRoot %1/spool\n"
                                       "TempDir %1/spool\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                                       "FileDevice Yes\nSystemGroup root\n")
                            .arg(root).toUtf8());
    // Set before the processes below are started, as they inherit this environment.
    qputenv("CUPS_SERVER", socket.toLocal8Bit());
    // With -f the daemon stays in the foreground, so m_daemon remains the real server process and
    // can be ended through it.
    m_daemon.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                           QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
    if (!m_daemon.waitForStarted(5000))
        return false;
    // A started process does not yet listen. The socket is polled for up to 100 x 50 ms = 5 s; if
    // it is still absent, lpadmin fails and so does start().
    for (int tries = 0; tries < 100 && !QFileInfo::exists(socket); ++tries)
        QThread::msleep(50);
    const auto addQueue = [&](const QString &name, const QString &ppd) {
        return run(lpadmin, {QStringLiteral("-h"), socket, QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                             QStringLiteral("file:///dev/null"), QStringLiteral("-P"), helptest::dataFile(QStringLiteral("cups/") + ppd)});
    };
    // The default is set last, as its queue has to exist first.
    return addQueue(QStringLiteral("Duplexer"), QStringLiteral("duplex.ppd")) &&
           addQueue(QStringLiteral("Simplex"), QStringLiteral("simplex.ppd")) &&
           run(lpadmin, {QStringLiteral("-h"), socket, QStringLiteral("-d"), QStringLiteral("Simplex")});
}

void PrivateCupsServer::TearDown()
{
    // Asks the process and not the flag, because the daemon may be up although adding a queue
    // failed.
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000))
            m_daemon.kill();
    }
    running = false;
}
