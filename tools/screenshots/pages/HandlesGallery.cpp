// The handles over a photo-like canvas: a resize frame with top and bottom tabs, a rotation ring
// whose delegate takes rescaling (so its arrows show), a dashed highlighted ring, and snap guides.
#include "GradientCanvas.h"

#include "library/controls/VXLineView.h"
#include "library/controls/VXResizeView.h"
#include "library/controls/VXRotationView.h"

#include <QLabel>
#include <QPainter>
#include <QWidget>

namespace {

class RescalingDelegate : public QObject, public VXRotationViewDelegate {
public:
    using QObject::QObject;
    bool answersRescale() const override { return true; }
};

QLabel *tabLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: black; font-size: 10px;"));
    label->adjustSize();
    return label;
}

}  // namespace

QWidget *handlesGallery()
{
    // Two darker patches, as of objects in the photo.
    auto *canvas = new GradientCanvas(QColor(70, 104, 150), QColor(196, 140, 96), [](QPainter &painter, const QRect &) {
        painter.fillRect(QRect(60, 60, 240, 160), QColor(40, 60, 80, 120));
        painter.fillRect(QRect(400, 70, 180, 180), QColor(90, 50, 40, 110));
    });
    canvas->resize(680, 320);

    auto *frame = new VXResizeView(canvas);
    frame->setGeometry(50, 50, 260, 180);
    frame->setTabWidth(70);
    frame->setBottomTabWidth(50);
    QLabel *top = tabLabel(QStringLiteral("Photo 1"));
    top->move(0, 7);
    frame->setTopTabContent(top);
    QLabel *bottom = tabLabel(QStringLiteral("3D"));
    bottom->move(0, frame->height() - 20);
    frame->setBottomTabContent(bottom);

    auto *ring = new VXRotationView(canvas);
    ring->setGeometry(390, 60, 200, 200);
    ring->setDelegate(new RescalingDelegate(ring));

    auto *inner = new VXRotationView(canvas);
    inner->setGeometry(440, 110, 100, 100);
    inner->setDashed(true);
    inner->setHighlighted(true);

    auto *guides = new VXLineView(canvas);
    guides->setGeometry(canvas->rect());
    QPen dashed(Qt::black, 1);
    dashed.setDashPattern({4, 1});
    guides->setLinePrototype(dashed);
    guides->setColor(platform::foundation::Color::deviceRGB(0, 0, 1, 1));
    guides->addLine(VXLine::lineFrom({50.0 / 680, 0}, {50.0 / 680, 1}));
    guides->addLine(VXLine::lineFrom({0, 1 - 50.0 / 320}, {1, 1 - 50.0 / 320}));
    return canvas;
}
