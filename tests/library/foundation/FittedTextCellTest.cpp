#include "library/controls/VXFittedTextCell.h"

#include "platform/controls/TextField.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using platform::controls::TextField;

class FittedTextCellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        field.setEditable(false);
        field.resize(100, 20);
        cell = new VXFittedTextCell;
        field.setCell(cell);
        field.setStringValue(QStringLiteral("Fitted"));
        QFont face(QStringLiteral("DejaVu Sans"));
        face.setPointSizeF(12);
        cell->setFont(face);
    }

    double drawnSize()
    {
        field.grab();
        QCoreApplication::processEvents();
        return field.font().pointSizeF();
    }

    TextField field;
    VXFittedTextCell *cell = nullptr;
};

TEST_F(FittedTextCellTest, TheFontDoublesWithTheControlAndShrinksForALongerText)
{
    const double first = drawnSize();
    EXPECT_GT(first, 5);
    EXPECT_EQ(cell->font().family(), QStringLiteral("DejaVu Sans")) << "the face is kept";
    EXPECT_DOUBLE_EQ(drawnSize(), first) << "nothing changed, nothing fitted";

    field.resize(200, 40);
    EXPECT_NEAR(drawnSize(), 2 * first, 1e-6);

    field.setStringValue(QStringLiteral("A much longer fitted text"));
    emit field.textDidChange();
    QCoreApplication::processEvents();
    EXPECT_LT(field.font().pointSizeF(), first);
}

TEST_F(FittedTextCellTest, AnEmptyTextOrAnUndrawnControlKeepsTheFontAsSet)
{
    VXFittedTextCell undrawn;
    QFont face(QStringLiteral("DejaVu Serif"));
    face.setPointSizeF(17);
    undrawn.setFont(face);
    EXPECT_DOUBLE_EQ(undrawn.font().pointSizeF(), 17);

    field.setStringValue(QString());
    drawnSize();
    cell->setFont(face);
    EXPECT_DOUBLE_EQ(cell->font().pointSizeF(), 17);
}

}  // namespace
