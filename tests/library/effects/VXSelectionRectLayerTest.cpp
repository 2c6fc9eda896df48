/*
 * Checks the layer that outlines a selection: the lines of each style, the moving dashes, the
 * subtitle's text layer and when a redraw is due. Drawing tests paint the layer straight into an
 * image and read single pixels. Timing tests replace the current clock with one moved by hand, so
 * no real time passes. The last test writes pictures only when a folder is named in the
 * environment.
 */
#include "library/effects/VXSelectionRectLayer.h"
#include "platform/animation/TextLayer.h"
#include "platform/foundation/Clock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

using platform::foundation::Clock;
using platform::foundation::ManualClock;
using Style = VXSelectionRectLayer::SelectionStyle;

namespace {

// The image has the size of the bounds, so they must be set before the call. It starts
// transparent, which lets a test tell an undrawn pixel from a drawn one.
QImage drawn(VXSelectionRectLayer& layer)
{
    QImage image(layer.bounds().size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    layer.drawLayer(layer, painter);
    return image;
}

const QRgb black = qRgb(0, 0, 0);
const QRgb opaqueWhite = qRgb(255, 255, 255);
const QRgb none = 0;

}  // namespace

// The lines each style draws, read down the middle of the top edge.
TEST(VXSelectionRectLayerTest, EachStyleDrawsItsLines)
{
    struct Case {
        Style style;
        std::vector<QRgb> rows;   // rows 0, 1, 2, ... at x = 30
    };
    // The final "none" in each list shows that the lines stop there. The two numbers that name no
    // style are expected to draw as the thin line.
    const Case cases[] = {
        {Style::TripleLine, {black, opaqueWhite, black, opaqueWhite, black, none}},
        {Style::ThinLine, {black, opaqueWhite, black, none}},
        {static_cast<Style>(7), {black, opaqueWhite, black, none}},
        {static_cast<Style>(-1), {black, opaqueWhite, black, none}},
    };
    for (const Case& c : cases) {
        VXSelectionRectLayer layer;
        layer.setBounds(QRectF(0, 0, 60, 40));
        layer.setSelectionStyle(c.style);
        const QImage image = drawn(layer);
        for (size_t row = 0; row < c.rows.size(); ++row)
            EXPECT_EQ(image.pixel(30, int(row)), c.rows[row]) << "style " << int(c.style) << ", row " << row;
    }

    // No style is set, so this one draws the default, the dashed band.
    VXSelectionRectLayer dashed;
    dashed.setBounds(QRectF(0, 0, 60, 40));
    const QImage band = drawn(dashed);
    int yellow = 0, blackInside = 0;
    // Row 5 runs through the band, and the 36 columns keep clear of the corners. Wherever the
    // pattern of 10 and 10 begins, 36 pixels hold at least 16 of each colour, so the limit of 12
    // holds for any phase.
    for (int x = 12; x < 48; ++x) {
        yellow += band.pixel(x, 5) == qRgb(255, 255, 0);
        blackInside += band.pixel(x, 5) == black;
    }
    EXPECT_EQ(band.pixel(30, 0), black);
    EXPECT_EQ(band.pixel(30, 11), none);
    EXPECT_GT(yellow, 12);   // dashes 10 on, 10 off
    EXPECT_GT(blackInside, 12);

    VXSelectionRectLayer glowing;
    glowing.setBounds(QRectF(0, 0, 60, 40));
    glowing.setSelectionStyle(Style::GlowingLine);
    const QImage glow = drawn(glowing);
    EXPECT_EQ(glow.pixel(30, 5), opaqueWhite);
    EXPECT_EQ(glow.pixel(30, 15), opaqueWhite);   // the top of the circle in the centred square
    // Row 2 lies outside the white line, where only the bluish glow reaches.
    const QRgb halo = glow.pixel(30, 2);
    EXPECT_GT(qAlpha(halo), 0);
    EXPECT_GT(qBlue(halo), qRed(halo));
}

class VXSelectionRectLayerTimingTest : public ::testing::Test {
protected:
    // The current clock is global and this one belongs to the fixture, so it has to be withdrawn
    // in TearDown before it is destroyed.
    void SetUp() override { Clock::setCurrent(&clock); }
    void TearDown() override { Clock::setCurrent(nullptr); }
    void step()
    {
        // Moving the clock only makes the timer due. It fires when the event loop is run, so both
        // are needed for a step.
        clock.advance(0.05);
        QCoreApplication::processEvents();
    }
    ManualClock clock{100.0};
};

TEST_F(VXSelectionRectLayerTimingTest, TheDashPhaseRunsOneToTwentyEveryTwentiethOfASecond)
{
    VXSelectionRectLayer layer;
    layer.setAnimate(true);
    layer.setAnimate(true);   // no second timer
    std::vector<double> phases;
    // The phase goes from 1 to 20 and the 21st step returns to 1, never showing 0. A second timer
    // would advance it twice in a step.
    for (int n = 0; n < 21; ++n) {
        step();
        phases.push_back(layer.linePhase());
    }
    for (int n = 0; n < 20; ++n)
        EXPECT_EQ(phases[size_t(n)], n + 1);
    EXPECT_EQ(phases[20], 1);
    EXPECT_TRUE(layer.needsDisplay());
    layer.setAnimate(false);
    // The clock moves on once more after the stop, and the phase has to stay at 1.
    step();
    EXPECT_EQ(layer.linePhase(), 1);

    // Taken off its superlayer, the layer stops.
    auto parent = std::make_shared<platform::animation::Layer>();
    auto child = std::make_shared<VXSelectionRectLayer>();
    parent->addSublayer(child);
    child->setAnimate(true);
    step();
    EXPECT_EQ(child->linePhase(), 1);
    // Removal must switch the animation off by itself, since the test does not call
    // setAnimate(false). The step that follows then leaves the phase where it was.
    child->removeFromSuperlayer();
    EXPECT_FALSE(child->animate());
    step();
    EXPECT_EQ(child->linePhase(), 1);
}

TEST(VXSelectionRectLayerTest, TheSubtitleLayerLivesWhileASubtitleIsSet)
{
    VXSelectionRectLayer layer;
    EXPECT_TRUE(layer.subTitle().isNull());
    layer.setSubTitle("Drop here");
    // Holding the pointer keeps the first text layer alive after the selection layer lets it go.
    // Its superlayer can still be read then, and the new layer at the end cannot reuse its address
    // and seem the same.
    const auto first = layer.textLayer();
    ASSERT_TRUE(first);
    layer.setSubTitle("Drop a photo here");
    EXPECT_EQ(layer.textLayer(), first);
    EXPECT_EQ(layer.subTitle(), "Drop a photo here");
    EXPECT_EQ(first->alignmentMode(), platform::animation::TextLayer::Alignment::Center);
    EXPECT_EQ(first->superlayer(), &layer);
    // A null string means no subtitle, so the text layer is detached and released and not just
    // emptied.
    layer.setSubTitle(QString());
    EXPECT_FALSE(layer.textLayer());
    EXPECT_EQ(first->superlayer(), nullptr);
    layer.setSubTitle("Again");
    EXPECT_NE(layer.textLayer(), first);
}

TEST(VXSelectionRectLayerTest, BoundsAndStyleRedrawWithoutAnimating)
{
    VXSelectionRectLayer layer;
    // Clears the mark a new layer may start with, so that a later one can only come from the
    // change under test.
    layer.displayIfNeeded();
    layer.setBounds(QRectF(0, 0, 30, 30));
    EXPECT_TRUE(layer.needsDisplay());
    layer.displayIfNeeded();
    layer.setSelectionStyle(Style::TripleLine);
    EXPECT_TRUE(layer.needsDisplay());
    // A null action means the property changes at once, without an implicit animation.
    EXPECT_EQ(layer.actionForKey("bounds"), nullptr);
    EXPECT_EQ(layer.actionForKey("opacity"), nullptr);
    layer.setImageArea(QRectF(1, 2, 3, 4));
    EXPECT_EQ(layer.imageArea(), QRectF(1, 2, 3, 4));
}

// With QUORVANTA_SCREENSHOTS naming a folder: the four styles (the last with a subtitle) on a
// light and on a dark window, for people to look at.
TEST(VXSelectionRectLayerTest, Screenshots)
{
    const QString folder = qEnvironmentVariable("QUORVANTA_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "set QUORVANTA_SCREENSHOTS to a folder to write the pictures";
    QDir().mkpath(folder);
    for (auto [name, window] : {std::pair{"light", QColor(236, 236, 236)}, std::pair{"dark", QColor(40, 40, 44)}}) {
        // Four layers of 180 with margins of 10 make 4 × 190 + 10 = 770 across, and 120 + 2 × 10 =
        // 140 down.
        QImage sheet(4 * 190 + 10, 140, QImage::Format_ARGB32_Premultiplied);
        sheet.fill(window);
        QPainter painter(&sheet);
        for (int style = 0; style < 4; ++style) {
            VXSelectionRectLayer layer;
            layer.setBounds(QRectF(0, 0, 180, 120));
            layer.setSelectionStyle(Style(style));
            if (style == 0)
                layer.updateAnimation();
            if (style == 3) {
                layer.setSubTitle("Drop here");
                layer.textLayer()->setFrame(QRectF(0, 40, 180, 40));
                layer.textLayer()->setFontSize(22);
            }
            // Restored after each layer, since the translations would otherwise add up and push
            // later styles off the sheet.
            painter.save();
            painter.translate(10 + style * 190, 10);
            layer.renderInContext(painter);
            painter.restore();
        }
        // Ends the painting before the sheet is saved, so that all of it is in the image.
        painter.end();
        EXPECT_TRUE(sheet.save(QDir(folder).filePath(QString("selection-rect-styles-%1.png").arg(name))));
    }
}
