#include "platform/gpu/Device.h"
#include "platform/imaging/Context.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/RegionPainter.h"
#include "platform/imaging/PixelChecks.h"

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

// The same colours on the processor too.
class CornerPainterOnBothSides final : public RegionPainter {
public:
    bool paint(Renderer &renderer, const QRect &region, GLuint texture) override
    {
        return m_onDevice.paint(renderer, region, texture);
    }
    bool paintsOnProcessor() const override { return true; }
    bool paintOnProcessor(const QRect &region, float *out) const override
    {
        for (qsizetype pixel = 0; pixel < qsizetype(region.width()) * region.height(); ++pixel) {
            float *c = out + pixel * 4;
            c[0] = float(region.x()) / 4096.0f;
            c[1] = float(region.y()) / 4096.0f;
            c[2] = 0;
            c[3] = 1;
        }
        return true;
    }

private:
    CornerPainter m_onDevice;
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

// On the processor path a painter that draws on the processor too is asked for its regions there,
// for the image and for what is built on it: the device is not used, and the pixels are the
// device's.
TEST_F(RegionPainterTest, APainterThatDrawsOnTheProcessorIsAskedThereOnTheProcessorPath)
{
    const auto recipe = [] {
        const Image painted = Image::fromRegionPainter(QRectF(0, 0, 300, 2100), std::make_shared<CornerPainterOnBothSides>());
        return Image::fromColour(QColor(0, 0, 255, 128)).cropped(QRectF(20, 20, 100, 1500)).composited(painted);
    };
    const qint64 before = platform::gpu::Device::usesSoFar();
    const imagingtest::Rendered processor = imagingtest::renderedWith(true, recipe, QRectF(0, 0, 300, 2100));
    EXPECT_EQ(platform::gpu::Device::usesSoFar(), before) << "the painter was asked on the device";
    EXPECT_TRUE(processor.withoutDevice);
    const imagingtest::Rendered device = imagingtest::renderedWith(false, recipe, QRectF(0, 0, 300, 2100));
    ASSERT_FALSE(processor.bitmap.isNull() || device.bitmap.isNull());
    EXPECT_EQ(imagingtest::pixelsApart(processor.bitmap, device.bitmap, 1), 0);
}
