#include "Tessarine/expressions/QuartzFilter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

// This code uses no PointerHolder, only std::shared_ptr.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

using namespace Tessarine;

namespace {

const char* const kBoxes[] = {"/MediaBox", "/CropBox", "/BleedBox", "/TrimBox", "/ArtBox"};

class QuartzFilterApply : public ::testing::Test {
protected:
    QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    // Three pages with text; the second gets its own crop, bleed and trim boxes.
    QString threePagePdf() const
    {
        const QString drawn = path("drawn.pdf");
        {
            QPdfWriter writer(drawn);
            QPainter painter(&writer);
            for (int page = 1; page <= 3; ++page) {
                if (page > 1)
                    writer.newPage();
                painter.drawText(100, 100, QStringLiteral("Page %1").arg(page));
            }
        }
        QPDF document;
        document.processFile(drawn.toLocal8Bit().constData());
        QPDFObjectHandle second = QPDFPageDocumentHelper(document).getAllPages().at(1).getObjectHandle();
        second.replaceKey("/CropBox", QPDFObjectHandle::newFromRectangle({10, 20, 300, 400}));
        second.replaceKey("/BleedBox", QPDFObjectHandle::newFromRectangle({5, 15, 305, 405}));
        second.replaceKey("/TrimBox", QPDFObjectHandle::newFromRectangle({12, 22, 298, 398}));
        const QString boxed = path("boxed.pdf");
        // The writer keeps the name's pointer until it writes: the bytes must outlive it.
        const QByteArray boxedName = boxed.toLocal8Bit();
        QPDFWriter writer(document, boxedName.constData());
        writer.write();
        return boxed;
    }

    QTemporaryDir folder;
};

TEST_F(QuartzFilterApply, CopiesEveryPageWithItsFiveBoxesAndTheMetadata)
{
    const QString source = threePagePdf();
    const QString output = path("out.pdf");
    ASSERT_TRUE(QuartzFilter().apply(source, output, {{QStringLiteral("Title"), QStringLiteral("Trois pages \u00e9")},
                                                     {QStringLiteral("Pages"), 3}}));

    QPDF original;
    original.processFile(source.toLocal8Bit().constData());
    QPDF written;
    written.processFile(output.toLocal8Bit().constData());
    std::vector<QPDFPageObjectHelper> originalPages = QPDFPageDocumentHelper(original).getAllPages();
    std::vector<QPDFPageObjectHelper> writtenPages = QPDFPageDocumentHelper(written).getAllPages();
    ASSERT_EQ(writtenPages.size(), 3u);
    for (std::size_t page = 0; page < 3; ++page) {
        QPDFObjectHandle dictionary = writtenPages[page].getObjectHandle();
        const QPDFObjectHandle::Rectangle effective[] = {
            originalPages[page].getMediaBox().getArrayAsRectangle(), originalPages[page].getCropBox().getArrayAsRectangle(),
            originalPages[page].getBleedBox().getArrayAsRectangle(), originalPages[page].getTrimBox().getArrayAsRectangle(),
            originalPages[page].getArtBox().getArrayAsRectangle()};
        for (int box = 0; box < 5; ++box) {
            SCOPED_TRACE(std::string(kBoxes[box]) + " of page " + std::to_string(page + 1));
            ASSERT_TRUE(dictionary.hasKey(kBoxes[box]));
            const QPDFObjectHandle::Rectangle copied = dictionary.getKey(kBoxes[box]).getArrayAsRectangle();
            EXPECT_EQ(copied.llx, effective[box].llx);
            EXPECT_EQ(copied.lly, effective[box].lly);
            EXPECT_EQ(copied.urx, effective[box].urx);
            EXPECT_EQ(copied.ury, effective[box].ury);
        }
    }
    EXPECT_EQ(writtenPages[1].getObjectHandle().getKey("/TrimBox").getArrayAsRectangle().llx, 12);

    QPDFObjectHandle information = written.getTrailer().getKey("/Info");
    EXPECT_EQ(information.getKey("/Title").getUTF8Value(), "Trois pages \u00e9");
    EXPECT_FALSE(information.hasKey("/Pages"));
}

TEST_F(QuartzFilterApply, RefusesWhatIsNoPdfAndWritesNothing)
{
    const QString notPdf = path("note.pdf");
    QFile file(notPdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4 but nothing else");
    file.close();

    const QString output = path("out.pdf");
    EXPECT_FALSE(QuartzFilter().apply(notPdf, output));
    EXPECT_FALSE(QuartzFilter().apply(path("missing.pdf"), output));
    EXPECT_FALSE(QFile::exists(output));
    EXPECT_FALSE(QuartzFilter().apply(threePagePdf(), path("no/such/folder/out.pdf")));
}

} // namespace
