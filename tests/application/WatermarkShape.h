#pragma once

#include "application/editing/LMHolderGeometry.h"
#include "application/holders/LMPlaceholderModel.h"

#include "platform/foundation/Bundle.h"

#include <QImageReader>
#include <QSizeF>

#include <gtest/gtest.h>

namespace applicationtest {

// The size in pixels of the shipped watermark's picture, as its file's header gives it; 0 × 0
// when the picture is not found.
inline QSizeF watermarkPictureSize()
{
    const std::optional<QString> file = platform::foundation::Bundle::main().pathForResource(
        QStringLiteral("QVX-O#141#Tech - Logo Watermark"), QStringLiteral("png"), QStringLiteral("Objects"));
    return file ? QSizeF(QImageReader(*file).size()) : QSizeF(0, 0);
}

// The added watermark's model on a canvas of `ratio` (width to height): the picture's size known,
// the shape that picture gives it at the canvas's lower right, and proportional sizing on.
inline void expectWatermarkShapedByItsPicture(const LMPlaceholderModel &model, double ratio, QSizeF picture)
{
    EXPECT_EQ(model.pictureSize(), picture);
    const LMHolderGeometry::Watermark mark = LMHolderGeometry::watermark(ratio, picture);
    EXPECT_DOUBLE_EQ(model.holderSize().width(), mark.size.width());
    EXPECT_DOUBLE_EQ(model.holderSize().height(), mark.size.height());
    EXPECT_NEAR(model.holderSize().height() / model.holderSize().width(), ratio * picture.height() / picture.width(), 1e-9);
    const QPointF place = LMHolderGeometry::watermarkPosition(mark, ratio, mark.size.height());
    EXPECT_DOUBLE_EQ(model.position().x(), place.x());
    EXPECT_DOUBLE_EQ(model.position().y(), place.y());
    EXPECT_TRUE(model.proportional());
}

}  // namespace applicationtest
