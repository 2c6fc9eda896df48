/*
 * Grabs a text field with a progress cell as an image and compares one pixel on each side of the
 * middle with the bar's colour.
 */
#include "library/controls/VXProgressTextCell.h"

#include "platform/controls/TextField.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using platform::controls::TextField;

TEST(ProgressTextCell, TheBarFillsTheProgressPartOfTheCellFromTheLeft)
{
    struct Case {
        double progress;
        QColor progressColor;  // invalid: the cell's background colour
        bool leftFilled;
    };
    const QColor background(20, 200, 40);
    for (const Case c : {Case{0.0, QColor(Qt::red), false}, Case{0.5, QColor(Qt::red), true},
                         Case{0.5, QColor(), true}}) {
        SCOPED_TRACE(c.progress);
        TextField field;
        // Editing and bezel are turned off so that no frame is drawn around the probed pixels.
        field.setEditable(false);
        field.setBezeled(false);
        field.resize(200, 20);
        auto *cell = new VXProgressTextCell;
        cell->setBackgroundColour(background);
        field.setCell(cell);
        cell->setProgress(c.progress);
        cell->setProgressColor(c.progressColor);
        const QImage image = field.grab().toImage();
        const QColor bar = c.progressColor.isValid() ? c.progressColor : background;
        // Left and right of the middle; the field draws no background of its own.
        EXPECT_EQ(image.pixelColor(90, 10) == bar, c.leftFilled);
        EXPECT_NE(image.pixelColor(110, 10), bar);
    }
}

}  // namespace
