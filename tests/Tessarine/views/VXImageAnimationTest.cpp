#include "ManualClockFixture.h"
#include "support/TestData.h"

#include "Tessarine/views/VXImageAnimation.h"
#include "Tessarine/views/VXImageButton.h"
#include "Tessarine/views/VXTranslatedTabView.h"
#include "Tessarine/views/WindowViewClasses.h"

#include "platform/appkit/InterfaceLoader.h"

#include "platform/foundation/Bundle.h"

#include <QFileInfo>

using Tessarine::VXImageAnimation;

namespace {

class ImageAnimationTest : public ManualClockFixture {
protected:
    void SetUp() override
    {
        ManualClockFixture::SetUp();
        view.setLookupBundle(&bundle);
    }
    void TearDown() override
    {
        view.stop();
        ManualClockFixture::TearDown();
    }
    QStringList frameNames() const
    {
        QStringList names;
        for (const QString &path : view.framePaths())
            names.append(QFileInfo(path).fileName());
        return names;
    }

    platform::foundation::Bundle bundle{testsupport::testDataPath(QString())};
    VXImageAnimation view;
};

TEST_F(ImageAnimationTest, FramesPlayInPathOrderAtTheFrameRate)
{
    view.setAnimationName(QStringLiteral("Sample"));
    EXPECT_EQ(frameNames(), (QStringList{"frame1.png", "frame10.png", "frame2.png"}))
        << "character order, lower-case png only";
    EXPECT_TRUE(view.isPlaying());
    EXPECT_DOUBLE_EQ(view.timerInterval(), 0.04);
    EXPECT_EQ(view.intrinsicContentSize(), QSizeF(8, 6));

    QList<qint64> shown;
    for (int step = 0; step < 4; ++step) {
        advance(0.04);
        shown.append(view.imageIndex());
    }
    EXPECT_EQ(shown, (QList<qint64>{1, 2, 0, 1})) << "the frames loop";

    view.start();
    EXPECT_EQ(view.imageIndex(), 1) << "starting while playing changes nothing";
    view.stop();
    advance(0.2);
    EXPECT_EQ(view.imageIndex(), 1) << "stopped on the frame it showed";
    view.setFps(10);
    view.start();
    EXPECT_EQ(view.imageIndex(), 0);
    EXPECT_DOUBLE_EQ(view.timerInterval(), 0.1);
}

TEST_F(ImageAnimationTest, AMissingFolderKeepsPlayingAndAnEmptyOneStopsAtTheStart)
{
    view.setAnimationName(QStringLiteral("Sample"));
    advance(0.04);
    view.setAnimationName(QStringLiteral("NoSuchAnimation"));
    EXPECT_TRUE(view.isPlaying());
    EXPECT_EQ(view.framePaths().size(), 3);
    EXPECT_EQ(view.imageIndex(), 1);

    view.setAnimationName(QStringLiteral("Empty"));
    EXPECT_TRUE(view.framePaths().isEmpty());
    EXPECT_FALSE(view.isPlaying()) << "nothing to step through";
    advance(0.2);
    EXPECT_EQ(view.imageIndex(), 0);
    EXPECT_EQ(view.intrinsicContentSize(), QSizeF(0, 0));

    VXImageAnimation unloaded;
    unloaded.start();
    EXPECT_FALSE(unloaded.isPlaying()) << "starting before any load";
    unloaded.drawNextFrame();
    EXPECT_EQ(unloaded.imageIndex(), 0);
}

TEST_F(ImageAnimationTest, TheFrameShownCoversTheBounds)
{
    view.resize(16, 12);
    view.setAnimationName(QStringLiteral("Sample"));
    advance(0.04);
    const QImage drawn = view.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(1, 1), QColor(0, 0, 255)) << "frame10 is second";
    EXPECT_EQ(drawn.pixelColor(15, 11), QColor(0, 0, 255));
}

}  // namespace

TEST(WindowViewClasses, InterfaceFilesPlaceTheViewsAndSetTheirFields)
{
    Tessarine::registerWindowViewClasses();
    platform::appkit::InterfaceLoader loader;
    std::unique_ptr<QWidget> root(loader.loadFile(testsupport::testDataPath(QStringLiteral("WindowViews.ui"))));
    ASSERT_NE(root, nullptr);
    auto *animation = root->findChild<VXImageAnimation *>(QStringLiteral("spinner"));
    ASSERT_NE(animation, nullptr);
    EXPECT_DOUBLE_EQ(animation->fps(), 12.5);
    auto *button = root->findChild<Tessarine::VXImageButton *>(QStringLiteral("removeButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->image().isNull()) << "the framework's Remove image";
    auto *tabs = root->findChild<Tessarine::VXTranslatedTabView *>(QStringLiteral("tabs"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(tabs->isLocalized()) << "translated when the file was loaded";
}
