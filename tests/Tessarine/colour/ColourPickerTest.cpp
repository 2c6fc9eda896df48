/*
 * Exercises the colour picker from its parts up to the whole popover. Slider geometry, blending
 * and the colour table's lookups are checked by direct calls; the wheel, the rectangle and the
 * popover are driven by mouse clicks, with results read from the picker, the bound colour well or
 * an action counter. The popover tests get their controller by profile name from a temporary
 * bundle, bind a well to it and follow a change from control to picker to well. Swatches are
 * stored in the user defaults under the profile's name, so the swatch tests empty that key when
 * they finish.
 */
#include "ColourPickerFixtures.h"
#include "support/VisibleClick.h"

#include "platform/appkit/ColourPanel.h"

#include "Tessarine/colour/ColourClasses.h"
#include "Tessarine/colour/NSColor+Additions.h"
#include "Tessarine/colour/PickerColorTable.h"
#include "Tessarine/colour/VXColorPickerController.h"
#include "Tessarine/colour/VXColorCollectionViewController.h"
#include "Tessarine/colour/VXColorItemView.h"
#include "Tessarine/colour/VXColorSlider.h"
#include "Tessarine/colour/VXColorWell.h"
#include "Tessarine/colour/VXHSLColorPickerView.h"
#include "Tessarine/colour/VXHSVColorPickerView.h"
#include "Tessarine/colour/VXHSVColor.h"
#include "Tessarine/colour/VXImageFilter.h"
#include "Tessarine/colour/VXRGBColor.h"
#include "platform/controls/ScrollView.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/imaging/Image.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Tessarine;
using platform::foundation::Color;
using platform::foundation::LogCapture;

namespace {

// Converts to calibrated RGB before reading the components, so that greys and device colours can
// be compared as HSV too.
VXHSVColor hsvOf(const Color &color)
{
    const Color rgb = color.converted(Color::Space::calibratedRGB);
    return VXRGBColor(rgb.red(), rgb.green(), rgb.blue(), rgb.alpha()).hsvColor();
}

// A table given by hand, for the table operations.
struct Table : VXHSVColorList {
    // The colours and their strengths are separate lists, so a test can empty one and keep the
    // other to reach each fallback.
    QList<Color> list = PickerColorTable::defaultColors();
    QList<VXColorValue> values = PickerColorTable::defaultColorValues();
    // Starts at hue 0 with full strength; a test changes only the value it is about.
    double h = 0, s = 1, v = 1;
    QList<Color> colors() const override { return list; }
    QList<VXColorValue> colorValues() const override { return values; }
    double hue() const override { return h; }
    double saturation() const override { return s; }
    double brightness() const override { return v; }
    void setHue(double x) override { h = x; }
    void setSaturation(double x) override { s = x; }
    void setBrightness(double x) override { v = x; }
};

}  // namespace

TEST(ColourSliderTest, GeometryOfTheBarAndKnob)
{
    // The bar is inset by half a point on each side, so 201 x 21 becomes 200 x 20. The radius is
    // half the thickness, 10, and the knob's centre stays that far from both ends: 10 / 200 = 0.05
    // and 0.95 along the bar, or x = 0.5 + 10 = 10.5 and 200.5 - 10 = 190.5.
    const auto g = VXColorSlider::geometry(QSizeF(201, 21), true);
    EXPECT_EQ(g.bounds, QRectF(0.5, 0.5, 200, 20));
    EXPECT_DOUBLE_EQ(g.radius, 10);
    EXPECT_DOUBLE_EQ(g.length, 200);
    EXPECT_TRUE(g.horizontal);
    EXPECT_DOUBLE_EQ(g.startLocation, 0.05);
    EXPECT_DOUBLE_EQ(g.endLocation, 0.95);
    EXPECT_DOUBLE_EQ(g.knobDiameter, 18);
    EXPECT_EQ(g.knobCentre(0), QPointF(10.5, 10.5));
    EXPECT_EQ(g.knobCentre(1), QPointF(190.5, 10.5));

    // The same size with its sides swapped, so the same numbers apply along the other axis.
    const auto tall = VXColorSlider::geometry(QSizeF(21, 201), true);
    EXPECT_FALSE(tall.horizontal);
    EXPECT_EQ(tall.knobCentre(0), QPointF(10.5, 190.5));  // the bottom: a vertical slider runs upwards
    EXPECT_EQ(tall.knobCentre(1), QPointF(10.5, 10.5));
    // A square is the tie: the bar counts as horizontal only when it is wider than high.
    EXPECT_FALSE(VXColorSlider::geometry(QSizeF(40, 40), true).horizontal);
}

TEST(ColourSliderTest, FractionCountsFromTheMinimumAndBlendsTheColours)
{
    VXColorSlider slider;
    slider.setStartColor(Color::calibratedRGB(0, 0, 0, 1));
    slider.setEndColor(Color::calibratedRGB(1, 1, 1, 1));
    struct Case { double min, max, value, fraction; };
    // The fraction is (value - min) / (max - min), so 15 in 10 to 20 gives 5 / 10 = 0.5. The last
    // case has an empty range, where that division would be 0 / 0; the answer there must be 0.
    // Going from the first case to the second, the minimum is 10 while the maximum is still 1, so
    // the result may depend only on the final settings.
    for (const Case c : {Case{0, 1, 0.5, 0.5}, Case{10, 20, 15, 0.5}, Case{10, 20, 20, 1}, Case{5, 5, 5, 0}}) {
        slider.setMinValue(c.min);
        slider.setMaxValue(c.max);
        slider.setDoubleValue(c.value);
        EXPECT_DOUBLE_EQ(slider.fraction(), c.fraction) << c.min << " " << c.max << " " << c.value;
        // From black to white, each component of the blend equals the fraction itself.
        EXPECT_DOUBLE_EQ(slider.currentColor().red(), c.fraction);
    }
    // A pattern has no components to blend, so the slider answers with its start colour and logs
    // why.
    slider.setStartColor(Color::pattern(QVariant()));
    LogCapture log;
    EXPECT_EQ(slider.currentColor(), slider.startColor());
    EXPECT_TRUE(log.contains(QStringLiteral("Cannot get blended color for Color Slider")));
    // With the bar inside, one point on each side is left out of the alignment; otherwise nothing
    // is.
    EXPECT_EQ(slider.alignmentRectInsets(), QMarginsF(1, 1, 1, 1));
    slider.setBarInside(false);
    EXPECT_EQ(slider.alignmentRectInsets(), QMarginsF());
}

TEST(PickerColorTableTest, SegmentsGreysAndFallbacks)
{
    // The default table: 4 entries; hue 0.5 lies half-way between entries 1 and 2.
    QList<VXColorValue> values = PickerColorTable::defaultColorValues();
    // Entry 1 keeps saturation 1, so the middle of the segment is (1 + 0.5) / 2 = 0.75.
    values[2].saturation = 0.5;
    EXPECT_DOUBLE_EQ(PickerColorTable::strengthAt(values, 4, 0.5)->saturation, 0.75);
    // 41 entries: hue 1 is the last entry.
    QList<VXColorValue> long41;
    // Brightness rises with the index, so the looked-up brightness must equal the hue: hue 0.5
    // falls on entry 20, which holds 20 / 40. At hue 1 there is no following entry to blend with.
    for (int i = 0; i < 41; ++i)
        long41.append({i / 40.0, 1, i / 40.0});
    EXPECT_DOUBLE_EQ(PickerColorTable::strengthAt(long41, 41, 1.0)->brightness, 1.0);
    EXPECT_DOUBLE_EQ(PickerColorTable::strengthAt(long41, 41, 0.5)->brightness, 0.5);
    // Fewer values than the stated count gives no result instead of a read past the list.
    EXPECT_FALSE(PickerColorTable::strengthAt(values.mid(0, 1), 4, 0.5));

    Table table;
    // Hues between entries matter here. Half-way from green to blue a plain blend is (0, 0.5,
    // 0.5), whose value is only 0.5; the picked colour must still come out at full value.
    for (double hue : {0.0, 0.2, 0.5, 0.9, 1.0}) {
        table.h = hue;
        const VXHSVColor full = hsvOf(PickerColorTable::currentColor(table));
        EXPECT_NEAR(full.s, 1, 1e-9) << hue;
        EXPECT_NEAR(full.v, 1, 1e-9) << hue;
    }
    // The hue is still 1 from the loop, but without saturation it has no effect and each component
    // equals the brightness.
    table.s = 0;
    table.v = 0.4;
    const Color grey = PickerColorTable::currentColor(table);
    EXPECT_DOUBLE_EQ(grey.red(), 0.4);
    EXPECT_DOUBLE_EQ(grey.blue(), 0.4);
    // The arguments are saturation, then luminosity. At luminosity 0 the value is 0 too, and the
    // usual formula for saturation would divide by it, so 0 is expected. Without saturation the
    // value is the luminosity itself.
    EXPECT_EQ(PickerColorTable::hsvFromHSL(0.7, 0).value, 0);
    EXPECT_EQ(PickerColorTable::hsvFromHSL(0.7, 0).saturation, 0);
    EXPECT_DOUBLE_EQ(PickerColorTable::hsvFromHSL(0, 0.3).value, 0.3);

    LogCapture log;
    // The colours are still there, but no strength can be looked up, so the fallback colour comes
    // back with a warning. Emptying the colours as well takes away the hue, and plain red stands
    // in for it.
    table.values.clear();
    EXPECT_EQ(PickerColorTable::currentColor(table), fallbackPickerColor());
    EXPECT_TRUE(log.contains(QStringLiteral("A HSV color could not be generated")));
    table.list.clear();
    EXPECT_EQ(PickerColorTable::hueColor(table), Color::deviceRGB(1, 0, 0, 1));
    EXPECT_TRUE(log.contains(QStringLiteral("Could not get hue color")));
}

TEST(ColourPickerViewsTest, WheelPicksByAngleAndDistance)
{
    VXHSVColorPickerView wheel;
    wheel.resize(200, 200);
    wheel.setContinuous(true);
    ActionCounter counter;
    wheel.setTarget(&counter);
    wheel.setAction(QStringLiteral("changed:"));
    wheel.show();
    struct Case { QPoint at; double hue, saturation; };
    // The centre is (100, 100) and the radius 100. Hue is the angle as a share of a full turn,
    // clockwise on screen because y grows downwards: below the centre is 0.25, left 0.5, above
    // 0.75. Saturation is distance over radius, 50 / 100 = 0.5. The corner at (199, 199) is about
    // 140 away and is held to 1. Exactly on the axis to the right the hue is 1, not 0.
    for (const Case c : {Case{{100, 100}, 1, 0}, Case{{150, 100}, 1, 0.5}, Case{{100, 50}, 0.75, 0.5},
                         Case{{50, 100}, 0.5, 0.5}, Case{{100, 150}, 0.25, 0.5}, Case{{100, 0}, 0.75, 1},
                         Case{{199, 199}, 0.125, 1}}) {
        QTest::mouseClick(&wheel, Qt::LeftButton, {}, c.at);
        EXPECT_NEAR(wheel.hue(), c.hue, 1e-9) << c.at.x() << "," << c.at.y();
        // One pixel is 0.01 of the radius, so the tolerance lets a click be one pixel off.
        EXPECT_NEAR(wheel.saturation(), c.saturation, 0.011) << c.at.x() << "," << c.at.y();
    }
    EXPECT_EQ(counter.count, 7);  // continuous: on the press, none on the release
    // The hue jumps at this axis. One pixel down at distance 50 turns by about 0.003 of a circle,
    // one pixel up gives about 0.997.
    QTest::mouseClick(&wheel, Qt::LeftButton, {}, QPoint(150, 101));  // just below the axis
    EXPECT_LT(wheel.hue(), 0.01);
    QTest::mouseClick(&wheel, Qt::LeftButton, {}, QPoint(150, 99));
    EXPECT_GT(wheel.hue(), 0.99);

    VXColorSlider slider;
    // The link works both ways: updateValue takes the slider's value as the brightness, and
    // setBrightness moves the slider.
    wheel.setValueSlider(&slider);
    slider.setDoubleValue(0.3);
    wheel.updateValue(&slider);
    EXPECT_DOUBLE_EQ(wheel.brightness(), 0.3);
    EXPECT_DOUBLE_EQ(slider.doubleValue(), 0.3);
    wheel.setBrightness(0.8);
    EXPECT_DOUBLE_EQ(slider.doubleValue(), 0.8);
}

TEST(ColourPickerViewsTest, WheelPixelsFollowTheWarp)
{
    VXHSVColorPickerView wheel;
    const QImage &bitmap = wheel.wheelBitmap();
    ASSERT_EQ(bitmap.size(), QSize(1000, 1000));
    struct Case { QPoint pixel; double r, g, b; };
    // Default table red, green, blue, red; near the rim the colours are pure, at the centre white.
    for (const Case c : {Case{{990, 500}, 1, 0, 0}, Case{{500, 10}, 0.25, 0, 0.75}, Case{{10, 500}, 0, 0.5, 0.5},
                         Case{{500, 990}, 0.25, 0.75, 0}, Case{{500, 500}, 1, 1, 1}}) {
        const QColor pixel = bitmap.pixelColor(c.pixel);
        EXPECT_NEAR(pixel.redF(), c.r, 0.08) << c.pixel.x() << "," << c.pixel.y();
        EXPECT_NEAR(pixel.greenF(), c.g, 0.08) << c.pixel.x() << "," << c.pixel.y();
        EXPECT_NEAR(pixel.blueF(), c.b, 0.08) << c.pixel.x() << "," << c.pixel.y();
    }
    const auto filter = VXImageFilter::make(QStringLiteral("ImageWrap"));
    ASSERT_TRUE(filter);
    // A filter that has been given no input yields a null image.
    EXPECT_TRUE(filter->outputImage().isNull());
    EXPECT_EQ(wheel.ciImage().extent(), QRectF(0, 0, 1000, 1000));
    // An unknown kernel name gives no filter at all.
    EXPECT_FALSE(VXImageFilter::make(QStringLiteral("NoSuchKernel")));
}

TEST(ColourPickerViewsTest, RectanglePicksHueAndLuminocity)
{
    VXHSLColorPickerView picker;
    picker.resize(200, 100);
    VXColorSlider slider;
    picker.setSaturationSlider(&slider);
    picker.show();
    struct Case { QPoint at; double hue, luminocity; double grey; };
    // Hue is x over the width, 50 / 200 = 0.25; luminosity runs from 1 at the top to 0 at the
    // bottom. Clicks beyond the left or right edge are held to 0 or 1. A grey of -1 means the
    // marker isn't checked; at the top and bottom it must be pure white or black whatever the hue.
    for (const Case c : {Case{{50, 0}, 0.25, 1, 1}, Case{{50, 100}, 0.25, 0, 0}, Case{{250, 50}, 1, 0.5, -1},
                         Case{{-20, 50}, 0, 0.5, -1}}) {
        QTest::mouseClick(&picker, Qt::LeftButton, {}, c.at);
        EXPECT_DOUBLE_EQ(picker.hue(), c.hue);
        EXPECT_DOUBLE_EQ(picker.luminocity(), c.luminocity);
        if (c.grey >= 0) {
            const Color marker = PickerColorTable::currentColor(picker);
            EXPECT_NEAR(marker.red(), c.grey, 1e-9);
            EXPECT_NEAR(marker.green(), c.grey, 1e-9);
        }
    }
    slider.setDoubleValue(0.25);
    // Despite its name, this call takes the slider's value as the saturation.
    picker.updateLuminocity(&slider);
    EXPECT_DOUBLE_EQ(picker.saturation(), 0.25);
    picker.setLuminocity(0.9);
    EXPECT_DOUBLE_EQ(slider.doubleValue(), 0.25);  // the slider shows the saturation
}

// Gives each test its own bundle folder. TearDown runs before the members are destroyed, so the
// pickers are released while their bundle still exists.
class ColourPickerControllerTest : public ::testing::Test {
protected:
    void SetUp() override { registerColourClasses(); }
    // The pickers of the test's profiles go with them.
    void TearDown() override { VXColorPickerController::releasePopovers(); }
    ProfileBundle profiles;

    // Only for profiles that load: the result is dereferenced even after the expectation has
    // failed. The controller outlives the local pair and may be used until TearDown.
    VXColorPickerController &controller(const QString &name)
    {
        auto pair = VXColorPickerController::popover(name, *profiles.bundle);
        EXPECT_TRUE(pair);
        return *pair->controller;
    }
};

TEST_F(ColourPickerControllerTest, ProfilesGiveTheirGamutAndAreCached)
{
    // The smallest saturation times brightness in the table tells how far a profile falls short of
    // full colour: close to 1 means that each hue reaches it, below 0.9 that some hue is clearly
    // weaker.
    const auto weakest = [](const VXColorPickerController &picker) {
        double least = 1;
        for (const VXColorValue &value : picker.colorValues())
            least = std::min(least, value.saturation * value.brightness);
        return least;
    };
    EXPECT_EQ(controller(QStringLiteral("sRGB")).colorValues().size(), 41);
    EXPECT_GT(weakest(controller(QStringLiteral("sRGB"))), 0.99);
    EXPECT_LT(weakest(controller(QStringLiteral("SMPTE-C-RGB"))), 0.9);
    EXPECT_LT(weakest(controller(QStringLiteral("NTSC-RGB"))), 0.9);

    const auto first = VXColorPickerController::popover(QStringLiteral("sRGB"), *profiles.bundle);
    const auto second = VXColorPickerController::popover(QStringLiteral("sRGB"), *profiles.bundle);
    // The second lookup must hand out the same objects, since a second controller for one name
    // would have a state of its own.
    EXPECT_EQ(first->controller, second->controller);
    EXPECT_EQ(first->popover, second->popover);
    // Three ways to fail: Crayons is on the bundle's copy list yet gives no picker, Broken holds
    // text instead of a profile, and Absent has no file.
    for (const char *missing : {"Crayons", "Broken", "Absent"})
        EXPECT_FALSE(VXColorPickerController::popover(QString::fromLatin1(missing), *profiles.bundle)) << missing;
    EXPECT_FALSE(VXColorPickerController::popover(std::nullopt, *profiles.bundle));
}

TEST_F(ColourPickerControllerTest, TakingColoursHoldsThemToTheTable)
{
    VXColorPickerController &picker = controller(QStringLiteral("SMPTE-C-RGB"));
    // A grey has no hue, so 0 is taken, and only the brightness carries the 0.4.
    picker.setColor(Color::calibratedWhite(0.4, 1));
    EXPECT_DOUBLE_EQ(picker.hue(), 0);
    EXPECT_DOUBLE_EQ(picker.saturation(), 0);
    EXPECT_DOUBLE_EQ(picker.brightness(), 0.4);
    // Pure green lies outside this profile: it is held to the strongest green the profile has.
    picker.setColor(Color::calibratedRGB(0, 1, 0, 1));
    // Measured against the profile's own strongest colour at this hue, not against pure green in
    // RGB.
    EXPECT_DOUBLE_EQ(picker.saturation(), 1);
    EXPECT_DOUBLE_EQ(picker.brightness(), 1);
    EXPECT_NEAR(picker.hue(), 1.0 / 3, 1e-9);
}

TEST_F(ColourPickerControllerTest, BindingPushingAndSpecialColours)
{
    VXColorPickerController &picker = controller(QStringLiteral("NTSC-RGB"));
    ASSERT_TRUE(picker.view());
    VXColorWell well;
    ActionCounter counter;
    well.setTarget(&counter);
    well.setAction(QStringLiteral("changed:"));
    well.setColor(Color::calibratedRGB(0.8, 0.2, 0.2, 0.5));
    // The well's colour has alpha 0.5, but a well without alpha must make the picker show 1 and
    // hide its alpha slider.
    well.setSupportsAlpha(false);
    QSignalSpy opacity(&picker, &VXColorPickerController::alphaChanged);

    well.setColorController(&picker);
    EXPECT_EQ(counter.count, 0);  // binding pushes nothing
    EXPECT_DOUBLE_EQ(picker.alpha(), 1.0);
    // isHidden reads the widget's own flag, so it works although the view is never shown;
    // isVisible would be false here for all of them.
    EXPECT_TRUE(picker.alphaSlider()->isHidden());
    EXPECT_TRUE(picker.specialCheckStack()->isHidden());
    EXPECT_TRUE(picker.specialPopUpStack()->isHidden());

    // Once the well shows the picker's colour, a change that keeps the hue reaches it once.
    picker.hsvColorPickerDidChange(picker.hsvColorPicker());
    // Drops whatever the first push sent, so that only the saturation change is counted.
    counter.count = 0;
    picker.hsvColorPicker()->setSaturation(0.3);
    picker.hsvColorPickerDidChange(picker.hsvColorPicker());
    EXPECT_EQ(counter.count, 1);
    picker.setAlpha(0.25);
    // The property is the complement of alpha: 1 - 0.25 = 0.75.
    EXPECT_DOUBLE_EQ(picker.property("opacity").toDouble(), 0.75);
    EXPECT_GE(opacity.count(), 1);

    const QList<VXColorWell::SpecialColor> specials = {{1, QStringLiteral("Auto"), Color::calibratedWhite(0.5, 1), {}},
                                                       {2, QStringLiteral("Photo"), Color::calibratedWhite(0.2, 1), {}}};
    well.setSpecialColors(specials.mid(0, 1));
    // Unbinding and binding again makes the picker take up the changed list. A single special
    // colour gets a check box, two get a pop-up button.
    well.setColorController(nullptr);
    well.setColorController(&picker);
    EXPECT_FALSE(picker.specialCheckStack()->isHidden());
    EXPECT_EQ(picker.specialCheckBox()->title(), QStringLiteral("Auto"));

    well.setSpecialColors(specials);
    well.selectSpecialColor(specials[1]);
    // Read after selectSpecialColor, so an action sent by the selection isn't blamed on the
    // binding that follows.
    const int before = counter.count;
    well.setColorController(nullptr);
    well.setColorController(&picker);
    EXPECT_FALSE(picker.specialPopUpStack()->isHidden());
    // "None" comes first, so index 0 means no special colour and "Photo", second in the list, is
    // index 2.
    EXPECT_EQ(picker.specialPopUpButton()->itemTitles(), QStringList({"None", "Auto", "Photo"}));
    EXPECT_EQ(picker.selectedSpecialIndex(), 2);
    // While a special colour is selected there is no plain colour to offer as a swatch.
    EXPECT_FALSE(picker.colorForNewSwatch());
    EXPECT_EQ(counter.count, before);
    // Moving a picker gives the special colour up, telling the well, then pushes the colour.
    QTest::mouseClick(picker.hsvColorPicker(), Qt::LeftButton, {}, QPoint(20, 90));
    EXPECT_EQ(picker.selectedSpecialIndex(), 0);
    EXPECT_FALSE(well.specialColor());
    EXPECT_GE(counter.count, before + 2);
    // The well dies at the end of this test, but the picker lives on until TearDown, so the two
    // are parted first.
    well.setColorController(nullptr);
}

TEST_F(ColourPickerControllerTest, ThePopoverIsDrivenByItsControls)
{
    VXColorPickerController &picker = controller(QStringLiteral("sRGB"));
    QWidget *view = picker.view();
    ASSERT_TRUE(view);
    // The tab checks below use isVisible, which is true only if the parents are shown too.
    view->show();
    VXColorWell well;
    well.setColorController(&picker);
    ASSERT_TRUE(picker.selectionControl());
    EXPECT_FALSE(picker.selectionControl()->imageForSegment(0).isNull());
    EXPECT_FALSE(picker.selectionControl()->imageForSegment(1).isNull());

    // Straight above the wheel's centre, hence hue 0.75.
    QTest::mouseClick(picker.hsvColorPicker(), Qt::LeftButton, {}, QPoint(90, 10));
    EXPECT_NEAR(picker.hue(), 0.75, 0.01);
    auto *valueSlider = picker.hsvColorPicker()->valueSlider();
    // Near the left end of the slider, so the brightness drops almost to 0 and the well must
    // follow.
    QTest::mouseClick(valueSlider, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_LT(picker.brightness(), 0.1);
    EXPECT_LT(hsvOf(well.color()).v, 0.1);

    QTest::mouseClick(picker.selectionControl(), Qt::LeftButton, {},
                      picker.selectionControl()->rectForSegment(1).center().toPoint());
    EXPECT_EQ(picker.selectedTab(), 1);
    EXPECT_TRUE(picker.hslColorPicker()->isVisible());
    EXPECT_FALSE(picker.hsvColorPicker()->isVisible());
    // Full saturation at the slider's right end, then hue 0 at half luminosity (half-way down the
    // 180-point rectangle): pure red reaches the well.
    VXColorSlider *saturation = picker.hslColorPicker()->saturationSlider();
    ASSERT_TRUE(saturation);
    QTest::mouseClick(saturation, Qt::LeftButton, {}, QPoint(saturation->width() - 1, 10));
    QTest::mouseClick(picker.hslColorPicker(), Qt::LeftButton, {}, QPoint(0, 90));
    EXPECT_NEAR(picker.hue(), 0, 1e-9);
    EXPECT_NEAR(well.color().red(), 1, 0.01);
    EXPECT_NEAR(well.color().green(), 0, 0.01);
    EXPECT_NEAR(well.color().blue(), 0, 0.01);
    QTest::mouseClick(picker.alphaSlider(), Qt::LeftButton, {}, QPoint(picker.alphaSlider()->width() / 2, 10));
    EXPECT_NEAR(picker.alpha(), 0.5, 0.05);
    // Compared with the picker rather than with 0.5, because the click only hits the middle to
    // within a pixel or so.
    EXPECT_NEAR(well.color().alpha(), picker.alpha(), 1e-9);
    well.setColorController(nullptr);
}

TEST_F(ColourPickerControllerTest, SwatchesAreKeptPerProfileAndPickColours)
{
    VXColorPickerController &picker = controller(QStringLiteral("SMPTE-C-RGB"));
    ASSERT_TRUE(picker.view());
    picker.view()->show();
    VXColorCollectionViewController *swatches = picker.colorCollectionController();
    ASSERT_TRUE(swatches);
    EXPECT_EQ(swatches->saveKey(), QStringLiteral("SMPTE-C-RGB"));
    // Earlier runs or tests may have left swatches under this name, so the counts below are
    // relative to this one.
    const qsizetype before = swatches->colors().size();

    picker.setColor(Color::calibratedRGB(0.2, 0.4, 0.8, 1));
    // Read back from the picker, since the profile may have held the colour to something weaker
    // than the one set.
    const Color added = *picker.colorForNewSwatch();
    // The last cell is the add cell; a click on it appends the picker's colour.
    QTest::mouseClick(swatches->cells().last(), Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    ASSERT_EQ(swatches->colors().size(), before + 1);
    EXPECT_EQ(swatches->colors().last(), added);

    picker.setColor(Color::calibratedRGB(1, 0, 0, 1));
    // Indices start at 0, so the new swatch sits at the old count. The picker was moved to red
    // first, so a match can only come from this click.
    QTest::mouseClick(swatches->cells()[before], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(picker.currentColor(), added.withAlpha(1));
    // An empty value clears the stored swatches, or the next run would start with them.
    platform::foundation::UserDefaults::standard().setObject({}, QStringLiteral("SMPTE-C-RGB"));
}

namespace {

// A turn of the wheel over the widget, as the desktop sends it (a notch is 120; negative: towards
// the user, further down the document).
void turnWheel(QWidget *widget, int notches)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    // The pixel delta is left null, so the distance scrolled comes from the angle: 20 notches are
    // 2400, and a positive count scrolls towards the top.
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // sendEvent returns only after the widget has handled the event, so callers can check the
    // position at once.
    QApplication::sendEvent(widget, &wheel);
}

}  // namespace

// Forty swatches added by clicks on the add cell: the grid shows three rows in its scroll view and
// the add cell stays in sight; every swatch can be scrolled to, and one that was out of sight can
// be deleted through its menu.
TEST_F(ColourPickerControllerTest, FortySwatchesScrollAndCanBeAddedAndDeleted)
{
    // A picker of its own, without the swatches an earlier run added.
    const QString profile = profiles.freshCopyOf(QStringLiteral("NTSC-RGB"));
    VXColorPickerController &picker = controller(profile);
    ASSERT_TRUE(picker.view());
    // The shared colour panel an earlier test opened would lie over the grid.
    platform::appkit::ColourPanel::shared().hide();
    picker.view()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(picker.view()));
    VXColorCollectionViewController *swatches = picker.colorCollectionController();
    ASSERT_TRUE(swatches);
    auto *scrollView = platform::controls::ScrollView::enclosingScrollView(swatches->collectionView());
    ASSERT_TRUE(scrollView) << "the interface file puts the grid in a scroll view";
    // Taken while the grid is still empty, as the measure for the three rows expected later.
    const int oneRow = scrollView->height();

    for (int added = 0; added < 40; ++added) {
        // Forty different greys, 0 / 40 to 39 / 40, so neighbouring swatches can be told apart
        // after the deletion.
        picker.setColor(Color::calibratedWhite(added / 40.0, 1));
        // Fetched anew each round, because every added swatch moves the add cell one place on.
        VXColorItemView *addCell = swatches->cells().last();
        ASSERT_FALSE(platform::controls::ScrollView::visibleRect(addCell).isEmpty()) << "the add cell in sight at " << added;
        ASSERT_TRUE(clickVisible(addCell, QPoint(5, 5))) << "at " << added;
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(swatches->colors().size(), 40);
    EXPECT_EQ(swatches->minRowsVisible(), 3);
    // Three rows have two gaps between them.
    EXPECT_EQ(scrollView->height(), oneRow * 3 + 2 * int(VXColorCollectionViewController::lineSpacing));
    EXPECT_GT(swatches->collectionView()->height(), scrollView->height()) << "the grid holds every row";
    EXPECT_TRUE(scrollView->verticalScroller()->isVisible());

    // The wheel brings the first swatch back into sight, then the last.
    turnWheel(scrollView, 20);
    // Equal sizes mean that the swatch is wholly in sight, not just partly.
    VXColorItemView *first = swatches->cells().first();
    EXPECT_EQ(platform::controls::ScrollView::visibleRect(first).size(), QSizeF(first->size()));
    turnWheel(scrollView, -20);
    EXPECT_EQ(platform::controls::ScrollView::visibleRect(swatches->cells().last()).size(),
              QSizeF(swatches->cells().last()->size()));
    EXPECT_TRUE(platform::controls::ScrollView::visibleRect(first).isEmpty());

    // Back at the top, the first swatch, out of sight a moment ago, is deleted.
    turnWheel(scrollView, 20);
    first = swatches->cells().first();
    // Remembered before the deletion: this colour must move up to first place.
    const Color second = swatches->colors()[1];
    // A right click opens the swatch's menu; its "Delete" entry is clicked.
    bool deleteClicked = false;
    // Started before the right click, because a menu may run its own event loop and keep the click
    // from returning. If no menu is open when the timer fires, the flag stays false and the wait
    // below fails after five seconds.
    QTimer::singleShot(100, [&deleteClicked] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || menu->actions().isEmpty())
            return;
        QAction *entry = menu->actions().first();
        deleteClicked = entry->text() == QStringLiteral("Delete") && clickVisible(menu, menu->actionGeometry(entry).center());
    });
    // Through the window, as the window system delivers it: the window makes the menu request.
    QTest::mouseClick(first->window()->windowHandle(), Qt::RightButton, {}, first->mapTo(first->window(), QPoint(5, 5)));
    ASSERT_TRUE(QTest::qWaitFor([&deleteClicked] { return deleteClicked; }, 5000));
    QCoreApplication::processEvents();
    // processEvents can leave objects marked with deleteLater waiting, so they are destroyed here
    // before the swatches are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(swatches->colors().size(), 39);
    EXPECT_EQ(swatches->colors().first(), second);
    // The swatches were stored under the name of the copy, so that is the key to empty.
    platform::foundation::UserDefaults::standard().setObject({}, profile);
}
