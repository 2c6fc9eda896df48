#include "library/foundation/VXFileLoader.h"
#include "library/foundation/VXFileLoaderDelegate.h"

#include "support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>

namespace {

using testsupport::LocalHttpServer;

// The one movie the loader is pointed at.
const QString moviePath = QStringLiteral("/movie.mp4");

// A success answer with the body, announcing its length or not.
LocalHttpServer::Response success(const QByteArray &content, bool announceLength)
{
    LocalHttpServer::Response response{200, {}, content};
    response.announceLength = announceLength;
    return response;
}

class LoadRecorder : public QObject, public VXFileLoaderDelegate {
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

QByteArray fileContents(const QString &path)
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
        return VXFileLoader::download(server.url(moviePath).toString(), destination, QStringLiteral("context"), delegate);
    }
    void waitForEnd(VXFileLoader &loader) { runUntil([&] { return !loader.isLoading(); }); }

    QTemporaryDir folder;
    QString destination;
    LocalHttpServer server;
    LoadRecorder recorder;
};

TEST_F(FileLoader, AnnouncedLengthReportsProgressUpToOneAndReplacesTheFile)
{
    const QByteArray movie(300000, 'm');
    server.serve(moviePath, success(movie, true));
    auto loader = start(&recorder);
    EXPECT_EQ(loader->context().toString(), QStringLiteral("context"));
    waitForEnd(*loader);
    EXPECT_EQ(recorder.finished, 1);
    EXPECT_TRUE(recorder.failures.isEmpty());
    ASSERT_FALSE(recorder.progress.isEmpty());
    EXPECT_DOUBLE_EQ(recorder.progress.last(), 1.0);
    EXPECT_TRUE(std::is_sorted(recorder.progress.begin(), recorder.progress.end()));
    EXPECT_EQ(loader->expectedLength(), movie.size());
    EXPECT_EQ(fileContents(destination), movie);
}

TEST_F(FileLoader, NoAnnouncedLengthGivesNoProgressButFinishes)
{
    server.serve(moviePath, success("short movie", false));
    auto loader = start(&recorder);
    waitForEnd(*loader);
    EXPECT_EQ(recorder.finished, 1);
    EXPECT_TRUE(recorder.progress.isEmpty());
    EXPECT_EQ(loader->expectedLength(), -1);
    EXPECT_EQ(fileContents(destination), QByteArray("short movie"));
}

TEST_F(FileLoader, DelegateAnsweringNothingStillGetsItsFile)
{
    Silent silent;
    server.serve(moviePath, success("movie", true));
    auto loader = start(&silent);
    waitForEnd(*loader);
    EXPECT_EQ(fileContents(destination), QByteArray("movie"));
}

TEST_F(FileLoader, FailuresLeaveTheDestinationAsItWas)
{
    struct Case {
        const char *name;
        LocalHttpServer::Response response;
    } cases[] = {
        {"error page", {404, {}, "not found"}},
        {"dropped connection", {200, {}, QByteArray(100000, 'p'), 7}},
    };
    for (const Case &c : cases) {
        LoadRecorder told;
        server.serve(moviePath, c.response);
        auto loader = start(&told);
        waitForEnd(*loader);
        EXPECT_EQ(told.finished, 0) << c.name;
        EXPECT_EQ(told.failures.size(), 1) << c.name;
        EXPECT_EQ(fileContents(destination), QByteArray("old movie")) << c.name;
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("movie.mp4")}) << c.name;
    }
}

TEST_F(FileLoader, UnwritableDestinationIsAFailureNotAFinish)
{
    server.serve(moviePath, success("movie", true));
    auto loader = VXFileLoader::download(server.url(moviePath).toString(),
                                         folder.filePath(QStringLiteral("missing/movie.mp4")), {}, &recorder);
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
    EXPECT_EQ(fileContents(destination), QByteArray("old movie"));
}

TEST_F(FileLoader, CancelTellsTheDelegateAndWritesNothing)
{
    LocalHttpServer::Response endless{200, {}, QByteArray(100000, 'x'), 1000};
    endless.holdOpen = true;
    server.serve(moviePath, endless);
    auto loader = start(&recorder);
    runUntil([&] { return !recorder.progress.isEmpty(); });
    loader->cancel();
    EXPECT_EQ(recorder.cancelled, 1);
    EXPECT_FALSE(loader->isLoading());
    settle();
    EXPECT_EQ(recorder.finished + recorder.failures.size(), 0);
    EXPECT_EQ(fileContents(destination), QByteArray("old movie"));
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
