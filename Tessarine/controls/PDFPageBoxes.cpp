#include "Tessarine/controls/PDFPageBoxes.h"

#include <QFile>

// This code uses no PointerHolder, only std::shared_ptr.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <exception>

namespace Tessarine {

namespace {

std::optional<QRectF> rectangleOf(QPDFObjectHandle box)
{
    if (!box.isRectangle())
        return std::nullopt;
    const QPDFObjectHandle::Rectangle corners = box.getArrayAsRectangle();
    const QRectF rect = QRectF(QPointF(corners.llx, corners.lly), QPointF(corners.urx, corners.ury)).normalized();
    if (!rect.isValid() || !qIsFinite(rect.width()) || !qIsFinite(rect.height()))
        return std::nullopt;
    return rect;
}

}  // namespace

std::optional<QList<PDFPageBoxes>> readPDFPageBoxes(const QString &path)
{
    try {
        QPDF document;
        document.setSuppressWarnings(true);
        document.processFile(QFile::encodeName(path).constData());
        QList<PDFPageBoxes> pages;
        for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(document).getAllPages()) {
            const std::optional<QRectF> media = rectangleOf(page.getMediaBox());
            if (!media)
                return std::nullopt;
            // Boxes outside the media box are clipped to it, as viewers do.
            const QRectF crop = rectangleOf(page.getCropBox()).value_or(*media).intersected(*media);
            const QRectF trim = rectangleOf(page.getTrimBox()).value_or(crop).intersected(crop);
            pages.append({*media, crop.isValid() ? crop : *media, trim.isValid() ? trim : *media});
        }
        if (pages.isEmpty())
            return std::nullopt;
        return pages;
    } catch (const std::exception &) {
        return std::nullopt;  // a damaged file shows as no document
    }
}

}  // namespace Tessarine
