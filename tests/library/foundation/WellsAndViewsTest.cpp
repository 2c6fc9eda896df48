/*
 * Drives small views and reads back their state, overlay names, painter paths and rendered pixels.
 * The colour panel, the guide-line view and the style kit registry are shared by the whole
 * process, so what one test leaves in them can be met by the next. The pixel checks go through
 * render(), which draws a view into an image without needing it on screen.
 */
#include "library/controls/VXAlphaColorWell.h"
#include "library/controls/VXLineView.h"
#include "library/controls/VXSimpleColorWell.h"
#include "library/resources/VXStyleKitRegistry.h"
#include "library/views/VXBoxView.h"
#include "library/views/VXColorView.h"

#include "platform/appkit/ColourPanel.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

using platform::foundation::Color;

namespace {

TEST(SimpleColorWell, OverlayFollowsHoverPressAndActivation)
{
    QWidget window;
    auto *well = new VXSimpleColorWell(&window);
    well->setGeometry(10, 10, 44, 22);
    window.show();
    well->setMouseDown(false, false);
    EXPECT_EQ(VXSimpleColorWell::overlayNameForState(well->state()), QStringLiteral("SimpleColorWellOverlay"));
    well->setMouseDown(false, true);
    EXPECT_EQ(VXSimpleColorWell::overlayNameForState(well->state()), QStringLiteral("SimpleColorWellOverlayHover"));
    EXPECT_FALSE(well->overlayForState(well->state()).isNull()) << "the artwork is found";

    QTest::mousePress(well, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(VXSimpleColorWell::overlayNameForState(well->state()), QStringLiteral("SimpleColorWellOverlayDown"));
    QTest::mouseRelease(well, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_TRUE(well->isActive());
    // State 3 is an active well at rest and 0 an inactive one; a full click moves between them.
    // While the button is down the well shows the opposite look to its rest.
    EXPECT_EQ(well->state(), 3u);
    EXPECT_EQ(VXSimpleColorWell::overlayNameForState(well->state()), QStringLiteral("SimpleColorWellOverlayDown"))
        << "an active well at rest looks pressed";
    QTest::mousePress(well, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(VXSimpleColorWell::overlayNameForState(well->state()), QStringLiteral("SimpleColorWellOverlay"))
        << "pressing an active well looks released";
    QTest::mouseRelease(well, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_FALSE(well->isActive()) << "a second click deactivates";
    EXPECT_EQ(well->state(), 0u);
    platform::appkit::ColourPanel::shared().hide();
}

TEST(AlphaColorWell, OpeningIgnoresThePanelsEchoAndSetsItsAlpha)
{
    VXAlphaColorWell well;
    well.setSupportsAlpha(true);
    well.setColor(Color::deviceRGB(0, 0, 1, 0.5));
    QColorDialog &panel = platform::appkit::ColourPanel::shared();
    // Red differs from the well's blue, so activation really changes the panel and makes it report
    // the change back. That echo must not be taken as a choice of colour; the green set later must
    // be.
    panel.setCurrentColor(Qt::red);
    well.activate(true);
    EXPECT_TRUE(panel.testOption(QColorDialog::ShowAlphaChannel));
    EXPECT_EQ(panel.currentColor().rgba(), QColor(0, 0, 255, 128).rgba()) << "the panel takes the well's colour";
    EXPECT_EQ(well.colour().rgba(), QColor(0, 0, 255, 128).rgba()) << "the echo leaves the colour";
    panel.setCurrentColor(Qt::green);
    EXPECT_EQ(well.colour(), QColor(Qt::green)) << "later changes from the panel come through";
    // The shared panel outlives this local well, so the two are parted before the well is
    // destroyed.
    well.deactivate();
    panel.hide();
}

QImage render(QWidget &view)
{
    // The tests address the image by widget points, which fits only while the device pixel ratio
    // is 1. ARGB32 stores colour without premultiplied alpha.
    return view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(ColorView, FillThenGradientThenBorder)
{
    VXColorView view;
    view.resize(40, 20);
    view.setColor(Color::deviceRGB(1, 0, 0, 1));
    // Both stops are the same, so the angle has no effect and the middle shows an even mix: blue
    // at 0.5 over opaque red leaves 0.5 of each.
    view.setGradient(platform::foundation::GradientStops{{0, Color::deviceRGB(0, 0, 1, 0.5)}, {1, Color::deviceRGB(0, 0, 1, 0.5)}});
    view.setBorderColor(Color::deviceRGB(0, 1, 0, 1));
    view.setBorderWidth(2);
    EXPECT_EQ(view.angle(), 270);
    const QImage drawn = render(view);
    const QColor middle = drawn.pixelColor(20, 10);
    EXPECT_NEAR(middle.redF(), 0.5, 0.02) << "the gradient over the colour";
    EXPECT_NEAR(middle.blueF(), 0.5, 0.02);
    EXPECT_EQ(drawn.pixelColor(0, 10), QColor(Qt::green)) << "the border's outer edge touches the bounds";
    EXPECT_EQ(drawn.pixelColor(1, 10), QColor(Qt::green));

    view.setGradientBelow(true);
    view.setNeedsDisplay();
    EXPECT_EQ(render(view).pixelColor(20, 10), QColor(Qt::red)) << "an opaque fill hides a gradient below it";
}

TEST(ColorView, NamesAreLookedUpInTheStyleKit)
{
    VXStyleKitRegistry::registerColor(QStringLiteral("WellsKitA"), QStringLiteral("Fill"),
                                      [] { return Color::deviceRGB(1, 0, 0, 1); });
    VXStyleKitRegistry::registerColor(QStringLiteral("WellsKitB"), QStringLiteral("Fill"),
                                      [] { return Color::deviceRGB(0, 0, 1, 1); });
    VXColorView view;
    view.setStyleKitName(QStringLiteral("WellsKitA"));
    view.setColorName(QStringLiteral("Fill"));
    EXPECT_EQ(view.color(), Color::deviceRGB(1, 0, 0, 1));
    view.setStyleKitName(QStringLiteral("WellsKitB"));
    EXPECT_EQ(view.color(), Color::deviceRGB(0, 0, 1, 1));

    // After the asset name is set, the colour stays at the blue of the second kit: neither naming
    // Fill again nor returning to the first kit may bring back red.
    view.setColorAssetName(QStringLiteral("AccentColor"));
    view.setColorName(QStringLiteral("Fill"));
    view.setStyleKitName(QStringLiteral("WellsKitA"));
    EXPECT_EQ(view.color(), Color::deviceRGB(0, 0, 1, 1)) << "an asset name holds the colour";
}

class PressCounter : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        ++presses;
        QWidget::mousePressEvent(event);
    }
};

TEST(ColorView, BlockedInputReachesNothingBehind)
{
    PressCounter behind;
    behind.resize(100, 100);
    auto *view = new VXColorView(&behind);
    view->setGeometry(0, 0, 50, 50);
    view->setBlockInput(true);
    behind.show();
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(behind.presses, 0);
}

TEST(BoxView, TitleTabAtTheTopOrAlongTheSide)
{
    VXBoxView *box = VXBoxView::initWithTitle(QStringLiteral("Shadows"));
    std::unique_ptr<VXBoxView> owner(box);
    EXPECT_EQ(box->size(), QSize(0, 0));
    EXPECT_FALSE(box->lightLook());
    box->resize(300, 200);
    const double tw = QFontMetricsF(VXBoxView::titleFont()).horizontalAdvance(QStringLiteral("Shadows")) + 30;

    box->setBoxType(VXBoxView::topTitle);
    EXPECT_EQ(box->titleSize(), QSizeF(tw, 20));
    const QPainterPath top = box->outerPath();
    // The path's y runs upwards from the bottom: in a box 200 high the tab fills the top 20, from
    // 180 to 200, as wide as the title text plus 30. At 175 the point is in the body, which
    // reaches past the tab.
    EXPECT_TRUE(top.contains(QPointF(tw - 5, 195))) << "the raised tab";
    EXPECT_FALSE(top.contains(QPointF(tw + 5, 195)));
    EXPECT_TRUE(top.contains(QPointF(tw + 5, 175)));
    EXPECT_EQ(box->titleOrigin(), QPointF(15, 178));

    box->setBoxType(VXBoxView::sideTitle);
    const QPainterPath side = box->outerPath();
    EXPECT_TRUE(side.contains(QPointF(5, tw - 15))) << "the strip from the bottom up";
    EXPECT_FALSE(side.contains(QPointF(5, tw + 15)));
    EXPECT_TRUE(side.contains(QPointF(25, tw + 15)));

    box->setTitle(QString());
    EXPECT_EQ(box->titleSize(), QSizeF(0, 0));
}

TEST(LineView, GuidesScaleWithTheOverlay)
{
    VXLineView *shared = VXLineView::sharedLineSnapView();
    EXPECT_EQ(shared, VXLineView::sharedLineSnapView());
    EXPECT_EQ(shared->linePrototype().dashPattern(), (QList<qreal>{4, 1}));
    EXPECT_EQ(shared->color(), Color::deviceRGB(0, 0, 1, 1));

    QWidget guided;
    guided.resize(400, 300);
    shared->setParent(&guided);
    shared->setGeometry(0, 0, 400, 300);
    guided.show();
    // The indexes 0 and 1 expected below hold only for an empty view, and the shared one may carry
    // lines from earlier use.
    shared->removeAllLines();
    EXPECT_EQ(shared->addLine(VXLine::lineFrom({0.25, 0}, {0.25, 1})), 0);
    EXPECT_EQ(shared->addLine(VXLine::lineFrom({0, 0.5}, {1, 0.5})), 1);
    // Lines are kept as fractions of the view: 0.25 of 400 is 100, and 0.25 of 800 is 200 after
    // the resize.
    EXPECT_EQ(shared->lineInBounds(shared->lines().at(0)), QLineF(100, 0, 100, 300));
    const QImage drawn = render(*shared);
    // Dashed 4 on, 1 off from the bottom edge up, in blue: a gap every fifth point.
    const auto blueish = [&drawn](int y) {
        const QColor colour = drawn.pixelColor(100, y);
        return colour.blueF() - colour.redF() > 0.3;
    };
    // Row y starts 299 - y points above the bottom edge. Row 0 gives 299, and 299 mod 5 is 4, the
    // gap; rows 2 and 4 give 297 and 295, with remainders 2 and 0, inside the dash.
    EXPECT_TRUE(blueish(2) && blueish(4));
    EXPECT_FALSE(blueish(0)) << "the gap of the dash";

    guided.resize(800, 600);
    EXPECT_EQ(shared->size(), QSize(800, 600)) << "the overlay follows its superview";
    EXPECT_EQ(shared->lineInBounds(shared->lines().at(0)), QLineF(200, 0, 200, 600));

    shared->removeLineAtIndex(0);
    // Only one line is left, so index 5 is out of range and must change nothing.
    shared->removeLineAtIndex(5);
    EXPECT_EQ(shared->lines().size(), 1);
    shared->setLinePrototype(std::nullopt);
    EXPECT_TRUE(shared->linePrototype().dashPattern().isEmpty()) << "solid lines";
    shared->removeAllLines();
    // Qt deletes a widget's children with it, so the shared view has to be detached before its
    // local parent goes out of scope.
    shared->setParent(nullptr);
}

}  // namespace
