// A tinted frameless window: its background takes the palette's tint while the palette is light
// and the system window colour while it is dark; the picture in it drags the window.
#include "Tessarine/views/VXFramelessWindow.h"
#include "Tessarine/views/VXWindowDraggingImageView.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

QWidget *framelessWindow()
{
    auto *window = new Tessarine::VXFramelessWindow;
    window->resize(360, 240);
    window->setTinted(true);
    auto *layout = new QVBoxLayout(window);
    auto *picture = new Tessarine::VXWindowDraggingImageView;
    QImage image(160, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(70, 130, 220));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(0, 0, 160, 100), 12, 12);
        painter.setBrush(QColor(250, 210, 80));
        painter.drawEllipse(QPointF(120, 30), 14, 14);
        painter.setBrush(QColor(40, 90, 60));
        painter.drawPolygon(QPolygonF({QPointF(0, 100), QPointF(60, 40), QPointF(110, 100)}));
    }
    picture->setImage(image);
    layout->addWidget(picture, 1);
    auto *caption = new QLabel(QStringLiteral("Drag the picture or the background to move the window"));
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);
    window->backgroundColorNeedsUpdate();
    return window;
}
