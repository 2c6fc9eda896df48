// The test photo as the hole-filling, blur-composition and shaped-border filters draw it.
#include "library/compositing/VXBlurCompositionFilter.h"
#include "library/effects/LibraryFilters.h"
#include "library/filters/VXInpaintingFilter.h"
#include "library/frames/VXShapedBorderFilter.h"
#include "platform/imaging/Context.h"
#include "platform/imaging/ImageFile.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVector4D>

using platform::imaging::Image;

namespace {

constexpr int width = 320;
constexpr int height = 200;

QImage testPhoto()
{
    return platform::imaging::ImageFile::decode(QStringLiteral(QUORVANTA_EFFECT_FIXTURES "/photo.jpg"))
        .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The bitmap with only the painted shape kept, the rest transparent.
QImage shapedCopy(const QImage &photo, const QPainterPath &shape, const QColor &fill = QColor())
{
    QImage image(photo.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(shape);
    if (fill.isValid())
        painter.fillRect(image.rect(), fill);
    else
        painter.drawImage(0, 0, photo);
    return image;
}

QImage rendered(const Image &image, const QRectF &rect)
{
    return image.isNull() ? QImage() : platform::imaging::Context().render(image, rect);
}

QImage inpainted(const QImage &photo)
{
    QPainterPath hole;
    hole.addEllipse(QRectF(width * 0.35, height * 0.3, width * 0.25, height * 0.35));
    QImage mask(photo.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::black);
    QPainter(&mask).fillPath(hole, Qt::white);
    VXInpaintingFilter filter;
    filter.setValue(VXFilter::imageKey, QVariant::fromValue(Image::fromBitmap(photo)));
    filter.setValue(VXInpaintingFilter::maskKey, QVariant::fromValue(Image::fromBitmap(mask)));
    return rendered(filter.outputImage(), QRectF(0, 0, width, height));
}

QImage blurComposed(const QImage &photo)
{
    QPainterPath card;
    card.addRoundedRect(QRectF(width * 0.2, height * 0.2, width * 0.6, height * 0.6), 12, 12);
    VXBlurCompositionFilter filter;
    filter.setValue(VXFilter::imageKey, QVariant::fromValue(Image::fromBitmap(shapedCopy(photo, card, QColor(255, 255, 255, 60)))));
    filter.setValue(VXFilter::backgroundKey, QVariant::fromValue(Image::fromBitmap(photo)));
    filter.setValue(VXBlurCompositionFilter::marginKey, QVariant::fromValue(QVector4D(64, 40, 64, 40)));
    return rendered(filter.outputImage(), QRectF(0, 0, width, height));
}

QImage shapedBorder(const QImage &photo)
{
    QPainterPath shape;
    shape.addEllipse(QRectF(width * 0.1, height * 0.12, width * 0.45, height * 0.76));
    shape.addRoundedRect(QRectF(width * 0.5, height * 0.3, width * 0.4, height * 0.4), 16, 16);
    shape.setFillRule(Qt::WindingFill);
    VXShapedBorderFilter filter;
    filter.setValue(VXFilter::imageKey, QVariant::fromValue(Image::fromBitmap(shapedCopy(photo, shape))));
    filter.setValue(VXShapedBorderFilter::canvasProportionKey, double(width));
    filter.setValue(VXShapedBorderFilter::widthKey, 0.04);
    filter.setValue(VXShapedBorderFilter::shadowWidthKey, 0.03);
    filter.setValue(VXTexturizeFilter::textureNameKey, QStringLiteral("QVX-T#010#Wood-Light-Knots"));
    return rendered(filter.outputImage(), QRectF(0, 0, width, height));
}

QWidget *tile(const QString &title, const QImage &picture)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(new QLabel(title));
    auto *view = new QLabel;
    view->setPixmap(QPixmap::fromImage(picture));
    view->setFixedSize(width, height);
    layout->addWidget(view);
    return box;
}

}  // namespace

QWidget *photoFilters()
{
    registerLibraryFilters();
    const QImage photo = testPhoto();
    auto *window = new QWidget;
    auto *grid = new QGridLayout(window);
    grid->addWidget(tile(QStringLiteral("Photo"), photo), 0, 0);
    grid->addWidget(tile(QStringLiteral("Inpainting (oval hole)"), inpainted(photo)), 0, 1);
    grid->addWidget(tile(QStringLiteral("Blur composition"), blurComposed(photo)), 1, 0);
    grid->addWidget(tile(QStringLiteral("Shaped border"), shapedBorder(photo)), 1, 1);
    window->show();
    return window;
}
