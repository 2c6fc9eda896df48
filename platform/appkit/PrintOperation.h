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

    const PrintInfo &printInfo() const { return m_info; }
    bool showsPrintPanel() const { return m_showsPrintPanel; }
    void setShowsPrintPanel(bool shows) { m_showsPrintPanel = shows; }
    // The window the panel belongs to.
    void setWindow(QWidget *window) { m_window = window; }

    // Shows the panel (when asked) and prints. None when printed; a cancellation when the user
    // cancelled the panel; otherwise why nothing was printed.
    std::optional<DocumentError> runOperation();

private:
    enum class Outcome { printed, nothingToPrint, notStarted, notFinished };

    PrintOperation(QWidget *view, std::function<QImage()> makeImage, const PrintInfo &info);
    // The image's making begun on a worker thread.
    struct MadeImage;
    std::shared_ptr<MadeImage> startMakingImage() const;
    // Once the image is made, its page printed on a worker thread, under the progress window.
    Outcome printInBackground(QPrinter &printer, const std::shared_ptr<MadeImage> &made);
    // Puts the view, or else the image, on the printer's page.
    Outcome printContent(QPrinter &printer, const QImage &image) const;
    // The view's region drawn for printing at the given size in points.
    QImage viewImage(const QRect &region, const QSizeF &printedSize) const;

    QPointer<QWidget> m_view;
    std::function<QImage()> m_makeImage;
    PrintInfo m_info;
    bool m_showsPrintPanel = true;
    QPointer<QWidget> m_window;
};

}  // namespace platform::appkit
