// What the person is told when something of theirs cannot be saved, opened or taken: one alert
// for one failure, naming the document or the file and the reason, never a hidden path of ours.
#include "DocumentWindowRoad.h"

#include "support/ChildTestRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sched.h>
#include <sys/mount.h>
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

// Asked of the child of the small-volume test below: the folder it makes a small volume of, the
// volume's size in bytes and the photo it saves there, one a line.
const char *const smallVolumeVariable = "QUORVANTA_TEST_SMALL_VOLUME";

// The child's small volume, mounted before anything of the program starts: a mount is seen only
// by the threads made after it, and a save writes on threads of its own. Empty when made or not
// asked for, else why it could not be made.
std::string mountSmallVolumeWhenAsked()
{
    const char *asked = std::getenv(smallVolumeVariable);
    if (!asked)
        return {};
    const std::string lines(asked);
    const std::size_t firstEnd = lines.find('\n');
    const std::size_t secondEnd = lines.find('\n', firstEnd + 1);
    const std::string volume = lines.substr(0, firstEnd);
    const std::string options = "size=" + lines.substr(firstEnd + 1, secondEnd - firstEnd - 1);
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || ::mount("tmpfs", volume.c_str(), "tmpfs", 0, options.c_str()) != 0)
        return std::strerror(errno);
    return {};
}

const std::string smallVolumeFailure = mountSmallVolumeWhenAsked();

// A photo as a camera takes it: smooth light with grain, at JPEG quality 90.
QString cameraPhoto(const QString &path)
{
    QImage photo(2400, 1800, QImage::Format_RGB32);
    QRandomGenerator grain(20261218);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) {
            const auto noisy = [&grain](int level) { return std::clamp(level + int(grain.bounded(64)) - 32, 0, 255); };
            photo.setPixel(x, y, qRgb(noisy(x * 255 / photo.width()), noisy(y * 255 / photo.height()), noisy(140)));
        }
    EXPECT_TRUE(photo.save(path, "JPEG", 90));
    return path;
}

using SmallVolumeChild = DocumentWindowRoad;

}  // namespace

// Run by the test below in a process of its own, which has a small volume: a photo dropped onto a
// document, the document saved by Save As…'s key onto the volume, the name typed into the save
// panel, and then by Save As… again into a roomy folder.
TEST_F(SmallVolumeChild, DISABLED_SavesAPhotoOntoTheVolume)
{
    const QStringList asked = qEnvironmentVariable(smallVolumeVariable).split(QLatin1Char('\n'));
    if (asked.size() != 3)
        GTEST_SKIP() << "only run by FailureAlertsTest";
    if (!smallVolumeFailure.empty()) {
        std::printf("cannot mount a volume: %s\n", smallVolumeFailure.c_str());
        return;
    }
    const QString volume = asked[0];
    const QString photo = asked[2];
    const QString package = packageWithOneHolder(QStringLiteral("Trip.Quorvanta"));
    LMDocument *document = openInWindow(package);
    ASSERT_TRUE(document);
    LMPlaceholderView *holder = placedIn(document, 0);
    ASSERT_TRUE(holder);
    ASSERT_TRUE(dropOnto(holder, photo));
    const QStringList before = packageContents(package);
    auto *window = qobject_cast<QMainWindow *>(document->window());
    ASSERT_TRUE(window);
    const auto saveAsTyped = [&](const QString &path) {
        const auto answer = typeIntoNextPanel(path, {}, true);
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window->windowHandle(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(testsupport::spinEventLoopUntil([&answer] { return answer->answered; })) << "no save panel";
        return testsupport::spinEventLoopUntil([&] { return !presenter.errors.empty() || document->fileLocation() != package; });
    };

    // The photo does not fit: the save fails, saying why, and leaves the document where it was.
    ASSERT_TRUE(saveAsTyped(volume + QStringLiteral("/Trip")));
    settleEvents();
    ASSERT_EQ(presenter.errors.size(), 1U) << "saved at " << document->fileLocation().toStdString();
    EXPECT_EQ(presenter.errors.front().description, QStringLiteral("The document “Trip” could not be saved."));
    EXPECT_EQ(presenter.errors.front().reason, QStringLiteral("Not enough space on “%1”.").arg(QFileInfo(volume).fileName()));
    EXPECT_EQ(alerts, QStringList());
    EXPECT_EQ(document->fileLocation(), package);
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(QDir(volume).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(packageContents(package), before);

    // Into a roomy folder the photo goes as it is, byte for byte.
    presenter.errors.clear();
    const QString roomy = folder.filePath(QStringLiteral("Roomy"));
    ASSERT_TRUE(QDir().mkpath(roomy));
    ASSERT_TRUE(saveAsTyped(roomy + QStringLiteral("/Trip")));
    EXPECT_TRUE(presenter.errors.empty());
    const QString saved = roomy + QStringLiteral("/Trip.Quorvanta");
    ASSERT_EQ(document->fileLocation(), saved);
    QStringList photos = QDir(saved).entryList({QStringLiteral("*.jpg")}, QDir::Files);
    ASSERT_EQ(photos.size(), 1) << photos.join(QLatin1Char(' ')).toStdString();
    QFile original(photo);
    QFile stored(saved + QLatin1Char('/') + photos.front());
    ASSERT_TRUE(original.open(QIODevice::ReadOnly) && stored.open(QIODevice::ReadOnly));
    EXPECT_TRUE(original.readAll() == stored.readAll()) << "the photo was stored changed";
}

// A photo saved onto a volume with room for a smaller encoding of it but not for the photo itself
// (as a USB stick nearly full): the save fails, the alert says there is not enough space on the
// volume by its name, nothing is left there, and the photo is stored whole where it fits. The
// volume is real, a small one of the child process's own.
TEST(FailureAlertsOnASmallVolume, ASaveOfAPhotoFailsSayingThereIsNoSpaceOrStoresItWhole)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString volume = folder.filePath(QStringLiteral("Holiday Stick"));
    ASSERT_TRUE(QDir().mkpath(volume));
    const QString photo = cameraPhoto(folder.filePath(QStringLiteral("camera.jpg")));
    // Room for all but the photo's last tenth: more than a megabyte stays free when it fails.
    const qint64 room = QFileInfo(photo).size() * 9 / 10;
    ASSERT_GT(room, 1200 * 1024);
    QProcessEnvironment environment = testsupport::childRunEnvironment();
    environment.insert(QString::fromLatin1(smallVolumeVariable), QStringList{volume, QString::number(room), photo}.join(QLatin1Char('\n')));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SmallVolumeChild.DISABLED_SavesAPhotoOntoTheVolume"),
                                                          QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForFinished(180000));
    const QString output = QString::fromUtf8(child.readAll());
    if (output.contains(QLatin1String("cannot mount a volume")))
        GTEST_SKIP() << "no small volume can be mounted here: " << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test"))) << output.toStdString();
}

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
