#pragma once

#include "platform/appkit/DocumentError.h"
#include "platform/appkit/PrintInfo.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QPrinter;

namespace platform::appkit {

// Prints a view (as it draws itself at its current size) or an image on one page, placed and
// scaled as the print settings say and centred inside the margins. The print panel, when shown,
// goes through the document presenter, so tests answer it without a modal loop.
//
// An image is made and printed on worker threads: its making begins as the operation runs, so
// the panel shows at once and the person's choosing and the making overlap; once the panel is
// confirmed, a progress window stands until the image is made and its page drawn and sent.
class PrintOperation {
public:
    static std::unique_ptr<PrintOperation> printOperationWithView(QWidget *view, const PrintInfo &info);
    static std::unique_ptr<PrintOperation> printOperationWithImage(const QImage &image, const PrintInfo &info);
    // `makeImage` runs on a worker thread and must touch nothing the main thread changes.
    static std::unique_ptr<PrintOperation> printOperationWithImage(std::function<QImage()> makeImage,
                                                                   const PrintInfo &info);
    // A view of the operation's own that shows a picture made as for an image: once made,
    // `showImage` hands it to the view on the main thread, and the view is printed.
    static std::unique_ptr<PrintOperation> printOperationWithView(std::unique_ptr<QWidget> view,
                                                                  std::function<QImage()> makeImage,
                                                                  std::function<void(const QImage &)> showImage,
                                                                  const PrintInfo &info);

    const PrintInfo &printInfo() const { return m_info; }
    bool showsPrintPanel() const { return m_showsPrintPanel; }
    void setShowsPrintPanel(bool shows) { m_showsPrintPanel = shows; }
    // The window the panel belongs to.
    void setWindow(QWidget *window) { m_window = window; }
    // Whether the view takes the size of the page inside the margins once the panel is
    // confirmed, so that it lays itself out for the paper the person chose.
    void setViewFollowsPage(bool follows) { m_viewFollowsPage = follows; }

    // Shows the panel (when asked) and prints. None when printed; a cancellation when the user
    // cancelled the panel; otherwise why nothing was printed.
    std::optional<DocumentError> runOperation();

private:
    enum class Outcome { printed, nothingToPrint, notStarted, notFinished };
    // What goes on the page: a picture, the part of it shown, and where, in printer pixels.
    struct PageDrawing {
        QImage picture;
        QRectF source;
        QRectF target;
        QRectF page;
    };

    PrintOperation(QWidget *view, std::function<QImage()> makeImage, const PrintInfo &info);
    // The image's making begun on a worker thread.
    struct MadeImage;
    std::shared_ptr<MadeImage> startMakingImage() const;
    // Once the image is made, its page printed on a worker thread, under the progress window.
    Outcome printInBackground(QPrinter &printer, const std::shared_ptr<MadeImage> &made);
    // Puts the view, or else the image, on the printer's page.
    Outcome printContent(QPrinter &printer, const QImage &image) const;
    // The view drawn (on the main thread), or else the image, placed on the page; none when
    // there is nothing to print.
    std::optional<PageDrawing> pageDrawing(const QPrinter &printer, const QImage &image) const;
    // Draws on the page; any thread.
    static Outcome drawPage(QPrinter &printer, const PageDrawing &drawing);
    // The view's region drawn for printing at the given size in points.
    QImage viewImage(const QRect &region, const QSizeF &printedSize) const;

    QPointer<QWidget> m_view;
    std::unique_ptr<QWidget> m_ownedView;
    std::function<QImage()> m_makeImage;
    std::function<void(const QImage &)> m_showImage;
    PrintInfo m_info;
    bool m_showsPrintPanel = true;
    bool m_viewFollowsPage = false;
    QPointer<QWidget> m_window;
};

}  // namespace platform::appkit
