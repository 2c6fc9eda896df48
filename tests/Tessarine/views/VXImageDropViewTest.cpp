#include "Tessarine/views/VXImageDropView.h"

#include "platform/appkit/Pasteboard.h"

#include "support/DropEvents.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using Tessarine::VXImageDropView;
using platform::appkit::Image;
using platform::appkit::Pasteboard;

namespace {

// Real image files of a given size in a folder of their own.
class DropFiles {
public:
    QString write(const QString &name, const QSize &size, const char *format)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = m_folder.filePath(name);
        image.save(path, format);
        return path;
    }

private:
    QTemporaryDir m_folder;
};

class Delegate : public Tessarine::VXImageDropViewDelegate {
public:
    bool answer = true;
    std::optional<Image> given;
    int drops = 0;
    bool imageDropViewCanDrop(VXImageDropView *, Pasteboard &) override { return answer; }
    std::optional<Image> imageDropViewDrop(VXImageDropView *, Pasteboard &) override
    {
        ++drops;
        return given;
    }
};

}  // namespace

TEST(VXImageDropViewTest, DroppedJpegAndPngFilesAreShown)
{
    DropFiles files;
    for (const auto &[name, format] : {std::pair{"photo.jpg", "JPEG"}, std::pair{"picture.png", "PNG"}}) {
        VXImageDropView view;
        view.resize(100, 100);
        const std::unique_ptr<QMimeData> data(filesData({files.write(QString::fromLatin1(name), {40, 20}, format)}));
        EXPECT_TRUE(dragAndDrop(view, *data)) << name;
        ASSERT_TRUE(view.image()) << name;
        EXPECT_EQ(view.image()->size(), QSizeF(40, 20)) << name;
    }
}

TEST(VXImageDropViewTest, ADropWithoutImageClearsTheViewAndFails)
{
    VXImageDropView view;
    view.resize(100, 100);
    view.setImage(Image::fromBitmap(QImage(4, 4, QImage::Format_RGB32)));
    QTemporaryDir folder;
    QFile text(folder.filePath(QStringLiteral("note.png")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no picture");
    text.close();
    const std::unique_ptr<QMimeData> data(filesData({text.fileName()}));
    EXPECT_FALSE(dragAndDrop(view, *data));
    EXPECT_FALSE(view.image());
}

TEST(VXImageDropViewTest, DelegateDecidesAndMakesTheImage)
{
    DropFiles files;
    const QString path = files.write(QStringLiteral("a.png"), {10, 10}, "PNG");
    Delegate delegate;
    VXImageDropView view;
    view.resize(60, 60);
    view.setDelegate(&delegate);

    delegate.answer = false;
    const std::unique_ptr<QMimeData> data(filesData({path}));
    bool entered = true;
    dragAndDrop(view, *data, &entered);
    EXPECT_FALSE(entered);
    EXPECT_EQ(delegate.drops, 0);

    delegate.answer = true;
    delegate.given = Image::fromBitmap(QImage(30, 15, QImage::Format_RGB32));
    EXPECT_TRUE(dragAndDrop(view, *data, &entered));
    EXPECT_TRUE(entered);
    EXPECT_EQ(delegate.drops, 1);
    ASSERT_TRUE(view.image());
    EXPECT_EQ(view.image()->size(), QSizeF(30, 15));
    EXPECT_FALSE(view.canDrop());
}

TEST(VXImageDropViewTest, LeavingResetsCanDrop)
{
    Delegate delegate;
    VXImageDropView view;
    view.resize(60, 60);
    view.setDelegate(&delegate);
    DropFiles files;
    const std::unique_ptr<QMimeData> data(filesData({files.write(QStringLiteral("b.png"), {5, 5}, "PNG")}));
    QDragEnterEvent enter(QPoint(30, 30), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &enter);
    EXPECT_TRUE(view.canDrop());
    QDragLeaveEvent leave;
    QApplication::sendEvent(&view, &leave);
    EXPECT_FALSE(view.canDrop());
}

TEST(VXImageDropViewTest, ImagesAreFittedAndCentredInTheFrame)
{
    const QRectF square(0, 0, 104, 104);
    EXPECT_EQ(VXImageDropView::imageRect(square, {200, 100}), QRectF(2, 27, 100, 50));
    EXPECT_EQ(VXImageDropView::imageRect(square, {50, 100}), QRectF(27, 2, 50, 100));
    EXPECT_EQ(VXImageDropView::imageRect(square, {10, 10}), QRectF(2, 2, 100, 100));
}

TEST(VXImageDropViewTest, WithoutShowingImagesOnlyTheFrameIsDrawn)
{
    VXImageDropView view;
    view.resize(40, 40);
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    view.setImage(Image::fromBitmap(red));
    EXPECT_EQ(view.grab().toImage().pixelColor(20, 20), QColor(Qt::red));
    view.setShowImages(false);
    EXPECT_NE(view.grab().toImage().pixelColor(20, 20), QColor(Qt::red));
}
