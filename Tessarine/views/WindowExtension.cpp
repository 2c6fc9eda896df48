#include "Tessarine/views/WindowExtension.h"

#include "Tessarine/views/ViewExtension.h"
#include "platform/appkit/WindowList.h"

#include <QPainter>
#include <QWidget>

namespace Tessarine {

QImage windowCGImage(QWidget *window, bool)
{
    if (!window || !window->isVisible())
        return {};
    return window->grab().toImage();
}

std::optional<platform::appkit::Image> windowImage(QWidget *window, bool includeShadow)
{
    if (!window || window->size().isEmpty())
        return std::nullopt;
    const QImage shown = windowCGImage(window, includeShadow);
    if (!shown.isNull())
        return platform::appkit::Image::fromBitmap(shown, shown.devicePixelRatio());
    const double scale = window->devicePixelRatioF();
    QImage drawn(window->size() * scale, QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(scale);
    drawn.fill(window->palette().color(QPalette::Window));
    {
        QPainter painter(&drawn);
        drawHierarchy(window, &painter, QRectF(QPointF(), QSizeF(window->size())));
    }
    return platform::appkit::Image::fromBitmap(drawn, scale);
}

QWidget *windowForSheet(const QWidget *view)
{
    return platform::appkit::windowForSheet(view);
}

}  // namespace Tessarine
