#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

namespace Tessarine {

// The boxes of one PDF page in page units, y upwards, normalised. A page without a crop box
// has its media box there; one without a trim box its crop box.
struct PDFPageBoxes {
    QRectF mediaBox;
    QRectF cropBox;
    QRectF trimBox;
};

// The boxes of every page of the file, or none when the file does not read as a PDF with pages
// whose media boxes have an area. Qt Pdf gives no page boxes, hence this reader.
std::optional<QList<PDFPageBoxes>> readPDFPageBoxes(const QString &path);

}  // namespace Tessarine
