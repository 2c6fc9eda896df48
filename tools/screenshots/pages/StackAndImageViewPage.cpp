// A pile of thumbnails in perspective over its shadow strip, beside image views: one fitted with
// a border, one stretched in nine parts around its corners, one pinned to the top-left corner.
#include "SamplePhoto.h"
#include "library/browsers/VXGridItem.h"
#include "library/browsers/VXImageView.h"
#include "library/browsers/VXStackView.h"

#include <QPainter>

namespace {

// A rounded frame whose corners must not stretch.
QImage frameArt()
{
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 120, 40), 3));
    painter.setBrush(QColor(250, 230, 190));
    painter.drawRoundedRect(QRectF(2, 2, 36, 36), 10, 10);
    return image;
}

}  // namespace

QWidget *stackAndImageViewPage()
{
    auto *window = new QWidget;
    window->resize(760, 420);
    auto *stack = new VXStackView(window);
    stack->setGeometry(20, 60, 340, 340);
    stack->setSeed(7);
    const QColor colours[][2] = {{QColor(40, 90, 160), QColor(240, 170, 110)},
                                 {QColor(60, 120, 60), QColor(200, 220, 120)},
                                 {QColor(150, 80, 60), QColor(240, 210, 170)},
                                 {QColor(200, 60, 90), QColor(250, 220, 120)}};
    for (int i = 0; i < 4; ++i)
        stack->addGridItem(VXGridItem::gridItem(samplePhoto(320, 180, colours[i][0], colours[i][1]), QString(), i, 0), false);

    auto *fitted = new VXImageView(window);
    fitted->setGeometry(400, 30, 160, 160);
    fitted->setGravity(0);
    fitted->setAspectFit(true);
    fitted->setImage(samplePhoto(300, 200, QColor(40, 90, 160), QColor(240, 170, 110)));
    fitted->setBorderColor(platform::foundation::Color::deviceRGB(0.9, 0.5, 0.1, 1));
    fitted->setBorderWidth(2);
    fitted->setBorderedImage(true);

    auto *stretched = new VXImageView(window);
    stretched->setGeometry(580, 30, 160, 110);
    stretched->setImage(frameArt());
    stretched->setStretchRect(QRectF(12, 12, 16, 16));

    auto *pinned = new VXImageView(window);
    pinned->setGeometry(400, 220, 340, 170);
    pinned->setGravity(VXImageView::top | VXImageView::left);
    pinned->setBackgroundColor(platform::foundation::Color::deviceRGB(0.5, 0.5, 0.5, 0.25));
    pinned->setImage(samplePhoto(120, 80, QColor(200, 60, 90), QColor(250, 220, 120)));
    window->show();
    return window;
}
