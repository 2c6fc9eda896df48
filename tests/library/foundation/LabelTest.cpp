#include "library/controls/VXLabel.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

// The label's own drawing at full opacity, for the fade test.
QImage drawn(VXLabel &label)
{
    QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST(Label, ShrinkToFitScalesTheFontToTheWidthOnOneLine)
{
    VXLabel label;
    QFont font = label.font();
    font.setPointSizeF(18);
    label.setFont(font);
    label.setStringValue(QStringLiteral("A rather long label text"));
    const double width = label.stringWithFieldAttributes().size().width();
    label.resize(int(width * 2 / 3), 40);
    EXPECT_EQ(label.stringForDrawing().attributesAt(0).font->pointSizeF(), 18);
    label.setShrinkToFit(true);
    const double factor = label.width() / width;
    EXPECT_NEAR(label.stringForDrawing().attributesAt(0).font->pointSizeF(), 18 * factor * 0.999, 1e-9);
    EXPECT_LE(label.stringForDrawing().size().width(), label.width() + 1.0);
    EXPECT_EQ(label.stringForDrawing().lines(label.width()).size(), 1u);
}

TEST(Label, TextIsCentredVerticallyAndOverflowsEquallyWhenTheLabelIsLower)
{
    VXLabel label;
    label.setStringValue(QStringLiteral("Centred"));
    const double lineHeight = label.intrinsicContentSize().height();
    for (int height : {80, 4}) {
        label.resize(200, height);
        const QRectF rect = label.textRect();
        const double used = std::min<double>(lineHeight, rect.height());
        EXPECT_NEAR(rect.y() * 2 + used, height, 1.0) << height;
    }
    label.resize(200, 80);
    EXPECT_NEAR(label.preferredHeight(), lineHeight, 1.0);
    EXPECT_FALSE(label.isEditable());
}

TEST(Label, DisabledLabelsFadeAsAWholeAndUnknownShadowsClearColourAndShadow)
{
    VXLabel label;
    label.resize(60, 20);
    label.setDrawsBackground(true);
    label.setBackgroundColor(QColor(0, 0, 255));
    label.setCornerRadius(4);
    label.setStringValue(QStringLiteral("x"));
    const QColor enabled = drawn(label).pixelColor(30, 2);
    label.setEnabled(false);
    EXPECT_EQ(label.alphaValue(), 0.5);
    const QColor disabled = drawn(label).pixelColor(30, 2);
    EXPECT_EQ(enabled.blue(), 255);
    EXPECT_LT(disabled.alpha() + disabled.blue(), enabled.alpha() + enabled.blue()) << "the background fades too";
    EXPECT_EQ(drawn(label).pixelColor(0, 0).alpha(), 0) << "rounded corners";
    label.setEnabled(true);
    EXPECT_EQ(label.alphaValue(), 1.0);

    label.setTextShadowName(QStringLiteral("GlowButtonOff"));
    EXPECT_TRUE(label.textShadow().has_value());
    EXPECT_TRUE(label.textColor().isValid());
    label.setTextShadowName(QStringLiteral("NoSuchShadowStyle"));
    EXPECT_FALSE(label.textShadow().has_value());
    EXPECT_FALSE(label.textColor().isValid());
}

}  // namespace
