// A text holder's picture drawn from its model alone, with no view, canvas or window.
#include "InkCentre.h"
#include "InkLines.h"

#include "application/holders/LMTextPicture.h"
#include "application/holders/LMTextholderModel.h"

#include "library/panels/VXTextPanelDelegate.h"

#include <gtest/gtest.h>

#include <algorithm>

using applicationtest::inkCentre;
using platform::foundation::Color;

TEST(TextPictureTest, ATextModelAloneIsDrawnInItsColourWhereItsAlignmentPutsIt)
{
    struct Case {
        int alignment;
        double low, high;
    } cases[] = {{VXTextPanelDelegate::leftAlignment, 0.0, 0.4},
                 {VXTextPanelDelegate::centerAlignment, 0.4, 0.6},
                 {VXTextPanelDelegate::rightAlignment, 0.6, 1.0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.alignment);
        LMTextholderModel text;
        text.setText(QStringLiteral("a\nwide line"));
        text.setFontName(QStringLiteral("DejaVu Sans"));
        text.setColor(Color::deviceRGB(1, 0, 0, 1));
        text.setAlignment(c.alignment);
        const QImage picture = LMTextPicture(text).bitmap({400, 200});
        ASSERT_FALSE(picture.isNull());
        // The first, short line shows where the alignment puts the text.
        const double centre = inkCentre(picture.copy(0, 0, picture.width(), picture.height() / 3));
        EXPECT_GT(centre, c.low);
        EXPECT_LT(centre, c.high);
        // Where the letters are solid, they are the model's colour.
        int solid = 0, otherColour = 0;
        const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < argb.height(); ++y)
            for (int x = 0; x < argb.width(); ++x)
                if (const QRgb pixel = argb.pixel(x, y); qAlpha(pixel) == 255) {
                    ++solid;
                    otherColour += pixel == qRgb(255, 0, 0) ? 0 : 1;
                }
        EXPECT_GT(solid, 0);
        EXPECT_EQ(otherColour, 0);
    }
}

TEST(TextPictureTest, AModelWithoutTextOrColourDrawsNothingAndALongTextInATallBoxWraps)
{
    LMTextholderModel uncoloured;
    uncoloured.setColor(Color());
    EXPECT_TRUE(LMTextPicture(uncoloured).bitmap({200, 100}).isNull());

    LMTextholderModel words;
    words.setText(QStringLiteral("many words that fill a narrow and tall box"));
    const QSizeF tall(100, 400);
    EXPECT_TRUE(LMTextPicture(words).fit(tall).wrapped);
    words.setAutoAdjust(false);
    EXPECT_FALSE(LMTextPicture(words).fit(tall).wrapped) << "only automatic adjustment wraps the text";
}

// The lines a holder laid out its text in are drawn as they are in every picture of its box,
// whichever size it is drawn at and however its pixels round: the screen and every export break
// the text at the same words.
TEST(TextPictureTest, TheLinesAHolderLaidOutAreDrawnAtEverySizeOfItsBox)
{
    LMTextholderModel text;
    text.setText(QStringLiteral("Summer holidays at the lake with all of our friends"));
    text.setFontName(QStringLiteral("DejaVu Sans"));
    const LMTextPicture picture(text);
    const QFont font = picture.font(100);
    const double wrapWidth = picture.measured(font).width() * 0.45;
    const std::vector<int> lengths = picture.lineLengths(font, wrapWidth);
    ASSERT_GE(lengths.size(), 3u);
    text.setLineLengths(lengths);
    const QSizeF box = picture.measured(font, wrapWidth);

    // Each line's width against the widest: the same words on each line give the same shares
    // whatever the letters' size.
    const auto lineShares = [&picture](QSizeF size) {
        std::vector<double> shares;
        const QImage drawn = picture.bitmap(size);
        for (const QRectF &line : applicationtest::inkLines(drawn, [](QRgb pixel) { return qAlpha(pixel) > 128; }))
            shares.push_back(line.width());
        const double widest = shares.empty() ? 1 : *std::max_element(shares.begin(), shares.end());
        for (double &share : shares)
            share /= widest;
        return shares;
    };
    const std::vector<double> reference = lineShares(box);
    ASSERT_EQ(reference.size(), lengths.size());
    // As on canvases and in exports of many sizes, each also a pixel narrower and a pixel shorter,
    // as a box's pixels round.
    std::vector<QSizeF> sizes;
    for (double scale = 0.1; scale < 3; scale *= 1.09)
        for (const QSizeF rounding : {QSizeF(0, 0), QSizeF(1, 0), QSizeF(0, 1)})
            sizes.push_back(box * scale - rounding);
    for (const QSizeF &size : sizes) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        const std::vector<double> lines = lineShares(size);
        ASSERT_EQ(lines.size(), reference.size());
        for (size_t index = 0; index < lines.size(); ++index)
            EXPECT_NEAR(lines[index], reference[index], 0.03) << "line " << index;
    }

    // A changed text is laid out afresh.
    text.setText(QStringLiteral("Summer"));
    EXPECT_FALSE(text.lineLengths().has_value());
}
