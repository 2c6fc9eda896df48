#include "Tessarine/colour/ColourClasses.h"
#include "Tessarine/colour/VXLinearGradientView.h"

#include "platform/appkit/InterfaceLoader.h"
#include "platform/foundation/Color.h"
#include "platform/imaging/QColorBridge.h"
#include "support/DrawnPixels.h"

#include <QImage>
#include <QPainter>

#include <memory>

#include <gtest/gtest.h>

using namespace Tessarine;
using platform::foundation::Color;

namespace {

// Drawing straight into a picture: a dirty rectangle can be given, as the window would.
class DrawnBand : public VXLinearGradientView {
public:
    using VXLinearGradientView::drawRect;
};

// What the band shows on a transparent picture of its size: nothing of a window background.
QImage renderedBand(QWidget &view)
{
    QImage image(view.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

const QColor bandYellow = platform::imaging::toQColor(Color::calibratedRGB(1, 247 / 255.0, 0, 1));
const QColor bandPurple = platform::imaging::toQColor(Color::calibratedRGB(124 / 255.0, 8 / 255.0, 108 / 255.0, 1));

}  // namespace

TEST(LinearGradientView, AViewFromAnInterfaceFileDrawsTheYellowToPurpleBandAtMinusFifteenDegrees)
{
    registerColourClasses();
    std::unique_ptr<QWidget> made(platform::appkit::InterfaceLoader::createRegistered(
        QStringLiteral("VXLinearGradientView"), nullptr, QStringLiteral("band")));
    auto *band = qobject_cast<VXLinearGradientView *>(made.get());
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->angle(), -15);
    ASSERT_TRUE(band->gradient().has_value());
    ASSERT_EQ(band->gradient()->size(), 2);
    EXPECT_EQ(band->gradient()->at(1).location, 1.0);

    band->resize(200, 60);
    const QImage image = renderedBand(*band);
    // At -15 degrees (y up) the band runs right and a little down: the top left corner is the
    // first colour, the bottom right the last, and each column is more purple below than above.
    EXPECT_TRUE(showsColour(image, QPoint(0, 0), bandYellow, 6));
    EXPECT_TRUE(showsColour(image, QPoint(199, 59), bandPurple, 6));
    for (int x : {20, 100, 180}) {
        SCOPED_TRACE(x);
        const QColor above = image.pixelColor(x, 2);
        const QColor below = image.pixelColor(x, 57);
        EXPECT_GT(above.green(), below.green() + 8);
        EXPECT_EQ(below.alpha(), 255);
    }
}

TEST(LinearGradientView, TheGradientRunsAtItsAngleOverTheWholeBoundsWhateverTheDirtyRectangle)
{
    const struct {
        double angle;
        QPoint first;  // where the first colour shows
        QPoint last;   // where the last colour shows
    } cases[] = {
        {0, {0, 30}, {199, 30}},
        {90, {100, 59}, {100, 0}},
        {180, {199, 30}, {0, 30}},
        {-90, {100, 0}, {100, 59}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.angle);
        DrawnBand band;
        band.resize(200, 60);
        band.setGradient(platform::foundation::GradientStops{{0, Color::sRGB(1, 0, 0, 1)}, {1, Color::sRGB(0, 0, 1, 1)}});
        band.setAngle(c.angle);
        QImage image(band.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            band.drawRect(painter, QRectF(0, 0, 4, 4));
        }
        EXPECT_TRUE(showsColour(image, c.first, Qt::red, 8));
        EXPECT_TRUE(showsColour(image, c.last, Qt::blue, 8));
    }
}

TEST(LinearGradientView, WithoutAGradientItDrawsNothing)
{
    VXLinearGradientView band;
    band.resize(80, 30);
    band.setGradient(std::nullopt);
    const QImage image = renderedBand(band);
    for (const QPoint point : {QPoint(0, 0), QPoint(40, 15), QPoint(79, 29)})
        EXPECT_TRUE(showsColour(image, point, Qt::transparent, 0));
}
