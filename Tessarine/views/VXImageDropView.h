#pragma once

#include "Tessarine/foundation/WeakInterface.h"
#include "Tessarine/views/VXImageDropViewDelegate.h"

#include "platform/appkit/Image.h"
#include "platform/appkit/View.h"

#include <optional>

namespace Tessarine {

// A framed well taking an image dragged onto it (image data or image files) and showing it
// fitted into the frame. An optional delegate decides whether a drag may drop and makes the
// image from the dragged data.
class VXImageDropView : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(bool showImages READ showImages WRITE setShowImages)
public:
    explicit VXImageDropView(QWidget *parent = nullptr);

    VXImageDropViewDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(VXImageDropViewDelegate *delegate) { m_delegate = delegate; }

    const std::optional<platform::appkit::Image> &image() const { return m_image; }
    void setImage(const std::optional<platform::appkit::Image> &image);

    // False keeps the frame empty even while an image is held.
    bool showImages() const { return m_showImages; }
    void setShowImages(bool show);

    // The delegate's answer for the drag in progress.
    bool canDrop() const { return m_canDrop; }

    // The rectangle the image is drawn in: fitted into the bounds inset by 2, centred.
    static QRectF imageRect(const QRectF &bounds, const QSizeF &imageSize);
    // The image the dragged data holds: image data, else the first image file; none otherwise.
    static std::optional<platform::appkit::Image> imageFromPasteboard(platform::appkit::Pasteboard &pasteboard);

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;

private:
    void setupView();
    Qt::DropAction draggingEntered(platform::appkit::Pasteboard &pasteboard);
    bool performDragOperation(platform::appkit::Pasteboard &pasteboard);

    WeakInterface<VXImageDropViewDelegate> m_delegate;
    std::optional<platform::appkit::Image> m_image;
    bool m_showImages = true;
    bool m_canDrop = false;
};

}  // namespace Tessarine
