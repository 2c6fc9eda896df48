// An export runs away from the main thread: the window goes on answering, the progress window
// shows how far it has come and cancels it, closing the document stops it, and a place that takes
// no file is told before anything is rendered. Each export goes through the real drawer and its
// save panel answered by keys.
#include "ExportPanelFixture.h"
#include "ResidentMemory.h"

#include "application/export/LMBackgroundExport.h"
#include "platform/appkit/ProgressWindow.h"
#include "platform/foundation/MainQueue.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QImageReader>
#include <QPointer>
#include <QProgressBar>
#include <QScopeGuard>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace applicationtest;

namespace {

// A small volume mounted read-only on the folder, in a mount namespace of the main thread's own
// (the one that checks the place), which nothing else on the machine sees; false where mounting
// is not allowed.
bool mountReadOnlyVolume(const QString &place)
{
    static const bool ownNamespace =
        ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return ownNamespace && ::mount("tmpfs", QFile::encodeName(place).constData(), "tmpfs", MS_RDONLY, "size=64k") == 0;
}

class ExportRunningTest : public ExportPanelFixture {
protected:
    // The export's progress window as the person sees it: shown, over the document window.
    platform::appkit::ProgressWindow *shownProgress() const
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *progress = qobject_cast<platform::appkit::ProgressWindow *>(window);
                progress && progress->isVisible() && progress->parentWidget() == document->window())
                return progress;
        return nullptr;
    }
    // The size typed into the drawer's width field, then the Save button, its panel answered with
    // the path; true once the panel took the path. The export is under way on return.
    ::testing::AssertionResult saveAt(const QString &path, const QString &width, std::function<void()> meanwhile = {})
    {
        if (!panel->windowDrawer()->isOpen())
            openDrawer();
        if (::testing::AssertionResult typed = typeIntoField(control("diskWidth"), width); !typed)
            return typed;
        const auto answer = typeIntoNextPanel(path, std::move(meanwhile));
        if (::testing::AssertionResult clicked = clickVisible(control<QPushButton>("diskButton")); !clicked)
            return clicked;
        if (!answer->answered)
            return ::testing::AssertionFailure() << "no save panel";
        return ::testing::AssertionSuccess();
    }
    bool exportsEnded() const { return panel->runningExports().isEmpty(); }
    // True once `exporter`'s exports have ended, waited for strip by strip as `bar` shows them: a
    // loaded machine or a sanitized build takes long over a large picture, but every strip comes.
    static bool exportsEndStripByStrip(const LMExportController *exporter, const QPointer<QProgressBar> &shownBar)
    {
        const auto ended = [exporter] { return exporter->runningExports().isEmpty(); };
        int lastShown = -1;
        while (!ended()) {
            if (!testsupport::spinEventLoopUntil([&] { return ended() || !shownBar || shownBar->value() != lastShown; }))
                return false;
            if (!shownBar)
                return testsupport::spinEventLoopUntil(ended);
            lastShown = shownBar->value();
        }
        return true;
    }
    // What the test's folder holds besides the pictures folder, hidden items included.
    QStringList leftInFolder() const
    {
        QStringList entries = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        entries.removeAll(QStringLiteral("Pictures"));
        return entries;
    }
};

}  // namespace

// Work queued on the main thread once the export has written its first strip runs before the
// export ends, while the progress window shows; the bar fills before the picture is in place,
// whole, with nothing left beside it. (An export run on the main thread writes every strip before
// the main thread hears of the first, so the work queued then finds it ended.)
TEST_F(ExportRunningTest, SavingToDiskLeavesTheMainThreadFreeAndShowsHowFarItHasCome)
{
    const QString path = folder.filePath(QStringLiteral("Wide.jpg"));
    ASSERT_TRUE(saveAt(path, QStringLiteral("6000")));
    platform::appkit::ProgressWindow *progress = shownProgress();
    ASSERT_TRUE(progress) << "no progress window over the document window";
    EXPECT_TRUE(panel->isWaiting(control<QPushButton>("diskButton")));
    std::optional<bool> exportEndedWhenQueuedRan;
    bool queued = false;
    int fullestBeforeTheEnd = 0;
    auto *bar = progress->findChild<QProgressBar *>();
    ASSERT_TRUE(bar);
    QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int value) {
        if (QFileInfo::exists(path))
            return;
        fullestBeforeTheEnd = std::max(fullestBeforeTheEnd, value);
        if (value > 0 && !std::exchange(queued, true))
            platform::foundation::MainQueue::async([&] { exportEndedWhenQueuedRan = exportsEnded() || QFileInfo::exists(path); });
    });
    ASSERT_TRUE(testsupport::spinEventLoopUntil(
        [&] { return exportsEnded() && (!queued || exportEndedWhenQueuedRan.has_value()); }));
    ASSERT_GT(fullestBeforeTheEnd, 0) << "the bar never moved";
    EXPECT_FALSE(*exportEndedWhenQueuedRan) << "the main thread waited for the export";
    EXPECT_FALSE(shownProgress());
    EXPECT_FALSE(panel->isWaiting(control<QPushButton>("diskButton")));
    EXPECT_EQ(QImageReader(path).size(), QSize(6000, 4000));
    EXPECT_EQ(leftInFolder(), QStringList({QStringLiteral("Wide.jpg")}));
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('\n')).toStdString();
}

// A width far beyond any picture typed into the drawer Ctrl+E brings out: the fields show the
// largest side and the other following the canvas, the export writes a picture of that side,
// whole at the path with nothing beside it, and the program never holds two gigabytes on the way.
TEST_F(ExportRunningTest, AHugeTypedWidthIsExportedAtTheLargestSideWithinMemory)
{
    pressInWindow(Qt::Key_E);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] {
        return panel->windowDrawer()->isOpen() && panel->windowDrawer()->drawerWindow()->width() == panel->view()->width()
               && panel->listController()->selectedRow() == panel->diskEntry()
               && !panel->diskEntry()->contentView()->isHidden();
    }));
    const bool peakCounted = resetPeakResident();
    const QString path = folder.filePath(QStringLiteral("Huge.jpg"));
    ASSERT_TRUE(saveAt(path, QStringLiteral("99999999")));
    EXPECT_EQ(control<QLineEdit>("diskWidth")->text(), QStringLiteral("16000"));
    EXPECT_EQ(control<QLineEdit>("diskHeight")->text(), QStringLiteral("10667"));
    platform::appkit::ProgressWindow *progress = shownProgress();
    ASSERT_TRUE(progress) << "no progress window over the document window";
    auto *bar = progress->findChild<QProgressBar *>();
    ASSERT_TRUE(bar);
    qint64 mostResident = residentBytes();
    QObject::connect(bar, &QProgressBar::valueChanged, bar, [&mostResident] { mostResident = std::max(mostResident, residentBytes()); });
    ASSERT_TRUE(exportsEndStripByStrip(panel, bar));
    EXPECT_EQ(QImageReader(path).size(), QSize(16000, 10667));
    EXPECT_EQ(leftInFolder(), QStringList({QStringLiteral("Huge.jpg")}));
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(mostResident, 0);
    EXPECT_LT(mostResident, residentBound);
    if (peakCounted) {
        EXPECT_LT(peakResidentBytes(), residentBound);
    }
}

// Cancel in the progress window, pressed as the export starts: nothing at the chosen path,
// nothing hidden beside it, no alert, and the Save button takes clicks again.
TEST_F(ExportRunningTest, CancelInTheProgressWindowLeavesNoFile)
{
    const QString path = folder.filePath(QStringLiteral("Cancelled.jpg"));
    ASSERT_TRUE(saveAt(path, QStringLiteral("12000")));
    platform::appkit::ProgressWindow *progress = shownProgress();
    ASSERT_TRUE(progress) << "no progress window over the document window";
    auto *cancel = progress->findChild<QPushButton *>();
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    ASSERT_TRUE(clickVisible(cancel));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return exportsEnded(); }));
    EXPECT_FALSE(shownProgress());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(leftInFolder(), QStringList());
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(isClickable(control<QPushButton>("diskButton")));
}

// Ctrl+W or Ctrl+Q while the picture is being written: the document closes (the program ends),
// the export stops, and neither the picture nor a part of it is left.
TEST_F(ExportRunningTest, ClosingTheDocumentOrQuittingDuringAnExportLeavesNoFile)
{
    std::optional<int> exitStatus;
    controller->setProgramExit([&exitStatus](int status) { exitStatus = status; });
    const struct {
        const char *what;
        Qt::Key key;
        const char *name;
    } cases[] = {{"closing the document", Qt::Key_W, "Closed.jpg"}, {"quitting", Qt::Key_Q, "Quit.jpg"}};
    for (const auto &each : cases) {
        SCOPED_TRACE(each.what);
        if (!document)
            openClassicalFromChooser();
        const QString path = folder.filePath(QLatin1String(each.name));
        ASSERT_TRUE(saveAt(path, QStringLiteral("12000")));
        ASSERT_TRUE(shownProgress());
        LMExportController *closing = panel;
        pressInWindow(each.key);
        ASSERT_TRUE(testsupport::spinEventLoopUntil(
            [this, closing] { return controller->documents().empty() && closing->runningExports().isEmpty(); }));
        document.reset();
        panel = nullptr;
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_EQ(leftInFolder(), QStringList());
        EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('\n')).toStdString();
        QFile::remove(path);
    }
    EXPECT_EQ(exitStatus, std::optional<int>(0));
}

// Ctrl+W in the progress window, where the keyboard is while the export runs, closes the document
// as in its window: the unsaved document asks first. Cancel keeps the window, and the export
// goes on to write the whole picture; Don't Save closes it, and the export stops leaving nothing.
TEST_F(ExportRunningTest, CtrlWInTheProgressWindowClosesTheDocumentAfterAsking)
{
    const struct {
        const char *what;
        platform::appkit::DocumentPresenter::SaveChangesAnswer answer;
        bool closes;
    } cases[] = {{"cancelled", platform::appkit::DocumentPresenter::SaveChangesAnswer::cancel, false},
                 {"not saved", platform::appkit::DocumentPresenter::SaveChangesAnswer::dontSave, true}};
    for (const auto &each : cases) {
        SCOPED_TRACE(each.what);
        presenter.answer = each.answer;
        presenter.saveQuestions.clear();
        const QString path = folder.filePath(QStringLiteral("%1.jpg").arg(QLatin1String(each.what)));
        ASSERT_TRUE(saveAt(path, QStringLiteral("12000")));
        platform::appkit::ProgressWindow *progress = shownProgress();
        ASSERT_TRUE(progress) << "no progress window over the document window";
        progress->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(progress));
        LMExportController *closing = panel;
        const QPointer<QProgressBar> bar = progress->findChild<QProgressBar *>();
        QTest::keyClick(progress->windowHandle(), Qt::Key_W, Qt::ControlModifier);
        EXPECT_EQ(presenter.saveQuestions, QStringList({document->displayName()}));
        ASSERT_TRUE(exportsEndStripByStrip(closing, bar));
        EXPECT_EQ(controller->documents().empty(), each.closes);
        EXPECT_EQ(QFileInfo::exists(path), !each.closes);
        EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('\n')).toStdString();
    }
    document.reset();
    panel = nullptr;
    EXPECT_EQ(leftInFolder(), QStringList({QStringLiteral("cancelled.jpg")}));
}

// A folder that takes no file is told at once, with the reason and the document's name, before
// anything is rendered: no progress window, no waiting button, no file. Root writes into a
// read-only folder, so that case is left out under root; a disk mounted read-only (said as such,
// not as a want of permission), a folder gone, or a file put in its place, while the panel is
// open holds for everyone.
TEST_F(ExportRunningTest, APlaceThatTakesNoFileIsToldBeforeRendering)
{
    const QString name = document->theme()->displayName();
    bool mounted = false;
    struct Case {
        const char *what;
        bool heldByRoot;
        std::function<void(const QString &place)> before;  // before the panel shows
        std::function<void(const QString &place)> meanwhile;  // while it shows
        QString reason;
    };
    const Case cases[] = {
        {"read-only folder", false, [](const QString &place) { QFile::setPermissions(place, QFile::ReadOwner | QFile::ExeOwner); },
         {}, QStringLiteral("You don't have permission to save in the folder “%1”.")},
        {"folder removed", true, {}, [](const QString &place) { QDir(place).removeRecursively(); },
         QStringLiteral("The folder “%1” does not exist any more.")},
        {"folder on a read-only disk", true,
         [&mounted](const QString &place) { mounted = mountReadOnlyVolume(place); }, {},
         QStringLiteral("The disk “%1” is read-only: nothing can be saved on it.")},
        {"file in the folder's place", true, {},
         [](const QString &place) {
             QDir(place).removeRecursively();
             QFile plain(place);
             plain.open(QIODevice::WriteOnly);
         },
         QStringLiteral("“%1” is a file, not a folder.")},
    };
    int round = 0;
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        if (!each.heldByRoot && ::geteuid() == 0)
            continue;
        const QString place = folder.filePath(QStringLiteral("Album%1").arg(++round));
        ASSERT_TRUE(QDir().mkpath(place));
        if (each.before)
            each.before(place);
        const auto unmount = qScopeGuard([&mounted, place] {
            if (std::exchange(mounted, false))
                ::umount2(QFile::encodeName(place).constData(), MNT_DETACH);
        });
        if (QString::fromLatin1(each.what).contains(QLatin1String("read-only disk")) && !mounted) {
            std::printf("no read-only volume can be mounted here: %s\n", std::strerror(errno));
            continue;
        }
        alerts.clear();
        const QString path = place + QStringLiteral("/Holiday.jpg");
        std::function<void()> meanwhile;
        if (each.meanwhile)
            meanwhile = [&each, place] { each.meanwhile(place); };
        ASSERT_TRUE(saveAt(path, QStringLiteral("3000"), meanwhile));
        EXPECT_FALSE(shownProgress());
        EXPECT_FALSE(panel->isWaiting(control<QPushButton>("diskButton")));
        EXPECT_TRUE(exportsEnded());
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_EQ(alerts[0], QStringLiteral("“%1” could not be exported.|").arg(name) + each.reason.arg(QFileInfo(place).fileName()));
        EXPECT_FALSE(QFileInfo::exists(path));
        QFile::setPermissions(place, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}
