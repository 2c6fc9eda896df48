// What the person is told when something of theirs cannot be saved, opened or taken: one alert
// for one failure, naming the document or the file and the reason, never a hidden path of ours.
#include "DocumentWindowRoad.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <csignal>
#include <sys/resource.h>

using namespace applicationtest;

namespace {

using FailureAlertsTest = DocumentWindowRoad;

// While it lives, no file of this process grows past the size: a write past it fails as on a full
// disk (the signal the system sends for it is ignored, so the write answers an error instead).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_previous;
        limited.rlim_cur = bytes;
        m_set = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() { lift(); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool isSet() const { return m_set; }
    void lift()
    {
        if (!m_set)
            return;
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousSignal);
        m_set = false;
    }

private:
    rlimit m_previous{};
    void (*m_previousSignal)(int) = SIG_DFL;
    bool m_set = false;
};

}  // namespace

// Ctrl+S of a document with a new photo on a disk that takes no file larger than the description:
// the photo and the preview cannot be written. The person hears of it once, of the document, and
// the package on disk stays as it was.
TEST_F(FailureAlertsTest, ASaveThatRunsOutOfSpaceIsToldOnceOfTheDocument)
{
    const QString package = packageWithOneHolder(QStringLiteral("Trip.Quorvanta"));
    LMDocument *document = openInWindow(package);
    ASSERT_TRUE(document);
    LMPlaceholderView *holder = placedIn(document, 0);
    ASSERT_TRUE(holder);
    ASSERT_TRUE(dropOnto(holder, noisePhoto(QStringLiteral("beach.jpg"))));
    const QStringList before = packageContents(package);

    {
        FileSizeLimit limit(16 * 1024);
        ASSERT_TRUE(limit.isSet());
        typeKey(document, Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return !presenter.errors.empty(); }));
    }
    // Alerts of the save's threads arrive on later passes of the event loop.
    settleEvents(20);

    ASSERT_EQ(presenter.errors.size(), 1U);
    EXPECT_EQ(presenter.errors.front().description, QStringLiteral("The document “Trip” could not be saved."));
    const QString reason = presenter.errors.front().reason;
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(reason.contains(QStringLiteral(".saving-"))) << reason.toStdString();
    EXPECT_EQ(alerts, QStringList());
    EXPECT_EQ(packageContents(package), before);
}

// A folder dropped onto a holder: the alert says it is a folder.
TEST_F(FailureAlertsTest, AFolderDroppedOntoAHolderIsToldToBeAFolder)
{
    LMDocument *document = openInWindow(packageWithOneHolder(QStringLiteral("Album.Quorvanta")));
    ASSERT_TRUE(document);
    LMPlaceholderView *holder = placedIn(document, 0);
    ASSERT_TRUE(holder);
    const QString pictures = folder.filePath(QStringLiteral("Pictures"));
    ASSERT_TRUE(QDir().mkpath(pictures));
    dropOnto(holder, pictures);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.front(), QStringLiteral("It is a folder, not a picture."));
}

// A package whose description is damaged, opened through File › Open…: the alert names it.
TEST_F(FailureAlertsTest, ADamagedPackageIsToldByItsName)
{
    const QString package = folder.filePath(QStringLiteral("Broken.Quorvanta"));
    ASSERT_TRUE(QDir().mkpath(package));
    QFile description(package + QStringLiteral("/Description.plist"));
    ASSERT_TRUE(description.open(QIODevice::WriteOnly));
    description.write("<?xml version=\"1.0\"?><plist><dict><key>Placeholders</key>");
    description.close();

    ASSERT_TRUE(openByTyping(package));
    EXPECT_EQ(onlyDocument(), nullptr);
    ASSERT_EQ(presenter.errors.size(), 1U);
    EXPECT_EQ(presenter.errors.front().description, QStringLiteral("The document “Broken” could not be opened."));
    EXPECT_FALSE(presenter.errors.front().reason.isEmpty());
}
