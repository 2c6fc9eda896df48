#include "platform/appkit/PrintOperation.h"

#include "platform/appkit/DocumentPresenter.h"
#include "platform/appkit/PrintProgressWindow.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/WorkerThreads.h"

#include <QEventLoop>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace platform::appkit {

namespace {

DocumentError printError(const QString &reason)
{
    return DocumentError::make(DocumentError::printFailed, QStringLiteral("Cannot print document"), reason);
}

// Device pixels per point along one axis: the page's when that axis fits the page, else the
// printer's own.
double axisScale(PrintInfo::Pagination pagination, double page, double content, double natural)
{
    return pagination == PrintInfo::Pagination::fit && content > 0 ? page / content : natural;
}

}  // namespace

// An image being made on a worker thread; it reaches the main thread when made.
struct PrintOperation::MadeImage {
    QImage image;
    bool made = false;
    // Called on the main thread once the image is there.
    std::function<void()> whenMade;
};

PrintOperation::PrintOperation(QWidget *view, std::function<QImage()> makeImage, const PrintInfo &info)
    : m_view(view)
    , m_makeImage(std::move(makeImage))
    , m_info(info)
{
}

std::unique_ptr<PrintOperation> PrintOperation::printOperationWithView(QWidget *view, const PrintInfo &info)
{
    return std::unique_ptr<PrintOperation>(new PrintOperation(view, {}, info));
}

std::unique_ptr<PrintOperation> PrintOperation::printOperationWithImage(const QImage &image, const PrintInfo &info)
{
    return printOperationWithImage([image] { return image; }, info);
}

std::unique_ptr<PrintOperation> PrintOperation::printOperationWithImage(std::function<QImage()> makeImage,
                                                                       const PrintInfo &info)
{
    return std::unique_ptr<PrintOperation>(new PrintOperation(nullptr, std::move(makeImage), info));
}

std::unique_ptr<PrintOperation> PrintOperation::printOperationWithView(std::unique_ptr<QWidget> view,
                                                                      std::function<QImage()> makeImage,
                                                                      std::function<void(const QImage &)> showImage,
                                                                      const PrintInfo &info)
{
    std::unique_ptr<PrintOperation> operation(new PrintOperation(view.get(), std::move(makeImage), info));
    operation->m_ownedView = std::move(view);
    operation->m_showImage = std::move(showImage);
    return operation;
}

std::shared_ptr<PrintOperation::MadeImage> PrintOperation::startMakingImage() const
{
    auto made = std::make_shared<MadeImage>();
    foundation::WorkerThreads::start([made, makeImage = m_makeImage] {
        QImage image = makeImage();
        foundation::MainQueue::async([made, image = std::move(image)] {
            made->image = image;
            made->made = true;
            if (made->whenMade)
                made->whenMade();
        });
    });
    return made;
}

QImage PrintOperation::viewImage(const QRect &region, const QSizeF &printedSize) const
{
    // A widget drawn straight onto a scaled printer painter goes through a pixmap at the
    // printer's full resolution (slow and huge); 300 pixels per inch of paper is enough.
    const QSize pixels = (printedSize * (300.0 / 72.0)).toSize().expandedTo(QSize(1, 1));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(pixels.width() / double(region.width()), pixels.height() / double(region.height()));
    m_view->render(&painter, QPoint(), QRegion(region), QWidget::DrawChildren);
    return image;
}

std::optional<DocumentError> PrintOperation::runOperation()
{
    if (m_view && m_view->size().isEmpty())
        return printError(DocumentPresenter::localized(QStringLiteral("There is nothing to print.")));
    // Begun before the panel shows: the panel comes at once, and the picture is made while the
    // person chooses.
    const std::shared_ptr<MadeImage> made = m_makeImage ? startMakingImage() : nullptr;
    QPrinter printer(QPrinter::HighResolution);
    m_info.applyTo(printer);
    if (m_showsPrintPanel && !DocumentPresenter::current().runPrintPanel(printer, m_window))
        return DocumentError::make(DocumentError::cancelled, QStringLiteral("Cancelled"), QString());
    if (m_view && m_viewFollowsPage) {
        const QPageLayout layout = printer.pageLayout();
        const QSizeF inside = layout.fullRect(QPageLayout::Point).marginsRemoved(layout.margins(QPageLayout::Point)).size();
        m_view->resize(inside.toSize().expandedTo(QSize(1, 1)));
    }
    switch (made ? printInBackground(printer, made) : printContent(printer, QImage())) {
    case Outcome::printed:
        return std::nullopt;
    case Outcome::nothingToPrint:
        return printError(DocumentPresenter::localized(QStringLiteral("There is nothing to print.")));
    case Outcome::notStarted:
        return printError(DocumentPresenter::localized(QStringLiteral("The printer could not be started.")));
    case Outcome::notFinished:
        break;
    }
    return printError(DocumentPresenter::localized(QStringLiteral("The document could not be printed.")));
}

PrintOperation::Outcome PrintOperation::printInBackground(QPrinter &printer, const std::shared_ptr<MadeImage> &made)
{
    PrintProgressWindow progress(m_window);
    progress.show();
    std::optional<Outcome> outcome;
    QEventLoop loop;
    // Drawing a large picture into the page and sending it take a while too: only a view's
    // drawing, which belongs to the main thread, stays here.
    const auto print = [&] {
        if (m_showImage && m_view)
            m_showImage(made->image);
        std::optional<PageDrawing> drawing = pageDrawing(printer, made->image);
        if (!drawing) {
            outcome = Outcome::nothingToPrint;
            loop.quit();
            return;
        }
        foundation::WorkerThreads::start([&printer, &outcome, &loop, drawing = std::move(*drawing)] {
            const Outcome printed = drawPage(printer, drawing);
            foundation::MainQueue::async([&outcome, &loop, printed] {
                outcome = printed;
                loop.quit();
            });
        });
    };
    if (made->made)
        print();
    else
        made->whenMade = print;
    // The work holds this frame's printer: it is waited for, also when something else ends the
    // event loops meanwhile.
    while (!outcome)
        loop.exec();
    made->whenMade = nullptr;
    return *outcome;
}

PrintOperation::Outcome PrintOperation::printContent(QPrinter &printer, const QImage &image) const
{
    const std::optional<PageDrawing> drawing = pageDrawing(printer, image);
    return drawing ? drawPage(printer, *drawing) : Outcome::nothingToPrint;
}

std::optional<PrintOperation::PageDrawing> PrintOperation::pageDrawing(const QPrinter &printer, const QImage &image) const
{
    const QSizeF content = m_view ? QSizeF(m_view->size()) : QSizeF(image.size());
    if (content.isEmpty())
        return std::nullopt;

    // In points, then in the printer's pixels. The layout is in full-page mode, whose paint
    // rectangle would ignore the margins.
    const QPageLayout layout = printer.pageLayout();
    const double natural = printer.resolution() / 72.0;
    const QRectF inside = layout.fullRect(QPageLayout::Point).marginsRemoved(layout.margins(QPageLayout::Point));
    const QRectF page(inside.topLeft() * natural, inside.size() * natural);
    double scaleX = axisScale(m_info.horizontalPagination, page.width(), content.width(), natural);
    double scaleY = axisScale(m_info.verticalPagination, page.height(), content.height(), natural);
    // Fitting keeps the content's proportions: the axis that must shrink more decides.
    const bool fitsX = m_info.horizontalPagination == PrintInfo::Pagination::fit;
    const bool fitsY = m_info.verticalPagination == PrintInfo::Pagination::fit;
    if (fitsX && fitsY)
        scaleX = scaleY = std::min(scaleX, scaleY);
    else if (fitsX)
        scaleY = scaleX;
    else if (fitsY)
        scaleX = scaleY;

    const QSizeF printed(content.width() * scaleX, content.height() * scaleY);
    const QPointF origin(page.left() + std::max(0.0, (page.width() - printed.width()) / 2),
                         page.top() + std::max(0.0, (page.height() - printed.height()) / 2));
    // Only the part of the content that lands on the page is drawn: a large view printed at its
    // own size would otherwise be drawn whole at print resolution.
    const QRectF onPage = QRectF(origin, printed).intersected(page);
    const QRect region = QRectF((onPage.left() - origin.x()) / scaleX, (onPage.top() - origin.y()) / scaleY,
                                onPage.width() / scaleX, onPage.height() / scaleY)
                             .toAlignedRect()
                             .intersected(QRect(QPoint(), content.toSize()));
    const QRectF target(origin.x() + region.x() * scaleX, origin.y() + region.y() * scaleY,
                        region.width() * scaleX, region.height() * scaleY);
    if (!m_view)
        return PageDrawing{image, QRectF(region), target, page};
    const double pointsPerPixel = 72.0 / printer.resolution();
    QImage picture = viewImage(region, target.size() * pointsPerPixel);
    const QRectF whole(picture.rect());
    return PageDrawing{std::move(picture), whole, target, page};
}

PrintOperation::Outcome PrintOperation::drawPage(QPrinter &printer, const PageDrawing &drawing)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return Outcome::notStarted;
    painter.setClipRect(drawing.page);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(drawing.target, drawing.picture, drawing.source);
    return painter.end() ? Outcome::printed : Outcome::notFinished;
}

}  // namespace platform::appkit
