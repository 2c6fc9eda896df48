/*
 * Turns print settings into page geometry in points and into the setup of a QPrinter.
 */
#include "platform/appkit/PrintInfo.h"

#include <QPageLayout>
#include <QPrinter>

namespace platform::appkit {

QSizeF PrintInfo::orientedPaperSize() const
{
    const QSizeF size = paperSize.size(QPageSize::Point);
    return orientation == Orientation::landscape ? size.transposed() : size;
}

QRectF PrintInfo::imageableBounds() const
{
    // A4 portrait, 595 by 842 points, with 72-point margins leaves 451 by 698, starting at (72,
    // 72).
    return QRectF(QPointF(0, 0), orientedPaperSize()).marginsRemoved(margins);
}

void PrintInfo::applyTo(QPrinter &printer) const
{
    // An output file wins over a printer name; with neither, the printer keeps its current
    // destination.
    if (!outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(outputFile);
    } else if (!printerName.isEmpty()) {
        printer.setPrinterName(printerName);
    }
    // Full-page mode keeps margins smaller than the printer's own (zero ones, say) as given.
    printer.setFullPage(true);
    // The paper goes in unturned, since the layout's orientation does the turning.
    QPageLayout layout(paperSize,
                       orientation == Orientation::landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       margins, QPageLayout::Point);
    layout.setMode(QPageLayout::FullPageMode);
    printer.setPageLayout(layout);
}

}  // namespace platform::appkit
