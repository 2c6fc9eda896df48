#include "Tessarine/views/VXStoredImage.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/foundation/LogCapture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

using Tessarine::VXStoredImage;
using platform::appkit::Pasteboard;

namespace {

QImage picture(const QColor &colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

ino_t inode(const QString &path)
{
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status.st_ino;
}

class StoredImages : public ::testing::Test {
protected:
    void SetUp() override
    {
        sources.setPath(sourceFolder.path());
        target = targetFolder.path();
        ASSERT_TRUE(picture(Qt::red).save(source("photo.jpg"), "JPEG"));
        ASSERT_TRUE(picture(Qt::blue).save(source("shape.png"), "PNG"));
        QFile text(source("notes.txt"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not an image");
    }
    QString source(const char *name) const { return sources.filePath(QString::fromLatin1(name)); }
    QString stored(const char *name) const { return QDir(target).filePath(QString::fromLatin1(name)); }
    QList<QString> names(const std::vector<std::shared_ptr<VXStoredImage>> &images) const
    {
        QList<QString> result;
        for (const auto &image : images)
            result.append(QFileInfo(image->url()).fileName());
        return result;
    }
    // A pasteboard over the data; the data outlives it.
    std::vector<std::shared_ptr<VXStoredImage>> paste(QMimeData &data)
    {
        return VXStoredImage::imagesFromPasteboard(Pasteboard(&data), target);
    }

    QTemporaryDir sourceFolder;
    QTemporaryDir targetFolder;
    QDir sources;
    QString target;
};

}  // namespace

TEST_F(StoredImages, FilesAreStoredInOrderAsCopiesOfTheirOwnAndOtherFilesSkipped)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(source("shape.png")), QUrl::fromLocalFile(source("notes.txt")),
                  QUrl::fromLocalFile(source("photo.jpg"))});
    platform::foundation::LogCapture log;
    const auto images = paste(data);
    EXPECT_EQ(names(images), (QList<QString>{"shape.png", "photo.jpg"}));
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_EQ(fileBytes(stored("photo.jpg")), fileBytes(source("photo.jpg")));
    // The stored file never shares the user's: writing one cannot change the other.
    EXPECT_NE(inode(stored("photo.jpg")), inode(source("photo.jpg")));
    EXPECT_EQ(images[1]->size(), QSizeF(40, 30));
}

TEST_F(StoredImages, ATakenNameGetsTheNextFreeNumber)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(source("photo.jpg"))});
    EXPECT_EQ(names(paste(data)), QList<QString>{"photo.jpg"});
    EXPECT_EQ(names(paste(data)), QList<QString>{"photo2.jpg"});
    EXPECT_EQ(names(paste(data)), QList<QString>{"photo3.jpg"});
}

TEST_F(StoredImages, ImageDataIsWrittenAnewAndTheWarningNamesOnlyTheTypes)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture(Qt::green).save(&buffer, "PNG");
    QMimeData data;
    data.setData(QStringLiteral("image/png"), png);
    data.setText(QStringLiteral("hunter2"));
    platform::foundation::LogCapture log;
    const auto images = paste(data);
    ASSERT_EQ(images.size(), 1u);
    // No PDF form: the writer picks JPEG for an opaque bitmap.
    EXPECT_EQ(QFileInfo(images[0]->url()).fileName(), QStringLiteral("Image.jpg"));
    ASSERT_FALSE(log.lines().isEmpty());
    EXPECT_TRUE(log.lines()[0].startsWith(QStringLiteral("Warning: Pasteboard does not include any URLs: ")));
    EXPECT_TRUE(log.lines()[0].contains(QStringLiteral("image/png")));
    EXPECT_FALSE(log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("hunter2")));
}

TEST_F(StoredImages, PdfDataKeepsItsPdfForm)
{
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, 200, 200), Qt::red);
    }
    QMimeData data;
    data.setData(QStringLiteral("application/pdf"), pdf);
    const auto images = paste(data);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(QFileInfo(images[0]->url()).fileName(), QStringLiteral("Image.pdf"));
    EXPECT_EQ(fileBytes(images[0]->url()), pdf);
}

TEST_F(StoredImages, FilesThatAreNoImagesLeadOnToTheImageObject)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(source("notes.txt"))});
    QImage translucent(10, 10, QImage::Format_ARGB32);
    translucent.fill(QColor(0, 0, 255, 128));
    data.setImageData(translucent);
    const auto images = paste(data);
    EXPECT_EQ(names(images), QList<QString>{"Image.png"});  // with alpha: PNG
    EXPECT_EQ(names(paste(data)), QList<QString>{"Image 2.png"});
}

TEST_F(StoredImages, AMissingFolderStoresNothingAndIsNeverMade)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(source("photo.jpg")), QUrl::fromLocalFile(source("shape.png"))});
    platform::foundation::LogCapture log;
    const QString missing = QDir(target).filePath(QStringLiteral("missing"));
    EXPECT_TRUE(VXStoredImage::imagesFromPasteboard(Pasteboard(&data), missing).empty());
    EXPECT_FALSE(QFileInfo::exists(missing));
    int warnings = 0;
    for (const QString &line : log.lines())
        warnings += line.startsWith(QStringLiteral("Warning: Image ")) && line.contains(QStringLiteral(" could not be created at "));
    EXPECT_EQ(warnings, 2);
}

TEST_F(StoredImages, StoringBesideAnExistingFileKeepsIt)
{
    const QByteArray before = fileBytes(source("photo.jpg"));
    const auto image = platform::appkit::Image::fromFile(source("shape.png"));
    ASSERT_TRUE(image);
    const auto storedImage = VXStoredImage::storing(*image, source("photo.jpg"), false);
    ASSERT_TRUE(storedImage);
    EXPECT_NE(storedImage->url(), source("photo.jpg"));
    EXPECT_EQ(fileBytes(source("photo.jpg")), before);

    EXPECT_EQ(VXStoredImage::fromURL(source("notes.txt")), nullptr);
    const auto loaded = VXStoredImage::fromURL(source("photo.jpg"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->url(), source("photo.jpg"));
}

TEST_F(StoredImages, TheRecipeIsMadeOnce)
{
    const auto loaded = VXStoredImage::fromURL(source("shape.png"));
    ASSERT_TRUE(loaded);
    const auto first = loaded->ciImage();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(loaded->ciImage().node(), first.node());
    const VXStoredImage empty(platform::appkit::Image(QSizeF(10, 10)), source("none.png"));
    EXPECT_TRUE(empty.ciImage().isNull());
}
