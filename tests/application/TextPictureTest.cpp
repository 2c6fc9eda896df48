// A text holder's picture drawn from its model alone, with no view, canvas or window.
#include "InkCentre.h"

#include "application/holders/LMTextPicture.h"
#include "application/holders/LMTextholderModel.h"

#include "library/panels/VXTextPanelDelegate.h"

#include <gtest/gtest.h>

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
