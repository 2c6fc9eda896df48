// A canvas with a background picture and four photo holders placed in 3D: tilted, turned and
// at different depths, their pictures rendered through the holders' own render path.
#include "CanvasPages.h"

#include "application/holders/LMCanvasView.h"
#include "application/scene/LMEnvironment.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/scene/LMTextureRenderer.h"

#include "library/foundation/VXCachedImage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QThread>
#include <QWidget>

namespace {

// A made-up photo: a sky-to-ground gradient with a sun and a white border.
QImage photo(QSize size, QColor sky, QColor ground)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, sky);
    gradient.setColorAt(0.6, sky.lighter(130));
    gradient.setColorAt(0.61, ground);
    gradient.setColorAt(1, ground.darker(150));
    painter.fillRect(image.rect(), gradient);
    QRadialGradient sun(size.width() * 0.7, size.height() * 0.3, size.height() * 0.15);
    sun.setColorAt(0, QColor(255, 240, 180));
    sun.setColorAt(1, Qt::transparent);
    painter.fillRect(image.rect(), sun);
    painter.setPen(QPen(Qt::white, size.width() * 0.03));
    painter.drawRect(QRectF(image.rect()).adjusted(4, 4, -4, -4));
    return image;
}

}  // namespace

QWidget *tiltedCanvas()
{
    QWidget *window = nullptr;
    LMCanvasView *canvas = canvasPage(window);
    LMEnvironment *environment = canvas->environment();
    canvas->setFov(50);
    canvas->setImage(VXCachedImage::cachedNSImage(photo({1500, 1000}, QColor(70, 110, 160), QColor(60, 90, 50)),
                                                  VXCachedImage::CacheStrategy::DropAfterFiveMinutes));

    const struct {
        QPointF position;
        QSizeF size;
        double z, x, y, rz;
        QColor sky, ground;
    } holders[] = {
        {{0.25, 0.62}, {0.3, 0.34}, 0.0, 0, 35, 0, QColor(200, 120, 80), QColor(120, 80, 40)},
        {{0.72, 0.64}, {0.28, 0.32}, 0.1, 20, -30, 8, QColor(90, 160, 210), QColor(40, 110, 80)},
        {{0.32, 0.27}, {0.3, 0.3}, 0.05, -25, 0, -12, QColor(230, 190, 90), QColor(150, 70, 60)},
        {{0.7, 0.28}, {0.26, 0.3}, 0.15, 10, 25, 20, QColor(160, 130, 210), QColor(70, 60, 120)},
    };
    std::vector<LMPlaceholderView *> placed;
    int index = 0;
    for (const auto &h : holders) {
        auto *holder = new LMPlaceholderView;
        holder->setUndoEnabled(false);
        holder->setEnvironment(environment);
        holder->setPosition(h.position);
        holder->setSize(h.size);
        holder->setPositionZ(h.z);
        holder->setRotationX(h.x);
        holder->setRotationY(h.y);
        holder->setRotationZ(h.rz);
        holder->setIndex(index++);
        holder->setImage(VXCachedImage::cachedNSImage(photo({600, 450}, h.sky, h.ground),
                                                      VXCachedImage::CacheStrategy::DropAfterFiveMinutes));
        holder->setParent(canvas);
        placed.push_back(holder);
    }
    canvas->reorderPlaceholder();
    window->show();
    std::vector<LMBasicImageholderView *> rendering(placed.begin(), placed.end());
    rendering.push_back(canvas);
    waitForHolderRenders(rendering);
    return window;
}
