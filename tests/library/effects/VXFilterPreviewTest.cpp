#include "library/effects/VXFilterPreview.h"

#include "platform/appkit/InterfaceLoader.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/imaging/Filter.h"
#include "support/TestData.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using platform::foundation::UserDefaults;

namespace {

const QString exposureDefault = QStringLiteral("QVXPreviewTestExposure");

class FilterPreview : public ::testing::Test {
protected:
    void SetUp() override
    {
        VXFilterPreview::registerClassOnce();
        UserDefaults::standard().setObject(0.75, exposureDefault);
        platform::appkit::InterfaceLoader loader;
        root.reset(loader.loadFile(testsupport::testDataPath("VXFilterPreviewFixture.ui")));
        ASSERT_TRUE(root);
        preview = root->findChild<VXFilterPreview *>(QStringLiteral("preview"));
        ASSERT_TRUE(preview && preview->filter());
    }
    void TearDown() override { UserDefaults::standard().removeObject(exposureDefault); }

    double exposure() const { return preview->filter()->value(QStringLiteral("inputEV")).toDouble(); }

    std::unique_ptr<QWidget> root;
    VXFilterPreview *preview = nullptr;
};

}  // namespace

TEST_F(FilterPreview, BoundInputFollowsItsDefaultFromAwakingOn)
{
    EXPECT_EQ(preview->bindings().value(exposureDefault), QStringLiteral("inputEV"));
    // The default replaced the file's own value at awaking.
    EXPECT_DOUBLE_EQ(exposure(), 0.75);
    UserDefaults::standard().setObject(-2.0, exposureDefault);
    EXPECT_DOUBLE_EQ(exposure(), -2.0);
    // The plain input form sets the value directly; other key paths are not taken.
    EXPECT_TRUE(preview->setValueForKeyPath(QStringLiteral("filter.inputEV"), 1.25));
    EXPECT_DOUBLE_EQ(exposure(), 1.25);
    EXPECT_FALSE(preview->setValueForKeyPath(QStringLiteral("filter."), 3.0));
    EXPECT_FALSE(preview->setValueForKeyPath(QStringLiteral("bind."), QStringLiteral("inputEV")));
    EXPECT_DOUBLE_EQ(exposure(), 1.25);
}

TEST_F(FilterPreview, DrawsTheFilteredImageStretchedInsideABlackOutline)
{
    root->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(root.get()));
    const QRectF extent = preview->inputImage().extent();
    EXPECT_EQ(extent.size(), QSizeF(320, 240));
    // The image fills the view: its stretched size is the filter's input.
    const auto input = preview->filter()->value(QStringLiteral("inputImage")).value<platform::imaging::Image>();
    EXPECT_EQ(input.extent().size(), QSizeF(160, 120));
    const QImage dark = preview->grab().toImage();
    EXPECT_EQ(dark.pixelColor(0, 60), QColor(Qt::black));
    EXPECT_EQ(dark.pixelColor(80, 0), QColor(Qt::black));
    UserDefaults::standard().setObject(2.0, exposureDefault);
    const QImage bright = preview->grab().toImage();
    // The sky in the top half brightens with the bound exposure.
    EXPECT_GT(qGray(bright.pixel(40, 30)), qGray(dark.pixel(40, 30)) + 20);
    // A resize stretches the image again.
    preview->resize(100, 80);
    EXPECT_EQ(preview->filter()->value(QStringLiteral("inputImage")).value<platform::imaging::Image>().extent().size(),
              QSizeF(100, 80));
}
