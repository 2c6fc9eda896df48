#include "platform/gpu/Device.h"
#include "platform/imaging/Context.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/RegionPainter.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>
#include <vector>

using namespace platform::imaging;

namespace {

// Fills each region with one colour whose red and green tell the region's corner, and notes
// the regions it was asked for; fails every region after the first few when told to.
class CornerPainter final : public RegionPainter {
public:
    explicit CornerPainter(int regionsBeforeFailing = 1 << 30) : m_regionsBeforeFailing(regionsBeforeFailing) {}

    bool paint(Renderer &, const QRect &region, GLuint texture) override
    {
        regions.push_back(region);
        if (int(regions.size()) > m_regionsBeforeFailing)
            return false;
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        glViewport(0, 0, region.width(), region.height());
        glClearColor(region.x() / 4096.0f, region.y() / 4096.0f, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        return true;
    }

    std::vector<QRect> regions;

private:
    int m_regionsBeforeFailing;
};

class RegionPainterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::gpu::Device::shared())
            GTEST_SKIP() << "no OpenGL device";
    }
};

}  // namespace

TEST_F(RegionPainterTest, EachRenderedRegionIsPaintedOnItsOwn)
{
    auto painter = std::make_shared<CornerPainter>();
    const Image image = Image::fromRegionPainter(QRectF(0, 0, 300, 2100), painter);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.extent(), QRectF(0, 0, 300, 2100));
    const QImage bitmap = Context().renderFloat(image, QRectF(0, 0, 300, 2100));
    ASSERT_FALSE(bitmap.isNull());
    // Tiles of 1024 rows from the bottom: three regions, never the whole.
    ASSERT_EQ(painter->regions.size(), 3u);
    EXPECT_EQ(painter->regions[2], QRect(0, 2048, 300, 52));
    const float *top = reinterpret_cast<const float *>(bitmap.constScanLine(0));
    const float *bottom = reinterpret_cast<const float *>(bitmap.constScanLine(2099));
    EXPECT_NEAR(top[1] * 4096, 2048, 2);
    EXPECT_NEAR(bottom[1] * 4096, 0, 2);
}

TEST_F(RegionPainterTest, ARegionThatCannotBePaintedFailsTheRenderAndWhatIsBuiltOnIt)
{
    const Image image = Image::fromRegionPainter(QRectF(0, 0, 64, 2100), std::make_shared<CornerPainter>(1));
    EXPECT_TRUE(Context().render(image, QRectF(0, 0, 64, 2100)).isNull());
    const Image over = Image::fromColour(Qt::red).cropped(QRectF(0, 0, 8, 8));
    EXPECT_TRUE(Context().render(over.composited(image), QRectF(0, 0, 64, 2100)).isNull());
    EXPECT_TRUE(Context().render(image.composited(over), QRectF(0, 0, 64, 2100)).isNull());
    QTemporaryDir folder;
    EXPECT_FALSE(Context().write(image, QRectF(0, 0, 64, 2100), folder.filePath("partial.tif")));
    EXPECT_FALSE(QFile::exists(folder.filePath("partial.tif")));
    EXPECT_TRUE(Image::fromRegionPainter(QRectF(), std::make_shared<CornerPainter>()).isNull());
}
