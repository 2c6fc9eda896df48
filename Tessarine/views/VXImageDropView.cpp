#include "Tessarine/views/VXImageDropView.h"

#include "platform/appkit/DragAndDrop.h"
#include "platform/appkit/Pasteboard.h"

#include <QDragLeaveEvent>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

namespace Tessarine {

using platform::appkit::Image;
using platform::appkit::Pasteboard;

VXImageDropView::VXImageDropView(QWidget *parent) : View(parent)
{
    setupView();
}

void VXImageDropView::setupView()
{
    QStringList types;
    for (const QByteArray &type : QImageReader::supportedMimeTypes())
        types.append(QString::fromLatin1(type));
    types.append(QStringLiteral("application/x-qt-image"));
    types.append(QStringLiteral("text/uri-list"));
    new platform::appkit::DropDestination(
        this, types, [this](Pasteboard &pasteboard, const QPoint &) { return performDragOperation(pasteboard); },
        [this](Pasteboard &pasteboard, const QPoint &) { return draggingEntered(pasteboard); });
}

void VXImageDropView::setImage(const std::optional<Image> &image)
{
    m_image = image;
    setNeedsDisplay();
}

void VXImageDropView::setShowImages(bool show)
{
    m_showImages = show;
    setNeedsDisplay();
}

Qt::DropAction VXImageDropView::draggingEntered(Pasteboard &pasteboard)
{
    if (!m_delegate)
        return Qt::CopyAction;
    m_canDrop = m_delegate->imageDropViewCanDrop(this, pasteboard);
    return m_canDrop ? Qt::CopyAction : Qt::IgnoreAction;
}

void VXImageDropView::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_canDrop = false;
    View::dragLeaveEvent(event);
}

bool VXImageDropView::performDragOperation(Pasteboard &pasteboard)
{
    if (m_delegate && m_canDrop)
        setImage(m_delegate->imageDropViewDrop(this, pasteboard));
    else
        setImage(imageFromPasteboard(pasteboard));
    m_canDrop = false;
    return m_image.has_value();
}

std::optional<Image> VXImageDropView::imageFromPasteboard(Pasteboard &pasteboard)
{
    const QImage bitmap = pasteboard.image();
    if (!bitmap.isNull())
        return Image::fromBitmap(bitmap);
    for (const QUrl &url : pasteboard.fileURLs()) {
        if (std::optional<Image> image = Image::fromFile(url.toLocalFile()))
            return image;
    }
    return std::nullopt;
}

QRectF VXImageDropView::imageRect(const QRectF &bounds, const QSizeF &imageSize)
{
    const QRectF r = bounds.adjusted(2, 2, -2, -2);
    if (imageSize.isEmpty() || r.isEmpty())
        return {};
    const double aspect = imageSize.width() / imageSize.height();
    if (r.width() / r.height() < aspect) {
        const double height = r.width() / aspect;
        return {r.left(), r.top() + (r.height() - height) / 2, r.width(), height};
    }
    const double width = aspect * r.height();
    return {r.left() + (r.width() - width) / 2, r.top(), width, r.height()};
}

void VXImageDropView::drawRect(QPainter &painter, const QRectF &)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(bounds().adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter.strokePath(frame, QPen(Qt::black, 1));
    if (!m_image || !m_showImages)
        return;
    const QRectF target = imageRect(bounds(), m_image->size());
    if (!target.isEmpty())
        painter.drawImage(target, m_image->cgImage(painter.device()->devicePixelRatioF() * target.width()
                                                   / m_image->size().width()));
}

}  // namespace Tessarine
