/*
 * Checks how a tool bar picks its set of shades, how buttons cut it into segments, and how shades
 * are drawn into these. Buttons register with the bar, the bar works out the segments left between
 * them, and each shade is drawn segment by segment with caps, a tiled or a stretched middle. The
 * drawing tests use small fixture images in plain colours and read single pixels back as letters,
 * so a whole row can be compared as a string. The last test grabs the complete bar under a light
 * and a dark palette.
 */
#include "library/controls/VXToolBarButton.h"
#include "library/controls/VXToolBarShade.h"
#include "library/controls/VXToolBarView.h"

#include "platform/foundation/UserDefaults.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QPainter>

using platform::foundation::UserDefaults;

namespace {

// Margins and repeat are taken from the file name when the settings are empty: "8-S-8" gives a
// left margin of 8 and a stretched middle.
std::shared_ptr<VXToolBarShade> fixtureShade(const QString &file, const QVariantMap &settings = {})
{
    return std::make_shared<VXToolBarShade>(file, settings, testsupport::testDataPath(QStringLiteral("Shades/") + file));
}

// The bar's drawing of one shade into every segment, as an image one row of which is read.
QImage drawnBar(VXToolBarView &bar, VXToolBarShade &shade)
{
    // The image has the bar's size, so its x positions are the bar's own, and the transparent fill
    // lets gaps between segments read as nothing.
    QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (const QRectF &segment : bar.barSegments())
        bar.drawShade(painter, shade, segment);
    painter.end();
    return image;
}

// 'r' left cap, 'g' middle, 'b' right cap, 'w' and 'k' the halves of a tile, '.' nothing.
char colourAt(const QImage &image, int x)
{
    const QColor colour = image.pixelColor(x, 5);
    if (colour.alpha() == 0)
        return '.';
    // White has to be tested before red and green, because it also passes both of those checks.
    if (colour.red() > 200 && colour.green() > 200)
        return 'w';
    if (colour.red() > 200)
        return 'r';
    if (colour.green() > 200)
        return 'g';
    if (colour.blue() > 200)
        return 'b';
    return 'k';
}

TEST(ToolBar, DefaultBarIsDefaultWhenPresentElseTheFirstAndNothingWithoutBars)
{
    struct Case {
        QStringList bars;
        QString expected;
    };
    // QVariantMap sorts its keys, so "Dark" comes before "Default". The first case therefore shows
    // that the name wins over the position.
    const Case cases[] = {
        {{QStringLiteral("Default"), QStringLiteral("Dark")}, QStringLiteral("Default")},
        {{QStringLiteral("Dark")}, QStringLiteral("Dark")},
        {{}, QString()},
    };
    for (const Case &c : cases) {
        UserDefaults defaults(QStringLiteral("ToolBarTest"));
        QVariantMap descriptions;
        for (const QString &bar : c.bars)
            descriptions.insert(bar, QVariantList{});
        EXPECT_EQ(VXToolBarView::registerDefaultBar(descriptions, defaults), c.expected);
        EXPECT_EQ(defaults.stringForKey(VXToolBarView::currentBarKey()), c.expected);
    }
}

TEST(ToolBar, TheDefaultBarOfTheBundleHasItsShadesCutByTheirNames)
{
    VXToolBarView bar;
    EXPECT_EQ(bar.currentBar(), QStringLiteral("Default"));
    ASSERT_EQ(bar.toolBarShades().size(), 3u);
    const VXToolBarShade &base = *bar.toolBarShades()[0];
    EXPECT_EQ(base.leftMargin(), 12);
    EXPECT_EQ(base.rightMargin(), 12);
    EXPECT_FALSE(base.repeat());
    EXPECT_FALSE(base.image().isNull());
    const VXToolBarShade &grain = *bar.toolBarShades()[1];
    EXPECT_TRUE(grain.isTexture());
    EXPECT_TRUE(grain.repeat());
    EXPECT_EQ(grain.blendMode(), QPainter::CompositionMode_Overlay);
    EXPECT_EQ(grain.description(),
              QStringLiteral("VXToolBarShade: ToolBarGrain (Texture: YES, Repeat: YES, BlendMode: kCGBlendModeOverlay"));
    EXPECT_TRUE(bar.toolBarShades()[2]->fullWidth());

    // A name without a description empties the list rather than keeping the shades of the bar
    // before.
    bar.setCurrentBar(QStringLiteral("Unknown"));
    EXPECT_TRUE(bar.toolBarShades().empty());
}

TEST(ToolBar, CuttingButtonsSplitTheBarInTheSameSegmentsWhateverTheirOrder)
{
    // In a bar 500 wide the buttons cover 100 to 140 and 300 to 360, which leaves 0 to 100, 140 to
    // 300 and 360 to 500.
    const std::vector<QRectF> expected = {QRectF(0, 0, 100, 10), QRectF(140, 0, 160, 10), QRectF(360, 0, 140, 10)};
    for (bool rightToLeft : {false, true}) {
        VXToolBarView bar;
        bar.resize(500, 10);
        QWidget left(&bar), right(&bar);
        left.setGeometry(100, 0, 40, 10);
        right.setGeometry(300, 0, 60, 10);
        // The buttons register in either order, but the segments must come out from left to right
        // both times.
        bar.registerBarButton(rightToLeft ? &right : &left);
        bar.registerBarButton(rightToLeft ? &left : &right);
        EXPECT_EQ(bar.barSegments(), expected) << "right to left: " << rightToLeft;
        bar.removeBarButton(&left);
        // Without the left button its gap closes, and the first two segments join into one from 0
        // to 300.
        EXPECT_EQ(bar.barSegments(), (std::vector<QRectF>{QRectF(0, 0, 300, 10), QRectF(360, 0, 140, 10)}));
    }
}

TEST(ToolBar, ShadesDrawCapsOnlyInsideTheBarAndWhereTheyFit)
{
    VXToolBarView bar;
    bar.resize(500, 10);
    QWidget left(&bar), right(&bar);
    left.setGeometry(100, 0, 40, 10);
    right.setGeometry(300, 0, 60, 10);
    bar.registerBarButton(&left);
    bar.registerBarButton(&right);
    const auto caps = fixtureShade(QStringLiteral("BAR-S#001#Caps#12-R-12.tiff"));
    ASSERT_FALSE(caps->image().isNull());
    const QImage image = drawnBar(bar, *caps);
    QString row;
    // The first three positions lie in the first segment, 120 in a gap, the next three in the
    // second segment, 330 in a gap and the last three in the third segment.
    for (int x : {2, 50, 95, 120, 145, 200, 295, 330, 365, 450, 495})
        row += QLatin1Char(colourAt(image, x));
    // No left cap at the bar's start, none on the right at its end, both caps around each gap.
    EXPECT_EQ(row, QStringLiteral("ggb.rgb.rgg"));

    // Narrow segments: narrower than both caps keeps the left one; narrower than the left cap has none.
    QImage narrow(60, 10, QImage::Format_ARGB32_Premultiplied);
    narrow.fill(Qt::transparent);
    QPainter painter(&narrow);
    // The caps are 12 wide each. A segment of 20 cannot hold both, so it has the left cap from 10
    // to 22 and the middle up to 30; one of 8 cannot hold even one cap and is all middle.
    bar.drawShade(painter, *caps, QRectF(10, 0, 20, 10));
    bar.drawShade(painter, *caps, QRectF(40, 0, 8, 10));
    painter.end();
    EXPECT_EQ(colourAt(narrow, 12), 'r');
    EXPECT_EQ(colourAt(narrow, 28), 'g');
    EXPECT_EQ(colourAt(narrow, 41), 'g');
}

TEST(ToolBar, TiledMiddlesRepeatFromTheSegmentAndStretchedOnesFillIt)
{
    VXToolBarView bar;
    bar.resize(100, 10);
    const auto tile = fixtureShade(QStringLiteral("BAR-T#003#Tile#R.tiff"));
    EXPECT_TRUE(tile->repeat());
    EXPECT_TRUE(tile->isTexture());
    QImage image = drawnBar(bar, *tile);
    QString row;
    // The positions are 5 apart, half of a tile 10 wide, so light and dark must take turns. The
    // last two show that the tiles reach the end of the bar.
    for (int x : {1, 6, 11, 16, 91, 96})
        row += QLatin1Char(colourAt(image, x));
    EXPECT_EQ(row, QStringLiteral("wkwkwk"));

    const auto stretch = fixtureShade(QStringLiteral("BAR-S#002#Stretch#8-S-8.tiff"));
    EXPECT_FALSE(stretch->repeat());
    EXPECT_EQ(stretch->leftMargin(), 8);
    EXPECT_EQ(stretch->mid().width(), 4);
    image = drawnBar(bar, *stretch);
    EXPECT_EQ(colourAt(image, 50), 'g');
    EXPECT_EQ(colourAt(image, 98), 'g') << "no right cap at the bar's end";
    stretch->setUseRetina(true);
    // In retina use the same middle is counted in twice as many pixels, 8 instead of 4 across.
    EXPECT_EQ(stretch->mid().width(), 8);
    EXPECT_EQ(stretch->mid().height(), 20);
}

TEST(ToolBar, ButtonsThatCutTheBarLeaveOneBarBeforeJoiningTheNext)
{
    VXToolBarView first, second;
    first.resize(200, 10);
    second.resize(200, 10);
    auto *button = new VXToolBarButton(&first);
    button->setGeometry(50, 0, 20, 10);
    // Being a child of the bar is not enough; a button is registered only once it is set to cut.
    EXPECT_TRUE(first.barButtons().isEmpty());
    button->setCutsBar(true);
    EXPECT_EQ(first.barButtons(), QList<QWidget *>{button});
    // A new parent must move the registration as well, or the first bar would keep a gap for a
    // button it no longer holds.
    button->setParent(&second);
    EXPECT_TRUE(first.barButtons().isEmpty());
    EXPECT_EQ(second.barButtons(), QList<QWidget *>{button});
    button->setCutsBar(false);
    EXPECT_TRUE(second.barButtons().isEmpty());
    button->setCutsBar(true);
    // A deleted button has to leave the list, since the bar holds plain pointers to its buttons.
    delete button;
    EXPECT_TRUE(second.barButtons().isEmpty());

    // A bar going away with its cutting buttons inside.
    auto *bar = new VXToolBarView;
    (new VXToolBarButton(bar))->setCutsBar(true);
    // Qt deletes remaining child widgets in the QWidget destructor, after the bar's own destructor
    // has run. A button that leaves at that point must not reach into the bar any more.
    delete bar;
}

}  // namespace

// On a dark look the band is drawn dark as well, and light again on a light one.
TEST(ToolBar, TheBandFollowsTheLightOrDarkLook)
{
    VXToolBarView bar;
    bar.resize(300, 40);
    // Averages the lightness, from 0 to 255, over every pixel of the grabbed bar, so the result
    // does not hang on a single spot of a shade.
    const auto meanLightness = [&bar] {
        const QImage image = bar.grab().toImage();
        double sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += image.pixelColor(x, y).lightness();
        return sum / (image.width() * image.height());
    };
    QPalette light = bar.palette();
    light.setColor(QPalette::Window, QColor(236, 236, 236));
    // The dark palette is a copy of the light one with only the window colour changed, so that
    // colour alone must decide the look.
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    bar.setPalette(light);
    const double lightBand = meanLightness();
    bar.setPalette(dark);
    const double darkBand = meanLightness();
    EXPECT_GT(lightBand, 150);
    EXPECT_LT(darkBand, 90);
    bar.setPalette(light);
    // Going back must give the first result again; a drawing kept from the dark look would show
    // here.
    EXPECT_NEAR(meanLightness(), lightBand, 1);
}
