#include "library/controls/VXFontTextCell.h"

#include "platform/controls/TextField.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using platform::appkit::AttributedString;
using platform::appkit::TextAttributes;
using platform::controls::TextField;

AttributedString fontList()
{
    TextAttributes sans;
    sans.font = QFont(QStringLiteral("DejaVu Sans"));
    sans.font->setPixelSize(20);
    TextAttributes serif;
    serif.font = QFont(QStringLiteral("DejaVu Serif"));
    serif.font->setPixelSize(10);
    AttributedString text(QStringLiteral("DejaVu Sans "), sans);
    text.append(AttributedString(QStringLiteral("DejaVu Serif"), serif));
    return text;
}

// The columns in which something of the text colour was drawn.
std::pair<int, int> inkedColumns(const QImage &image)
{
    int first = image.width();
    int last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 120) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

TEST(FontTextCell, TheSampleStartsTenInCentredAndStopsEightShortOfTheRightEdge)
{
    struct Case {
        int width;
        bool truncated;
    };
    for (const Case c : {Case{400, false}, Case{120, true}}) {
        SCOPED_TRACE(c.width);
        TextField field;
        field.setEditable(false);
        field.setBezeled(false);
        field.resize(c.width, 40);
        auto *cell = new VXFontTextCell;
        field.setCell(cell);
        cell->setTextColour(Qt::red);
        cell->setAttributedStringValue(fontList());

        const QSizeF natural = fontList().size();
        const QRectF rect = cell->sampleRectForFrame(QRectF(0, 0, c.width, 40));
        EXPECT_DOUBLE_EQ(rect.x(), 10);
        EXPECT_DOUBLE_EQ(rect.center().y(), 20);
        EXPECT_DOUBLE_EQ(rect.width(), c.truncated ? c.width - 18 : natural.width());

        const auto [first, last] = inkedColumns(field.grab().toImage());
        EXPECT_GE(first, 10) << "drawn in the text colour, from 10 in";
        EXPECT_LT(first, 14);
        EXPECT_LE(last, c.width - 8);
    }
}

}  // namespace
