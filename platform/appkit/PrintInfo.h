#pragma once

#include <QMarginsF>
#include <QPageSize>
#include <QRectF>
#include <QString>

class QPrinter;

namespace platform::appkit {

// How a document is put on paper: the printer (empty: the current one), or a PDF file instead,
// the paper, its orientation, the margins in points and how content larger or smaller than the
// page is paginated.
struct PrintInfo {
    enum class Orientation { portrait, landscape };
    // Fit scales the content to the page (keeping its proportions); automatic and clip print it
    // at its own size on one page, cut at the page's edge.
    enum class Pagination { automatic = 0, fit = 1, clip = 2 };

    QString printerName;
    QString outputFile;  // a PDF file to print into, instead of a printer
    QPageSize paperSize = QPageSize(QPageSize::A4);
    Orientation orientation = Orientation::portrait;
    QMarginsF margins = QMarginsF(72, 72, 72, 72);
    Pagination horizontalPagination = Pagination::automatic;
    Pagination verticalPagination = Pagination::automatic;

    // The paper's size in points, turned for landscape.
    QSizeF orientedPaperSize() const;
    // The part of the paper inside the margins, in points from the paper's top left corner.
    QRectF imageableBounds() const;

    // Sets up a printer for these settings.
    void applyTo(QPrinter &printer) const;
};

}  // namespace platform::appkit
