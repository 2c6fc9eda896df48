#include "library/foundation/VXFileLoader.h"
#include "library/foundation/VXFileLoaderDelegate.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>

namespace {

// Answers every request on the loopback address with what the test chose: a head, a body, and
// whether to hang up early or keep the connection open without finishing.
class LocalServer : public QObject {
public:
    QByteArray head;
    QByteArray body;
    bool hangUpEarly = false;
    bool holdOpen = false;

    LocalServer()
    {
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                socket->write(head);
                socket->write(body);
                socket->flush();
                if (!holdOpen)
                    socket->disconnectFromHost();
            });
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/movie.mp4").arg(server.serverPort()); }

    // A success answer with the body, announcing its length or not.
    void answer(const QByteArray &content, bool announceLength)
    {
        body = content;
        head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
        if (announceLength)
            head += "Content-Length: " + QByteArray::number(content.size()) + "\r\n";
        head += "\r\n";
    }

    QTcpServer server;
};

class Recorder : public QObject, public VXFileLoaderDelegate {
public:
    QList<double> progress;
    int finished = 0;
    int cancelled = 0;
    QStringList failures;
    void fileLoaderDidChangeProgress(VXFileLoader *, double value) override { progress << value; }
    void fileLoaderDidFinish(VXFileLoader *) override { ++finished; }
    void fileLoaderDidFail(VXFileLoader *, const QString &error) override { failures << error; }
    void fileLoaderDidCancel(VXFileLoader *) override { ++cancelled; }
};

// A delegate that answers none of the callbacks.
class Silent : public QObject {};

void runUntil(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Lets late answers of a stopped request arrive, if any would.
void settle()
{
    QDeadlineTimer deadline(300);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class FileLoader : public ::testing::Test {
protected:
    void SetUp() override
    {
        destination = folder.filePath(QStringLiteral("movie.mp4"));
        QFile old(destination);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old movie");
    }
    std::unique_ptr<VXFileLoader> start(QObject *delegate)
    {
        return VXFileLoader::download(server.url(), destination, QStringLiteral("context"), delegate);
    }
    void waitForEnd(VXFileLoader &loader) { runUntil([&] { return !loader.isLoading(); }); }

    QTemporaryDir folder;
    QString destination;
    LocalServer server;
    Recorder recorder;
};

TEST_F(FileLoader, AnnouncedLengthReportsProgressUpToOneAndReplacesTheFile)
{
    const QByteArray movie(300000, 'm');
    server.answer(movie, true);
    auto loader = start(&recorder);
    EXPECT_EQ(loader->context().toString(), QStringLiteral("context"));
    waitForEnd(*loader);
    EXPECT_EQ(recorder.finished, 1);
    EXPECT_TRUE(recorder.failures.isEmpty());
    ASSERT_FALSE(recorder.progress.isEmpty());
    EXPECT_DOUBLE_EQ(recorder.progress.last(), 1.0);
    EXPECT_TRUE(std::is_sorted(recorder.progress.begin(), recorder.progress.end()));
    EXPECT_EQ(loader->expectedLength(), movie.size());
    EXPECT_EQ(contents(destination), movie);
}

TEST_F(FileLoader, NoAnnouncedLengthGivesNoProgressButFinishes)
{
    server.answer("short movie", false);
    auto loader = start(&recorder);
    waitForEnd(*loader);
    EXPECT_EQ(recorder.finished, 1);
    EXPECT_TRUE(recorder.progress.isEmpty());
    EXPECT_EQ(loader->expectedLength(), -1);
    EXPECT_EQ(contents(destination), QByteArray("short movie"));
}

TEST_F(FileLoader, DelegateAnsweringNothingStillGetsItsFile)
{
    Silent silent;
    server.answer("movie", true);
    auto loader = start(&silent);
    waitForEnd(*loader);
    EXPECT_EQ(contents(destination), QByteArray("movie"));
}

TEST_F(FileLoader, FailuresLeaveTheDestinationAsItWas)
{
    struct Case {
        const char *name;
        QByteArray head;
        QByteArray body;
    } cases[] = {
        {"error page", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\n", "not found"},
        {"dropped connection", "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n", "partial"},
    };
    for (const Case &c : cases) {
        Recorder told;
        server.head = c.head;
        server.body = c.body;
        auto loader = start(&told);
        waitForEnd(*loader);
        EXPECT_EQ(told.finished, 0) << c.name;
        EXPECT_EQ(told.failures.size(), 1) << c.name;
        EXPECT_EQ(contents(destination), QByteArray("old movie")) << c.name;
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("movie.mp4")}) << c.name;
    }
}

TEST_F(FileLoader, UnwritableDestinationIsAFailureNotAFinish)
{
    server.answer("movie", true);
    auto loader = VXFileLoader::download(server.url(), folder.filePath(QStringLiteral("missing/movie.mp4")), {},
                                         &recorder);
    waitForEnd(*loader);
    EXPECT_EQ(recorder.finished, 0);
    EXPECT_EQ(recorder.failures.size(), 1);
}

TEST_F(FileLoader, OnlyWebAddressesAreLoaded)
{
    const QString secret = folder.filePath(QStringLiteral("secret.txt"));
    QFile file(secret);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("secret");
    file.close();
    auto loader = VXFileLoader::download(QUrl::fromLocalFile(secret).toString(), destination, {}, &recorder);
    EXPECT_FALSE(loader->isLoading());
    EXPECT_EQ(recorder.failures.size(), 1);
    EXPECT_EQ(contents(destination), QByteArray("old movie"));
}

TEST_F(FileLoader, CancelTellsTheDelegateAndWritesNothing)
{
    server.head = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n";
    server.body = QByteArray(1000, 'x');
    server.holdOpen = true;
    auto loader = start(&recorder);
    runUntil([&] { return !recorder.progress.isEmpty(); });
    loader->cancel();
    EXPECT_EQ(recorder.cancelled, 1);
    EXPECT_FALSE(loader->isLoading());
    settle();
    EXPECT_EQ(recorder.finished + recorder.failures.size(), 0);
    EXPECT_EQ(contents(destination), QByteArray("old movie"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("movie.mp4")});
}

TEST_F(FileLoader, UnstartedLoaderKeepsItsValues)
{
    auto loader = VXFileLoader::fileDownloaderFor(QStringLiteral("http://127.0.0.1:1/a"), destination, 7);
    EXPECT_FALSE(loader->isLoading());
    EXPECT_EQ(loader->fileName(), destination);
    EXPECT_EQ(loader->context().toInt(), 7);
    EXPECT_EQ(loader->delegate(), nullptr);
}

}  // namespace
