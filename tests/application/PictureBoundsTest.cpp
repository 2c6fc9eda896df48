// Pictures asked for beyond what memory may hold are refused with a log line before a pixel is
// allocated, and a text holder's picture that large is drawn smaller and enlarged instead.
#include "application/holders/LMTextPicture.h"
#include "application/holders/LMTextholderModel.h"

#include "platform/foundation/LogCapture.h"
#include "platform/imaging/Context.h"
#include "platform/imaging/Image.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFileInfo>
#include <QTemporaryDir>

using platform::imaging::Context;
using platform::imaging::Image;

TEST(PictureBounds, ARenderBeyondTheBoundIsRefusedWithALogLine)
{
    const Image red = Image::fromColour(Qt::red);
    struct Case {
        QSizeF size;
        bool refused;
    };
    // 12000 × 12000 pixels of 8 bits are 549 MB; 400 000 × 400 000 would be 640 GB.
    const Case cases[] = {{{64, 48}, false}, {{12000, 12000}, true}, {{400000, 400000}, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size.width());
        platform::foundation::LogCapture log;
        const QImage rendered = Context().render(red, QRectF(QPointF(0, 0), c.size));
        EXPECT_EQ(rendered.isNull(), c.refused);
        EXPECT_EQ(log.contains(QStringLiteral("refused to render")), c.refused) << log.lines().join('\n').toStdString();
    }
    EXPECT_TRUE(Context::withinBitmapBound({11585, 11585}, 4));
    EXPECT_FALSE(Context::withinBitmapBound({11586, 11586}, 4));
}

// A JPEG is written a strip at a time; a picture so wide that one strip would be beyond the bound
// is refused with a log line before its file is made, and one as wide as an export may be is
// written.
TEST(PictureBounds, AFileSoWideThatAStripOutgrowsTheBoundIsRefusedBeforeItIsMade)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const Image red = Image::fromColour(Qt::red);
    struct Case {
        QSizeF size;
        bool refused;
    };
    const Case cases[] = {{{16000, 8}, false}, {{400000000, 8}, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size.width());
        const QString path = folder.filePath(QStringLiteral("wide.jpg"));
        platform::foundation::LogCapture log;
        EXPECT_EQ(Context().write(red, QRectF(QPointF(0, 0), c.size), path, "jpg"), !c.refused);
        EXPECT_EQ(QFileInfo::exists(path), !c.refused);
        EXPECT_EQ(log.contains(QStringLiteral("refused to write")), c.refused) << log.lines().join('\n').toStdString();
        QFile::remove(path);
    }
}

TEST(PictureBounds, ATextTooLargeForOneBitmapIsDrawnSmallerAndEnlarged)
{
    LMTextholderModel text;
    text.setText(QStringLiteral("Summer holidays"));
    {
        platform::foundation::LogCapture log;
        EXPECT_TRUE(LMTextPicture(text).bitmap({100000, 60000}).isNull());
        EXPECT_TRUE(log.contains(QStringLiteral("refused to draw a text"))) << log.lines().join('\n').toStdString();
    }
    // The holder's picture keeps the size asked for; its bitmap is only as large as memory allows.
    platform::foundation::LogCapture log;
    const Image picture = text.drawnPicture({100000, 60000});
    ASSERT_FALSE(picture.isNull());
    // As wide and tall as asked, give or take a pixel of the smaller bitmap, which the
    // enlargement widens to some ten, and the room its lines take.
    EXPECT_GE(picture.extent().width(), 100000 - 20);
    EXPECT_LE(picture.extent().width(), 100000 * 1.01);
    EXPECT_GE(picture.extent().height(), 60000 - 20);
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
    // Drawn in strips as an export would, a part of it comes out with the letters' pixels.
    const QImage part = Context().render(picture, QRectF(0, picture.extent().height() - 2000, 2000, 2000));
    EXPECT_FALSE(part.isNull());
}
