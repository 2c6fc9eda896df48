#include "ExportPanelFixture.h"
#include "FakeDesktopServices.h"
#include "MenuChoice.h"
#include "NextModalDialog.h"
#include "PainterWarnings.h"
#include "PanelAnswers.h"

#include "application/windows/LMDocument.h"
#include "application/export/LMBackgroundExport.h"
#include "application/export/LMExportController.h"
#include "application/export/LMLinuxDesktopServices.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/holders/LMTextholderView.h"

#include "Tessarine/views/VXListHeaderView.h"
#include "Tessarine/views/VXListRowView.h"
#include "Tessarine/views/VXListViewController.h"
#include "library/controls/VXButton.h"
#include "library/controls/VXPopupButton.h"
#include "library/effects/LibraryFilters.h"
#include "library/foundation/VXAlert.h"
#include "library/interface/VXChildSupportWindow.h"
#include "library/panels/VXWindowDrawer.h"
#include "platform/appkit/ProgressWindow.h"
#include "platform/controls/TextField.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/EventLoopSpinning.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/imaging/ImageMetadata.h"
#include "support/DesktopPaletteChange.h"
#include "support/PrivateBus.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QDir>
#include <QTest>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QThread>
#include <QImageReader>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

using namespace applicationtest;
using platform::foundation::UserDefaults;

namespace {

// A desktop portal that takes every request to change the desktop picture and then gives the
// answer it is told: 0 the desktop took the picture, 2 it refused. It answers on a thread of its
// own, so that the program's blocking call from the main thread is answered.
class WallpaperPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Wallpaper")
public:
    bool start(const QString &busAddress)
    {
        QDBusConnection bus = QDBusConnection::connectToBus(busAddress, connectionName);
        const bool registered = bus.isConnected() && bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))
                                && bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), this,
                                                      QDBusConnection::ExportAllSlots);
        m_thread.start();
        moveToThread(&m_thread);
        return registered;
    }
    void stop()
    {
        QDBusConnection(connectionName).unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
        QThread *mainThread = QCoreApplication::instance()->thread();
        QMetaObject::invokeMethod(this, [this, mainThread] { moveToThread(mainThread); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
        QDBusConnection::disconnectFromBus(connectionName);
    }
    std::atomic<int> requests{0};
    std::atomic<uint> answer{2};

public slots:
    QDBusObjectPath SetWallpaperURI(const QString &, const QString &, const QVariantMap &options, const QDBusMessage &message)
    {
        ++requests;
        // The request's object, named as the portal names it, gives the answer.
        const QString caller = message.service().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString request = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                    .arg(caller, options.value(QStringLiteral("handle_token")).toString());
        QDBusMessage response = QDBusMessage::createSignal(request, QStringLiteral("org.freedesktop.portal.Request"),
                                                           QStringLiteral("Response"));
        response << answer.load() << QVariantMap();
        QDBusConnection(connectionName).send(response);
        return QDBusObjectPath(request);
    }

private:
    static inline const QString connectionName = QStringLiteral("fake-wallpaper-portal");
    QThread m_thread;
};

class ExportPanelTest : public ExportPanelFixture {};

}  // namespace

TEST(ExportSizes, ChoicesFitTheirSquareAndPixelBudget)
{
    struct Case {
        double ratio;
        int choice;
        QSize size;
    };
    const std::vector<Case> cases = {{1.5, 0, {866, 577}},   {1.5, 1, {2000, 1333}},  {1.5, 2, {4000, 2667}},
                                     {0.75, 0, {612, 816}},  {0.75, 1, {1500, 2000}}, {0.75, 2, {3000, 4000}},
                                     {1.5, 7, {866, 577}}};
    for (const Case &entry : cases)
        EXPECT_EQ(LMExportController::sizeForChoice(entry.choice, entry.ratio), entry.size) << entry.ratio << " " << entry.choice;
    EXPECT_EQ(LMExportController::adaptedSize({3000, 1}, false, 1.5), QSize(3000, 2000));
    EXPECT_EQ(LMExportController::adaptedSize({1, 1000}, true, 1.5), QSize(1500, 1000));
    EXPECT_EQ(LMExportController::sizeInside(QSize(1440, 900), 1.5), QSize(1350, 900));
    EXPECT_EQ(LMExportController::sizeOutside(QSize(1440, 900), 1.5), QSize(1440, 960));
}

TEST(ExportSizes, SavedSizesStayWithinOneMaximumAndMinimum)
{
    struct Case {
        QSize typed;
        double ratio;
        QSize kept;
    };
    const std::vector<Case> cases = {
        {{3000, 2000}, 1.5, {3000, 2000}},   {{12000, 8000}, 1.5, {12000, 8000}}, {{24000, 16000}, 1.5, {16000, 10667}},
        {{12000, 20000}, 0.6, {9600, 16000}}, {{30, 20}, 1.5, {75, 50}},           {{40, 60}, 0.5, {50, 100}},
        {{16001, 16001}, 1.0, {16000, 16000}}};
    for (const Case &entry : cases)
        EXPECT_EQ(LMExportController::verifiedDiskSize(entry.typed, entry.ratio), entry.kept) << entry.typed.width();
}

TEST(DesktopPicture, TheCheckBoxAndPictureFollowTheScreenShape)
{
    struct Case {
        double ratio;
        bool enhanceShown, enhanceOn;
        bool enhance;
        QSize picture;
        bool extend, unscaled;
    };
    const QSize screen(1440, 900);
    const std::vector<Case> cases = {{1.5, true, false, false, {1440, 960}, false, false},
                                     {1.5, true, false, true, {1350, 900}, true, true},
                                     {4.0 / 3.0, true, true, true, {1200, 900}, true, true},
                                     {4.0 / 3.0, true, true, false, {1200, 900}, false, true},
                                     {1.6, false, false, false, {1440, 900}, false, false}};
    for (const Case &entry : cases) {
        EXPECT_EQ(LMExportController::enhanceState(entry.ratio, screen), std::make_pair(entry.enhanceShown, entry.enhanceOn))
            << entry.ratio;
        const LMExportController::WallpaperPlan plan = LMExportController::wallpaperPlan(entry.ratio, screen, entry.enhance);
        EXPECT_EQ(plan.pictureSize, entry.picture) << entry.ratio << " " << entry.enhance;
        EXPECT_EQ(plan.extend, entry.extend) << entry.ratio << " " << entry.enhance;
        EXPECT_EQ(plan.unscaled, entry.unscaled) << entry.ratio << " " << entry.enhance;
    }
}

TEST(DesktopPicture, APlainFileOfTheFolderNameIsMovedAside)
{
    QTemporaryDir pictures;
    QFile plain(pictures.filePath(QStringLiteral("Quorvanta")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const std::optional<QString> folder = LMExportController::wallpaperFolder(pictures.path());
    ASSERT_TRUE(folder);
    EXPECT_TRUE(QFileInfo(*folder).isDir());
    EXPECT_TRUE(QFileInfo(pictures.filePath(QStringLiteral("Quorvanta.error"))).isFile());
}

TEST(DesktopServices, DesktopEntriesGiveArgumentListsNeverAShellLine)
{
    EXPECT_EQ(LMLinuxDesktopServices::commandFromExec(QStringLiteral("viewer --new %U")),
              QStringList({QStringLiteral("viewer"), QStringLiteral("--new"), QStringLiteral("%f")}));
    EXPECT_EQ(LMLinuxDesktopServices::commandFromExec(QStringLiteral("\"/opt/My Viewer/run\" %i %f")),
              QStringList({QStringLiteral("/opt/My Viewer/run"), QStringLiteral("%f")}));
    // Shell words stay plain arguments of the program.
    EXPECT_EQ(LMLinuxDesktopServices::commandFromExec(QStringLiteral("viewer; rm -rf ~")),
              QStringList({QStringLiteral("viewer;"), QStringLiteral("rm"), QStringLiteral("-rf"), QStringLiteral("~"),
                           QStringLiteral("%f")}));
}

TEST_F(ExportPanelTest, ThePanelOpensOnSaveToDiskAndFillsTheSizeFromTheCanvas)
{
    openDrawer();
    ASSERT_EQ(panel->listController()->rows().size(), 4);
    EXPECT_EQ(panel->listController()->selectedRow(), panel->diskEntry());
    auto *width = control<QLineEdit>("diskWidth");
    auto *height = control<QLineEdit>("diskHeight");
    // Each typed digit brings the other side along.
    ASSERT_TRUE(typeIntoField(width, QStringLiteral("3000"), false));
    EXPECT_EQ(height->text(), QStringLiteral("2000"));
    ASSERT_TRUE(typeIntoField(height, QStringLiteral("1000"), false));
    EXPECT_EQ(width->text(), QStringLiteral("1500"));
    // Return keeps a side within its bounds.
    ASSERT_TRUE(typeIntoField(width, QStringLiteral("30")));
    EXPECT_EQ(width->text(), QStringLiteral("75"));
    EXPECT_EQ(height->text(), QStringLiteral("50"));
}

TEST_F(ExportPanelTest, ASavedJpegCarriesOrientationOneAndTheSoftwareText)
{
    const QString path = folder.filePath(QStringLiteral("Saved.jpg"));
    openDrawer();
    ASSERT_TRUE(typeIntoField(control("diskWidth"), QStringLiteral("600")));
    {
        const auto answer = typeIntoNextPanel(path);
        ASSERT_TRUE(pressAndWait("diskButton"));
        ASSERT_TRUE(answer->answered) << "no save panel";
    }
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QImageReader(path).size(), QSize(600, 400));
    const std::optional<QVariantMap> properties = platform::imaging::ImageMetadata::read(path);
    ASSERT_TRUE(properties);
    EXPECT_EQ(properties->value(QStringLiteral("Orientation")).toInt(), 1);
    EXPECT_EQ(properties->value(QStringLiteral("{TIFF}")).toMap().value(QStringLiteral("Software")).toString(),
              QStringLiteral("Created with Quorvanta"));
    EXPECT_TRUE(alerts.isEmpty());
}

// A width typed and left without Return, then Save... clicked: the picture is saved at the typed
// width, not at the one the field showed before; one beyond the largest side is brought within it
// when Save is clicked, before anything is rendered (that export is cancelled once under way).
TEST_F(ExportPanelTest, AWidthTypedWithoutReturnIsTheOneSaved)
{
    const struct {
        const char *typed;
        QSize saved;
        bool waitedFor;  // else cancelled in its progress window
    } cases[] = {{"900", {900, 600}, true}, {"20000", {16000, 10667}, false}};
    openDrawer();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString path = folder.filePath(QStringLiteral("Typed%1.jpg").arg(QLatin1String(c.typed)));
        ASSERT_TRUE(typeIntoField(control("diskWidth"), QLatin1String(c.typed), false));
        auto *save = control<QPushButton>("diskButton");
        {
            const auto answer = typeIntoNextPanel(path);
            ASSERT_TRUE(clickVisible(save));
            ASSERT_TRUE(answer->answered) << "no save panel";
        }
        EXPECT_EQ(control<QLineEdit>("diskWidth")->text().toInt(), c.saved.width());
        EXPECT_EQ(control<QLineEdit>("diskHeight")->text().toInt(), c.saved.height());
        if (c.waitedFor) {
            ASSERT_TRUE(testsupport::spinEventLoopUntil([this, save] { return !panel->isWaiting(save); }));
            runQueued();
            EXPECT_EQ(QImageReader(path).size(), c.saved);
        } else {
            ASSERT_EQ(panel->runningExports().size(), 1);
            auto *cancel = panel->runningExports().front()->progressWindow()->findChild<QPushButton *>();
            ASSERT_TRUE(cancel);
            ASSERT_TRUE(clickVisible(cancel));
            ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return panel->runningExports().isEmpty(); }));
            EXPECT_FALSE(QFileInfo::exists(path));
        }
    }
    EXPECT_TRUE(alerts.isEmpty());
}

// A blank document with a text holder and then an empty image holder added from the tool bar,
// saved to disk after each: the picture is white wherever the text is not, with no mark of the
// empty background's or the empty holder's place, which only the canvas shows.
TEST_F(ExportPanelTest, AnExportShowsNoMarkOfAnEmptyPlace)
{
    struct Case {
        const char *button;
        QString file;
    };
    const Case cases[] = {{"addTextButton", QStringLiteral("Text.jpg")}, {"addImageButton", QStringLiteral("Image.jpg")}};
    // The holders are added one after the other, the text first, each export after its holder.
    size_t added = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        auto *add = document->window()->findChild<QWidget *>(QLatin1String(c.button));
        ASSERT_TRUE(add);
        ASSERT_TRUE(testsupport::spinEventLoopUntil([add] { return bool(isClickable(add)); })) << isClickable(add);
        ASSERT_TRUE(clickVisible(add));
        ++added;
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this, added] { return document->theme()->holders().size() == added; }));
        settleEvents();
        if (!panel->windowDrawer()->isOpen())
            openDrawer();
        ASSERT_TRUE(typeIntoField(control("diskWidth"), QStringLiteral("600")));
        const QString path = folder.filePath(c.file);
        {
            const auto answer = typeIntoNextPanel(path);
            ASSERT_TRUE(pressAndWait("diskButton"));
            ASSERT_TRUE(answer->answered) << "no save panel";
        }
        const QImage picture(path);
        ASSERT_EQ(picture.size(), QSize(600, 400));
        // Above and below the middle band, where the new text stands, every pixel is white.
        int marked = 0;
        for (int y = 0; y < picture.height(); ++y) {
            if (y > picture.height() * 0.3 && y < picture.height() * 0.7)
                continue;
            for (int x = 0; x < picture.width(); ++x)
                marked += qGray(picture.pixel(x, y)) < 240 ? 1 : 0;
        }
        EXPECT_EQ(marked, 0) << "pixels of a mark or a grey background";
    }
}

// Another program watching the folder (inotify, on a thread of its own) reads the export each
// time its name appears or changes: it finds the whole picture every time, never an empty or a
// half-written file, and nothing else is left in the folder.
TEST_F(ExportPanelTest, AnExportIsNeverSeenEmptyOrHalfWritten)
{
    const QString path = folder.filePath(QStringLiteral("Big.jpg"));
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(folder.path()).constData(),
                                  IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO), 0);
    std::atomic<bool> finished = false;
    std::vector<QByteArray> seen;
    std::thread watcher([&] {
        char buffer[4096] __attribute__((aligned(__alignof__(struct inotify_event))));
        while (!finished) {
            pollfd waiting{watch, POLLIN, 0};
            if (::poll(&waiting, 1, 20) <= 0)
                continue;
            const ssize_t length = ::read(watch, buffer, sizeof buffer);
            for (ssize_t offset = 0; offset < length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + offset);
                if (event->len > 0 && QByteArray(event->name) == "Big.jpg") {
                    QFile file(path);
                    if (file.open(QIODevice::ReadOnly))
                        seen.push_back(file.readAll());
                }
                offset += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
    });
    openDrawer();
    ASSERT_TRUE(typeIntoField(control("diskWidth"), QStringLiteral("3000")));
    {
        const auto answer = typeIntoNextPanel(path);
        ASSERT_TRUE(pressAndWait("diskButton"));
        ASSERT_TRUE(answer->answered) << "no save panel";
    }
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return QFileInfo::exists(path); }));
    runQueued();
    QTest::qWait(200);
    finished = true;
    watcher.join();
    ::close(watch);
    ASSERT_FALSE(seen.empty());
    for (const QByteArray &contents : seen) {
        EXPECT_GT(contents.size(), 1000);
        EXPECT_TRUE(contents.endsWith("\xff\xd9")) << "a JPEG cut at " << contents.size() << " bytes";
    }
    EXPECT_EQ(QImageReader(path).size(), QSize(3000, 2000));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("Big.jpg"), QStringLiteral("Pictures")}));
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(ExportPanelTest, TheApplicationDefaultIsKeptOnSuccessAndUnchangedOnFailure)
{
    openDrawer();
    openRow(panel->libraryEntry());
    EXPECT_EQ(titleOf(library()), QStringLiteral("Viewer"));
    EXPECT_EQ(library()->title(), QStringLiteral("Viewer"));
    // Another application through the last item takes the slot at index 3.
    {
        // The person picks the last application of the list and presses OK.
        NextModalDialog<QInputDialog> picker([](QInputDialog *dialog) {
            auto *names = dialog->findChild<QComboBox *>();
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            ASSERT_TRUE(names && buttons);
            // Tab brings the keyboard to the list, if it has not got it as the picker opens.
            ASSERT_TRUE(tabInto(names));
            pressWhereFocused(Qt::Key_End);
            EXPECT_TRUE(clickVisible(buttons->button(QDialogButtonBox::Ok)));
        });
        ASSERT_TRUE(chooseFromPopup(library(), QStringLiteral("Other Application…")));
        ASSERT_TRUE(picker.shown());
    }
    EXPECT_EQ(library()->selectedIndex(), LMExportController::chosenApplicationIndex);
    EXPECT_EQ(library()->title(), QStringLiteral("Painter"));
    ASSERT_TRUE(pressAndWait("libraryButton"));
    ASSERT_EQ(services->opened.size(), 1);
    EXPECT_TRUE(services->opened[0].startsWith(QStringLiteral("Painter:")));
    EXPECT_EQ(QImageReader(services->opened[0].section(QLatin1Char(':'), 1)).size(), QSize(4000, 2667));
    EXPECT_EQ(UserDefaults::standard().stringForKey(LMExportController::exportLibraryKey), QStringLiteral("Painter"));

    // Cancelling the chooser returns to the application chosen before.
    {
        NextModalDialog<QInputDialog> picker([](QInputDialog *dialog) {
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            ASSERT_TRUE(buttons);
            EXPECT_TRUE(clickVisible(buttons->button(QDialogButtonBox::Cancel)));
        });
        ASSERT_TRUE(chooseFromPopup(library(), QStringLiteral("Other Application…")));
        ASSERT_TRUE(picker.shown());
    }
    EXPECT_EQ(library()->title(), QStringLiteral("Painter"));

    services->opens = false;
    ASSERT_TRUE(chooseFromPopup(library(), QStringLiteral("Viewer")));
    EXPECT_EQ(library()->title(), QStringLiteral("Viewer"));
    ASSERT_TRUE(pressAndWait("libraryButton"));
    EXPECT_EQ(UserDefaults::standard().stringForKey(LMExportController::exportLibraryKey), QStringLiteral("Painter"));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0], QStringLiteral("Export Problem|Could not open image in Viewer"));
}

TEST_F(ExportPanelTest, AnEarlierChosenApplicationShowsInItsSlotWhenThePanelLoads)
{
    // Chosen before: the next window's drawer has it in its slot.
    UserDefaults::standard().setObject(QStringLiteral("Painter"), LMExportController::exportLibraryKey);
    closeAndOpenAgain();
    openDrawer();
    openRow(panel->libraryEntry());
    ASSERT_TRUE(library() && library()->popupMenu());
    EXPECT_EQ(library()->selectedIndex(), LMExportController::chosenApplicationIndex);
    EXPECT_EQ(library()->title(), QStringLiteral("Painter"));
    EXPECT_EQ(library()->popupMenu()->actions().size(), LMExportController::libraryItemsWithChosen);
}

TEST_F(ExportPanelTest, DesktopPicturesAreCountedAndSetThroughTheDesktop)
{
    openDrawer();
    openRow(panel->wallpaperEntry());
    ASSERT_TRUE(pressAndWait("wallpaperButton"));
    ASSERT_TRUE(pressAndWait("wallpaperButton"));
    ASSERT_EQ(services->desktopPictures.size(), 2);
    const QString base = document->theme()->fileBaseName();
    EXPECT_EQ(QFileInfo(services->desktopPictures[0].file).fileName(), base + QStringLiteral(".jpg"));
    EXPECT_EQ(QFileInfo(services->desktopPictures[1].file).fileName(), base + QStringLiteral(" 1.jpg"));
    EXPECT_EQ(QFileInfo(services->desktopPictures[0].file).dir().dirName(), QStringLiteral("Quorvanta"));
    EXPECT_TRUE(platform::imaging::ImageMetadata::read(services->desktopPictures[0].file));

    services->sets = false;
    ASSERT_TRUE(pressAndWait("wallpaperButton"));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].startsWith(QStringLiteral("Problem creating Wallpaper|Could not set Desktop for this reason: no desktop")));
}

// This desktop's own services on a desktop that shows no picture it is given (no portal that sets
// one, no GNOME desktop): the picture is written, and the person is told it could not be set.
TEST_F(ExportPanelTest, ADesktopThatCannotShowThePictureIsReported)
{
    if (QDBusConnection::sessionBus().isConnected() && QDBusConnection::sessionBus().interface()
        && QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.portal.Desktop")))
        GTEST_SKIP() << "a desktop portal runs here: it would change this desktop's picture";
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
    qputenv("XDG_CURRENT_DESKTOP", "openbox");
    // The real services, but the pictures folder of the test.
    class PicturesHere : public LMLinuxDesktopServices {
    public:
        QString folder;
        std::optional<QString> picturesFolder(QString *) override { return folder; }
    };
    auto services = std::make_unique<PicturesHere>();
    services->folder = folder.filePath(QStringLiteral("Pictures"));
    LMDesktopServices::setShared(std::move(services));
    openDrawer();
    openRow(panel->wallpaperEntry());
    ASSERT_TRUE(pressAndWait("wallpaperButton"));
    qputenv("XDG_CURRENT_DESKTOP", desktop);
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("Pictures/Quorvanta"))).entryList(QDir::Files).size(), 1);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].startsWith(QStringLiteral("Problem creating Wallpaper|Could not set Desktop for this reason: ")))
        << alerts[0].toStdString();
}

// The desktop portal's answer decides: a picture the desktop took is set without a word, one it
// refused is reported; the picture stays in the folder either way.
TEST_F(ExportPanelTest, TheDesktopPortalsAnswerDecidesWhetherThePictureIsReportedAsNotSet)
{
    testsupport::PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    WallpaperPortal portal;
    ASSERT_TRUE(portal.start(bus.address()));
    const QString client = QStringLiteral("export-test-client");
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
    qputenv("XDG_CURRENT_DESKTOP", "openbox");
    class PicturesHere : public LMLinuxDesktopServices {
    public:
        using LMLinuxDesktopServices::LMLinuxDesktopServices;
        QString folder;
        std::optional<QString> picturesFolder(QString *) override { return folder; }
    };
    auto services = std::make_unique<PicturesHere>(QDBusConnection::connectToBus(bus.address(), client));
    services->folder = folder.filePath(QStringLiteral("Pictures"));
    LMDesktopServices::setShared(std::move(services));
    openDrawer();
    openRow(panel->wallpaperEntry());
    const struct {
        uint answer;
        qsizetype alerts;
    } cases[] = {{0, 0}, {2, 1}};
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.answer);
        portal.answer = entry.answer;
        EXPECT_TRUE(pressAndWait("wallpaperButton"));
        EXPECT_EQ(alerts.size(), entry.alerts);
    }
    LMDesktopServices::setShared(nullptr);
    qputenv("XDG_CURRENT_DESKTOP", desktop);
    portal.stop();
    QDBusConnection::disconnectFromBus(client);
    EXPECT_EQ(portal.requests, 2);
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("Pictures/Quorvanta"))).entryList(QDir::Files).size(), 2);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].startsWith(QStringLiteral("Problem creating Wallpaper|Could not set Desktop for this reason: ")))
        << alerts[0].toStdString();
}

TEST_F(ExportPanelTest, SharingListsTheServicesAndReportsAFailedShare)
{
    openDrawer();
    openRow(panel->mountainEntry());
    // The sizes are named by the pixels each gives this canvas (3:2).
    auto *sizes = control<VXPopupButton>("mountainSizeButton");
    ASSERT_TRUE(sizes && sizes->popupMenu());
    QStringList titles;
    for (QAction *item : sizes->popupMenu()->actions())
        titles << item->text();
    EXPECT_EQ(titles, QStringList({QStringLiteral("Small (866 × 577 pixels)"), QStringLiteral("Medium (2000 × 1333 pixels)"),
                                   QStringLiteral("Large (4000 × 2667 pixels)")}));
    EXPECT_EQ(sizes->title(), titles[0]);
    ASSERT_TRUE(pressAndWait("mountainGenerate"));
    const QList<VXButton *> buttons = panel->sharingButtons();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[1]->title(), QStringLiteral("Mail"));
    ASSERT_TRUE(clickVisible(buttons[0]));
    ASSERT_EQ(services->sharedTexts.size(), 1);
    EXPECT_EQ(services->sharedTexts[0],
              QStringLiteral("clipboard:%1 created with Quorvanta:866").arg(document->theme()->displayName()));
    services->shares = false;
    ASSERT_TRUE(clickVisible(buttons[1]));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].contains(QStringLiteral("share failed")));

    // Prepared once, the picture is prepared again only for another size.
    EXPECT_FALSE(control<QPushButton>("mountainGenerate")->isEnabled());
    ASSERT_TRUE(chooseFromPopup(sizes, titles[2]));
    EXPECT_EQ(sizes->title(), titles[2]);
    ASSERT_TRUE(pressAndWait("mountainGenerate"));
    services->shares = true;
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return panel->sharingButtons().size() == 2; }));
    ASSERT_TRUE(clickVisible(panel->sharingButtons()[0]));
    ASSERT_EQ(services->sharedTexts.size(), 3);
    EXPECT_TRUE(services->sharedTexts[2].endsWith(QStringLiteral(":4000")));
}

TEST_F(ExportPanelTest, AFullScreenWindowLeavesFullScreenBeforeTheDesktopPictureIsSet)
{
    QWidget *window = document->window();
    window->showFullScreen();
    runQueued();
    ASSERT_TRUE(window->isFullScreen());
    std::optional<bool> fullScreenWhenSet;
    services->whenSettingDesktop = [&] { fullScreenWhenSet = window->isFullScreen(); };
    openDrawer();
    openRow(panel->wallpaperEntry());
    ASSERT_TRUE(clickVisible(control("wallpaperButton")));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return fullScreenWhenSet.has_value(); }));
    EXPECT_FALSE(*fullScreenWhenSet);
    EXPECT_EQ(services->desktopPictures.size(), 1);
}

// Edit › Preferences… (Ctrl+,) names what "AutoOpenMLSharing" does, and its check box decides
// how Ctrl+E brings the drawer out: on, the sharing row opens once the drawer is out and
// prepares its picture, without a progress window, at every showing; off, "Save to Disk" is open
// and the sharing row stays closed.
TEST_F(ExportPanelTest, ThePreferenceOpensTheSharingRowAtEveryShowing)
{
    const auto preferencesBox = [this]() -> QAbstractButton * {
        pressInWindow(Qt::Key_Comma);
        QAbstractButton *box = nullptr;
        EXPECT_TRUE(testsupport::spinEventLoopUntil([&box] {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (window->objectName() == QStringLiteral("preferencesWindow") && window->isActiveWindow())
                    box = window->findChild<QAbstractButton *>(QStringLiteral("autoOpenSharingBox"));
            return box != nullptr;
        }));
        return box;
    };
    for (const bool opensSharing : {true, false}) {
        SCOPED_TRACE(opensSharing ? "on" : "off");
        QAbstractButton *box = preferencesBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text(), QStringLiteral("Open Share and prepare its picture each time the export panel opens"));
        EXPECT_NE(box->isChecked(), opensSharing);
        ASSERT_TRUE(clickVisible(box, QPoint(5, box->height() / 2)));
        EXPECT_EQ(UserDefaults::standard().boolForKey(LMExportController::autoOpenSharingKey), opensSharing);
        QTest::keyClick(box->window(), Qt::Key_Escape);
        // Twice: the first showing, and a later one.
        for (int showing = 0; showing < 2; ++showing) {
            pressInWindow(Qt::Key_E);
            Tessarine::VXListRowView *expected = opensSharing ? panel->mountainEntry() : panel->diskEntry();
            // On, the picture is prepared and the desktop's ways to share it are listed.
            ASSERT_TRUE(testsupport::spinEventLoopUntil([this, expected, opensSharing] {
                return panel->windowDrawer()->isOpen() && panel->listController()->selectedRow() == expected
                       && !expected->contentView()->isHidden() && panel->runningExports().isEmpty()
                       && panel->sharingButtons().size() == (opensSharing ? 2 : 0);
            })) << "showing " << showing << ": " << panel->sharingButtons().size() << " ways to share";
            EXPECT_EQ(panel->mountainEntry()->contentView()->isHidden(), !opensSharing);
            pressInWindow(Qt::Key_E);
            ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return !panel->windowDrawer()->isOpen(); }));
        }
    }
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QProgressDialog *>(window) && window->isVisible()) << "a progress window showed";
}

// The drawer comes to rest with its rows in the same places at every showing, whichever row the
// person used before, so that a click where a row's title was lands on that row again.
TEST_F(ExportPanelTest, TheRowsRestInTheSamePlacesAtEveryShowing)
{
    using Tessarine::VXListRowView;
    for (const bool opensSharing : {false, true}) {
        SCOPED_TRACE(opensSharing ? "sharing opens" : "sharing stays closed");
        UserDefaults::standard().setBool(opensSharing, LMExportController::autoOpenSharingKey);
        VXListRowView *resting = opensSharing ? panel->mountainEntry() : panel->diskEntry();
        const auto showAndRest = [this, resting] {
            pressInWindow(Qt::Key_E);
            ASSERT_TRUE(testsupport::spinEventLoopUntil([this, resting] {
                return panel->windowDrawer()->isOpen() && panel->windowDrawer()->drawerWindow()->width() == panel->view()->width()
                       && panel->listController()->selectedRow() == resting && !resting->contentView()->isHidden()
                       && panel->runningExports().isEmpty()
                       && (resting != panel->mountainEntry() || panel->sharingButtons().size() == 2);
            }));
        };
        const auto places = [this] {
            QList<int> tops;
            for (VXListRowView *row : panel->listController()->rows())
                tops.append(row->mapTo(panel->view(), QPoint(0, 0)).y());
            return tops;
        };
        showAndRest();
        const QList<int> first = places();
        Tessarine::VXListHeaderView *wallpaper = panel->wallpaperEntry()->header();
        const QPoint place = wallpaper->mapTo(panel->view(), wallpaper->rect().center());
        for (int showing = 0; showing < 2; ++showing) {
            // The click where the desktop picture's title is: that row opens.
            QWidget *there = panel->view()->childAt(place);
            ASSERT_TRUE(there && (there == wallpaper || wallpaper->isAncestorOf(there)))
                << "showing " << showing << " finds " << describedWidget(there).toStdString();
            ASSERT_TRUE(clickVisible(there, there->mapFrom(panel->view(), place)));
            ASSERT_TRUE(testsupport::spinEventLoopUntil([this] {
                return panel->listController()->selectedRow() == panel->wallpaperEntry()
                       && !panel->wallpaperEntry()->contentView()->isHidden();
            }));
            pressInWindow(Qt::Key_E);
            ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return !panel->windowDrawer()->isOpen(); }));
            showAndRest();
            EXPECT_EQ(places(), first) << "showing " << showing;
        }
        pressInWindow(Qt::Key_E);
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return !panel->windowDrawer()->isOpen(); }));
    }
}

// The drawer brought out by Ctrl+E, then the desktop switched to its dark look and back: the
// rows and their titles follow at once.
TEST_F(ExportPanelTest, RowsAndTheirTitlesFollowTheAppearance)
{
    using Tessarine::VXListRowView;
    pressInWindow(Qt::Key_E);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] {
        return panel->windowDrawer()->isOpen() && panel->windowDrawer()->drawerWindow()->width() == panel->view()->width()
               && panel->listController()->selectedRow() == panel->diskEntry();
    }));
    DesktopPaletteChange desktop;
    for (const bool isDark : {true, false}) {
        SCOPED_TRACE(isDark ? "dark" : "light");
        desktop.set(isDark);
        runQueued();
        for (VXListRowView *row : {panel->diskEntry(), panel->libraryEntry()}) {
            QWidget *header = row->header();
            ASSERT_TRUE(isWhollyVisible(header));
            // The header's own fill, read from a rendering of it (never compared with a stored one).
            const QImage drawn = header->grab().toImage();
            ASSERT_FALSE(drawn.isNull());
            const QColor fill = drawn.pixelColor(4, drawn.height() / 2);
            EXPECT_EQ(fill.lightnessF() < 0.5, isDark) << "selected " << row->isSelected();
            if (!row->isSelected()) {
                EXPECT_EQ(row->header()->titleLabel()->textColour().lightnessF() > 0.5, isDark);
            }
        }
    }
}

// Each click goes through the drawer's window to whatever lies under the pointer, as a person's
// does. A row opens wherever on its header it is clicked; the list stays packed from its top,
// so the first row never moves and no band opens above the rows; nothing paints inside
// another's painting on the way.
TEST_F(ExportPanelTest, ARowOpensByAClickAnywhereOnItsHeaderAndTheListKeepsItsTop)
{
    using Tessarine::VXListRowView;
    const PainterWarnings painterWarnings;
    // Ctrl+E, File › Export…'s key.
    pressInWindow(Qt::Key_E);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] {
        // Slid out whole, on the row used first.
        return panel->windowDrawer()->isOpen() && panel->windowDrawer()->drawerWindow()->width() == panel->view()->width()
               && panel->listController()->selectedRow() == panel->diskEntry()
               && !panel->diskEntry()->contentView()->isHidden();
    }));
    const QList<VXListRowView *> rows = panel->listController()->rows();
    const auto topOf = [this](QWidget *view) { return view->mapTo(panel->view(), QPoint(0, 0)).y(); };
    const int listTop = topOf(rows.first());
    const auto packed = [&rows, &topOf, listTop] {
        int expected = listTop;
        for (VXListRowView *row : rows) {
            if (topOf(row) != expected)
                return false;
            expected += row->height();
        }
        return true;
    };
    // The rows' places, for a failure's message.
    const auto places = [&rows, &topOf, this] {
        std::string text = "selected " + std::to_string(rows.indexOf(panel->listController()->selectedRow())) + ";";
        for (VXListRowView *row : rows)
            text += " " + std::to_string(topOf(row)) + "+" + std::to_string(row->height());
        return text;
    };
    ASSERT_TRUE(testsupport::spinEventLoopUntil(packed)) << places();

    const struct {
        VXListRowView *row;
        double across;  // where on the header, as a share of its width
    } clicks[] = {
        {panel->libraryEntry(), 0.5}, {panel->wallpaperEntry(), 0.1}, {panel->diskEntry(), 0.3},
        {panel->wallpaperEntry(), 0.7}, {panel->libraryEntry(), 0.97},
    };
    for (const auto &click : clicks) {
        Tessarine::VXListHeaderView *header = click.row->header();
        const QPoint onHeader(int(header->width() * click.across), header->height() / 2);
        ASSERT_TRUE(clickVisible(header, onHeader));
        int furthestMove = 0;
        ASSERT_TRUE(testsupport::spinEventLoopUntil([&] {
            furthestMove = std::max(furthestMove, std::abs(topOf(rows.first()) - listTop));
            return panel->listController()->selectedRow() == click.row && !click.row->contentView()->isHidden()
                   && packed();
        })) << "row " << rows.indexOf(click.row) << " clicked at " << click.across << ": " << places();
        EXPECT_EQ(furthestMove, 0) << "row " << rows.indexOf(click.row);
        for (VXListRowView *row : rows)
            EXPECT_EQ(row->contentView()->isHidden(), row != click.row);
    }
    EXPECT_TRUE(painterWarnings.isEmpty()) << painterWarnings.text().toStdString();
}

#include "ExportPanelTest.moc"
