#pragma once

#include "platform/appkit/DocumentError.h"
#include "platform/appkit/PrintInfo.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace platform::appkit {

// Prints a view (as it draws itself at its current size) or an image on one page, placed and
// scaled as the print settings say and centred inside the margins. The print panel, when shown,
// goes through the document presenter, so tests answer it without a modal loop.
class PrintOperation {
public:
    static std::unique_ptr<PrintOperation> printOperationWithView(QWidget *view, const PrintInfo &info);
    static std::unique_ptr<PrintOperation> printOperationWithImage(const QImage &image, const PrintInfo &info);

    const PrintInfo &printInfo() const { return m_info; }
    bool showsPrintPanel() const { return m_showsPrintPanel; }
    void setShowsPrintPanel(bool shows) { m_showsPrintPanel = shows; }
    // The window the panel belongs to.
    void setWindow(QWidget *window) { m_window = window; }

    // Shows the panel (when asked) and prints. None when printed; a cancellation when the user
    // cancelled the panel; otherwise why nothing was printed.
    std::optional<DocumentError> runOperation();

private:
    PrintOperation(QWidget *view, QImage image, const PrintInfo &info);
    // The content's size in points.
    QSizeF contentSize() const;
    // The view's region drawn for printing at the given size in points.
    QImage viewImage(const QRect &region, const QSizeF &printedSize) const;

    QPointer<QWidget> m_view;
    QImage m_image;
    PrintInfo m_info;
    bool m_showsPrintPanel = true;
    QPointer<QWidget> m_window;
};

}  // namespace platform::appkit
