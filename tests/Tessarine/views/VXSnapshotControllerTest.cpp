#include "Tessarine/views/VXSnapshotController.h"

#include "Tessarine/views/ViewClasses.h"
#include "Tessarine/views/WindowViewClasses.h"

#include "platform/controls/Button.h"
#include "platform/controls/TextField.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLabel>
#include <QUrl>

using Tessarine::VXSnapshotController;
using platform::appkit::Image;

namespace {

Image picture(int width, int height)
{
    QImage bitmap(width, height, QImage::Format_RGB32);
    bitmap.fill(Qt::darkCyan);
    return Image::fromBitmap(bitmap);
}

// A controller whose window is loaded and whose opening requests are recorded.
struct Viewer {
    Viewer()
    {
        Tessarine::registerViewClasses();
        Tessarine::registerWindowViewClasses();
        controller.setOpener([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
    }
    QString nameText() { return controller.outlet<platform::controls::TextField>(QStringLiteral("nameTextField"))->stringValue(); }
    QString timeText() { return controller.outlet<platform::controls::TextField>(QStringLiteral("timeTextField"))->stringValue(); }
    platform::controls::Button *button(const char *name) { return controller.outlet<platform::controls::Button>(QString::fromLatin1(name)); }

    VXSnapshotController controller;
    QList<QUrl> opened;
};

}  // namespace

TEST(VXSnapshotControllerTest, InterfaceFileLoadsAndANewViewerShowsNoImage)
{
    Viewer viewer;
    ASSERT_TRUE(viewer.controller.window());
    EXPECT_EQ(viewer.nameText(), QStringLiteral("no image"));
    EXPECT_EQ(viewer.timeText(), QString());
    EXPECT_FALSE(viewer.controller.hasPrevious());
    EXPECT_FALSE(viewer.controller.hasNext());
    EXPECT_EQ(viewer.controller.snapShotIndex(), 1);
    EXPECT_EQ(viewer.controller.snapShotCount(), 0);
    ASSERT_TRUE(viewer.button("previousButton"));
    EXPECT_FALSE(viewer.button("previousButton")->isEnabled());
    EXPECT_FALSE(viewer.button("nextButton")->isEnabled());
}

TEST(VXSnapshotControllerTest, DescribesTheSourceAndSize)
{
    Viewer viewer;
    viewer.controller.window();
    viewer.controller.addSnapShot(picture(100, 50), QStringLiteral("A"), VXSnapshotController::SourceType::ciImage);
    EXPECT_EQ(viewer.nameText(), QStringLiteral("A (CIImage) - 100.0×50.0"));
    EXPECT_FALSE(viewer.timeText().isEmpty());
    EXPECT_EQ(VXSnapshotController::sourceTypeName(VXSnapshotController::SourceType::layer), QStringLiteral("CALayer"));
    EXPECT_EQ(VXSnapshotController::sourceTypeName(VXSnapshotController::SourceType::view), QStringLiteral("NSView"));
    EXPECT_EQ(VXSnapshotController::sourceTypeName(VXSnapshotController::SourceType::nsImage), QStringLiteral("NSImage"));
}

TEST(VXSnapshotControllerTest, StepsStopAtTheEndsAndTheButtonsFollow)
{
    Viewer viewer;
    viewer.controller.window();
    for (const char *name : {"one", "two", "three"})
        viewer.controller.addSnapShot(picture(10, 10), QString::fromLatin1(name), VXSnapshotController::SourceType::view);
    platform::controls::Button *next = viewer.button("nextButton");
    platform::controls::Button *previous = viewer.button("previousButton");
    ASSERT_TRUE(next && previous);
    EXPECT_TRUE(next->isEnabled());
    previous->performClick();
    EXPECT_EQ(viewer.controller.index(), 0);
    next->performClick();
    next->performClick();
    EXPECT_EQ(viewer.controller.index(), 2);
    EXPECT_FALSE(next->isEnabled());
    next->performClick();
    EXPECT_EQ(viewer.controller.index(), 2);
    EXPECT_TRUE(viewer.nameText().startsWith(QStringLiteral("three (NSView)")));
    EXPECT_TRUE(previous->isEnabled());
}

TEST(VXSnapshotControllerTest, DeleteAllReturnsToNoImage)
{
    Viewer viewer;
    viewer.controller.window();
    for (int i = 0; i < 3; ++i)
        viewer.controller.addSnapShot(picture(10, 10), QStringLiteral("s"), VXSnapshotController::SourceType::layer);
    viewer.controller.setIndex(2);
    viewer.button("deleteAllButton")->performClick();
    EXPECT_EQ(viewer.controller.index(), 0);
    EXPECT_EQ(viewer.controller.snapShotCount(), 0);
    EXPECT_EQ(viewer.nameText(), QStringLiteral("no image"));
    viewer.controller.nextPrevImageWithSender(viewer.button("nextButton"));
    EXPECT_EQ(viewer.controller.index(), 0);
}

TEST(VXSnapshotControllerTest, ShowingWritesAPrivatePngAndOpensOnlyWhatWasWritten)
{
    Viewer viewer;
    EXPECT_FALSE(viewer.controller.showImage());
    EXPECT_TRUE(viewer.opened.isEmpty());
    viewer.controller.addSnapShot(picture(12, 8), QStringLiteral("p"), VXSnapshotController::SourceType::nsImage);
    const std::optional<QString> written = viewer.controller.showImage();
    ASSERT_TRUE(written);
    EXPECT_TRUE(QFileInfo::exists(*written));
    EXPECT_TRUE(written->endsWith(QStringLiteral(".png")));
    ASSERT_EQ(viewer.opened.size(), 1);
    EXPECT_EQ(viewer.opened.front().toLocalFile(), *written);
    EXPECT_EQ(QImage(*written).size(), QSize(12, 8));

    // A picture that cannot be written is not asked to be opened.
    viewer.controller.addSnapShot(Image(), QStringLiteral("empty"), VXSnapshotController::SourceType::nsImage);
    viewer.controller.setIndex(1);
    EXPECT_FALSE(viewer.controller.showImage());
    EXPECT_EQ(viewer.opened.size(), 1);
}
