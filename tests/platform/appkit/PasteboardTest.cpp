#include "platform/appkit/Pasteboard.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QMimeData>

using namespace platform::appkit;

namespace {
const QString layoutType = "com.quorvanta.layout-items";
}

TEST(PasteboardTest, PrivateTypeRoundTripsThroughTheClipboard)
{
    Pasteboard &pasteboard = Pasteboard::general();
    pasteboard.clearContents();
    const QVariantMap items{{"kind", "photo"},
                            {"frame", QVariantList{1.5, 2.0, 300.0, 200.0}},
                            {"count", qint64(3)},
                            {"data", QByteArray("\0\1\2", 3)}};
    ASSERT_TRUE(pasteboard.setPropertyList(items, layoutType));
    pasteboard.setString("fallback text");

    EXPECT_TRUE(pasteboard.hasType(layoutType)) << "adding text keeps the private type";
    const std::optional<QVariant> read = pasteboard.propertyList(layoutType);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->toMap(), items);
    EXPECT_EQ(pasteboard.string(), "fallback text");

    pasteboard.clearContents();
    EXPECT_FALSE(pasteboard.propertyList(layoutType));
    EXPECT_FALSE(pasteboard.string());
}

TEST(PasteboardTest, RefusesWhatIsNotAPropertyList)
{
    QMimeData data;
    Pasteboard pasteboard(&data);
    EXPECT_FALSE(pasteboard.setPropertyList(QVariant::fromValue(QSize(1, 2)), layoutType));
    EXPECT_FALSE(pasteboard.hasType(layoutType));

    // Data from another program under our type name, but not a property list.
    data.setData(Pasteboard::mimeTypeForPrivateType(layoutType), "<plist><dict><key>x");
    EXPECT_TRUE(pasteboard.hasType(layoutType));
    EXPECT_FALSE(pasteboard.propertyList(layoutType));
}

TEST(PasteboardTest, FilesAndImages)
{
    QMimeData data;
    Pasteboard pasteboard(&data);
    pasteboard.setFileURLs({QUrl::fromLocalFile("/tmp/a photo.jpg"), QUrl("https://example.org/b.jpg")});
    EXPECT_EQ(pasteboard.fileURLs(), QList<QUrl>{QUrl::fromLocalFile("/tmp/a photo.jpg")});

    // A drop from a file manager: a URI list.
    QMimeData dropped;
    dropped.setData("text/uri-list", "file:///home/someone/pic%201.png\r\nhttp://example.org/x\r\n");
    EXPECT_EQ(Pasteboard(&dropped).fileURLs(), QList<QUrl>{QUrl::fromLocalFile("/home/someone/pic 1.png")});

    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    pasteboard.setImage(image);
    EXPECT_EQ(pasteboard.image().size(), QSize(4, 3));
    EXPECT_EQ(pasteboard.image().pixelColor(1, 1), QColor(Qt::magenta));
}
