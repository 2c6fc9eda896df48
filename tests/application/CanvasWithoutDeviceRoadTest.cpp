#include "ExportAndPrintByMenus.h"
#include "HolderFixtures.h"
#include "MenuChoice.h"
#include "PanelAnswers.h"
#include "WoodTableFixture.h"

#include "application/export/LMExportController.h"
#include "platform/foundation/UserDefaults.h"

#include "platform/controls/TabView.h"
#include "platform/controls/TextField.h"
#include "platform/gpu/Device.h"
#include "platform/imaging/ProcessorPath.h"
#include "support/VisibleClick.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QPdfDocument>
#include <QTabBar>

using namespace applicationtest;

namespace {

// Where the processor draws every picture, a person's whole road through a document asks the
// graphics device for nothing: the canvas, the effects, the placement and the saved package's
// preview are all drawn without it. The count of the device's uses is the process's, so the
// road runs in a process of its own (see tests/CMakeLists.txt), which chooses the processor path.
class CanvasWithoutDeviceRoadTest : public WoodTableFixture {
protected:
    CanvasWithoutDeviceRoadTest() : m_usesBefore(platform::gpu::Device::usesSoFar()) {}

    void SetUp() override
    {
        if (qEnvironmentVariable("QUORVANTA_PROCESSOR_PATH") != QLatin1String("1"))
            GTEST_SKIP() << "runs in a process of its own with QUORVANTA_PROCESSOR_PATH=1";
        WoodTableFixture::SetUp();
    }

    // The holder selected by a click on it, unless it is selected already (a click would let it go).
    void select(LMPlaceholderView *holder)
    {
        if (theme->selectedHolder() != holder)
            clickOnCanvas(holder);
        ASSERT_EQ(theme->selectedHolder(), static_cast<LMHolder *>(holder));
    }
    // The photo dropped on the holder as a file manager drops it, once the holder shows it.
    void dropPhoto(LMPlaceholderView *holder, const QString &photo)
    {
        select(holder);
        const QImage before = holder->imageLayer()->contents();
        dropFile(holder, photo);
        shownAfterChange(holder, before);
    }
    // The Effects menu's item chosen for the selected holder; its chain grows by one.
    void chooseEffect(LMPlaceholderView *holder, QAction *item)
    {
        const size_t before = holder->effectsChain().size();
        chooseFromMenu(window, QStringLiteral("effectMenu"), item);
        settleEvents();
        ASSERT_EQ(holder->effectsChain().size(), before + 1) << shownTitle(item).toStdString();
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return everyPictureShown(); }))
            << "the holders' pictures did not arrive after " << shownTitle(item).toStdString();
    }

    // Both holders given the orange photo; the second turned black and white, the first given
    // every item of the Effects menu in turn.
    void decorate()
    {
        const QString photo = holdertest::writePicture(folder.filePath(QStringLiteral("Orange.jpg")), QSize(1200, 900),
                                                       QColor(255, 140, 0));
        dropPhoto(soft, photo);
        dropPhoto(negative, photo);
        // The second first: the first's frames and reflection grow over it.
        select(negative);
        QAction *blackAndWhite = itemTitled(effectMenu(), QStringLiteral("Black & White"));
        ASSERT_TRUE(blackAndWhite);
        chooseEffect(negative, blackAndWhite);
        select(soft);
        const QList<QAction *> effects = effectMenu()->actions();
        ASSERT_GT(effects.size(), 10);
        for (QAction *item : effects)
            chooseEffect(soft, item);
    }

    const qint64 m_usesBefore;
};

}  // namespace

TEST_F(CanvasWithoutDeviceRoadTest, TheCanvasRoadAsksNoDevice)
{
    ASSERT_TRUE(platform::imaging::ProcessorPath::inUse());
    decorate();
    if (HasFatalFailure())
        return;

    // Turned by the Placement tab's fields.
    QWidget *placement = openPlacement(soft);
    ASSERT_TRUE(placement);
    for (const auto &[name, typed] : {std::pair{"rotationYTF", "25"}, std::pair{"rotationXTF", "-10"}}) {
        auto *field = placement->findChild<platform::controls::TextField *>(QLatin1String(name));
        ASSERT_TRUE(field) << name;
        ASSERT_TRUE(typeIntoField(&field->editor(), QLatin1String(typed))) << name;
        settleEvents();
    }
    EXPECT_NEAR(soft->rotationY(), 25, 1e-9);
    EXPECT_NEAR(soft->rotationX(), 350, 1e-9);

    window->resize(1400, 900);
    settleEvents();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return everyPictureShown(); }));

    const QString saved = folder.filePath(QStringLiteral("Orange.Quorvanta"));
    {
        const auto answer = typeIntoNextPanel(saved);
        QApplication::setActiveWindow(window);
        chooseFromMenu(window, QStringLiteral("menuFile"), menuItem(QStringLiteral("actionSave")));
        ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return answer->answered; })) << "no save panel";
    }
    const QString preview = saved + QStringLiteral("/QuickLook/Preview.jpg");
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return QFileInfo::exists(preview) && !document->isDocumentEdited(); }));
    EXPECT_FALSE(QImageReader(preview).size().isEmpty());
    settleEvents();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return everyPictureShown(); }));

    EXPECT_EQ(platform::gpu::Device::usesSoFar() - m_usesBefore, 0) << "the road asked for the device";
}

// The export to disk through File › Export… and the print into a PDF file through File › Print…,
// as a person makes them, draw the whole scene (every holder's effects at the size asked, turned
// in perspective, through the export renderer's painter) without asking the device for anything.
TEST_F(CanvasWithoutDeviceRoadTest, TheExportAndPrintRoadsAskNoDevice)
{
    ASSERT_TRUE(platform::imaging::ProcessorPath::inUse());
    platform::foundation::UserDefaults::standard().setBool(false, LMExportController::autoOpenSharingKey);
    decorate();
    if (HasFatalFailure())
        return;
    // Turned steeply by the Placement tab's field, so that the export draws it in perspective.
    QWidget *placement = openPlacement(soft);
    ASSERT_TRUE(placement);
    auto *turn = placement->findChild<platform::controls::TextField *>(QStringLiteral("rotationYTF"));
    ASSERT_TRUE(turn);
    ASSERT_TRUE(typeIntoField(&turn->editor(), QStringLiteral("40")));
    settleEvents();
    EXPECT_NEAR(soft->rotationY(), 40, 1e-9);

    const QString exported = folder.filePath(QStringLiteral("Orange export.jpg"));
    // A modest width: the road's point is that no step asks the device, which a large picture
    // would only take longer to show on a loaded machine.
    ASSERT_TRUE(exportToDiskByMenu(window, theme, exported, QStringLiteral("1200")));
    EXPECT_EQ(QImageReader(exported).size().width(), 1200);
    const QString pdf = folder.filePath(QStringLiteral("Orange.pdf"));
    ASSERT_TRUE(printIntoPdfByMenu(window, pdf));
    QPdfDocument read;
    ASSERT_EQ(read.load(pdf), QPdfDocument::Error::None);
    EXPECT_EQ(read.pageCount(), 1);
    settleEvents();
    platform::foundation::UserDefaults::standard().removeObject(LMExportController::autoOpenSharingKey);

    EXPECT_EQ(platform::gpu::Device::usesSoFar() - m_usesBefore, 0) << "the export or the print asked for the device";
}
