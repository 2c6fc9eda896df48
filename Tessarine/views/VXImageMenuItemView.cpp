#include "Tessarine/views/VXImageMenuItemView.h"

#include "Tessarine/colour/NSColor+Additions.h"

#include "platform/imaging/QColorBridge.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

namespace Tessarine {

VXImageMenuItemView::VXImageMenuItemView(QWidget *parent) : View(parent)
{
    m_titleAttributes.font = titleFont();
    m_titleAttributes.foregroundColor = QColor(Qt::black);
}

QFont VXImageMenuItemView::titleFont()
{
    QFont font = QApplication::font();
    font.setPointSizeF(12);
    font.setBold(true);
    return font;
}

void VXImageMenuItemView::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    setNeedsDisplay();
}

QRectF VXImageMenuItemView::coveringRect(const QSizeF &imageSize, const QRectF &target)
{
    if (imageSize.isEmpty())
        return {};
    const double aspect = imageSize.width() / imageSize.height();
    const QSizeF size(std::max(target.width(), target.height() * aspect),
                      std::max(target.height(), target.width() / aspect));
    return {target.center().x() - size.width() / 2, target.center().y() - size.height() / 2, size.width(),
            size.height()};
}

void VXImageMenuItemView::drawRect(QPainter &painter, const QRectF &)
{
    const QColor accent = platform::imaging::toQColor(NSColorExtension::defaultAccent());
    if (m_highlighted)
        painter.fillRect(bounds(), accent);
    if (m_image && !m_image->isEmpty()) {
        const QRectF fitted = coveringRect(m_image->size(), bounds());
        const QSizeF zoomed = fitted.size() * m_zoom;
        const QRectF target(bounds().center().x() - zoomed.width() / 2, bounds().center().y() - zoomed.height() / 2,
                            zoomed.width(), zoomed.height());
        painter.drawImage(target, m_image->cgImage(painter.device()->devicePixelRatioF() * target.width()
                                                   / m_image->size().width()));
    }
    if (!m_title.isEmpty()) {
        painter.setFont(m_titleAttributes.font.value_or(titleFont()));
        painter.setPen(m_titleAttributes.foregroundColor.value_or(Qt::black));
        painter.drawText(bounds(), Qt::AlignCenter, m_title);
    }
    if (m_highlighted) {
        painter.fillRect(QRectF(0, 0, 4, height()), accent);
        painter.fillRect(QRectF(width() - 4.0, 0, 4, height()), accent);
    }
}

void VXImageMenuItemView::mouseDown(const platform::appkit::Event &) {}
void VXImageMenuItemView::mouseDragged(const platform::appkit::Event &) {}

void VXImageMenuItemView::mouseUp(const platform::appkit::Event &)
{
    if (m_delegate)
        m_delegate->imageMenuItemViewClicked(this);
}

}  // namespace Tessarine
