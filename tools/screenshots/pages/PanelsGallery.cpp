// The library's transient windows over a document-like window: an open drawer at the canvas's
// right edge, the single-button panel of a protected placeholder, and a tool tip with bold text.
#include "EventLoopWait.h"
#include "GradientCanvas.h"

#include "library/interface/VXToolTipController.h"
#include "library/panels/VXSingleButtonPanel.h"
#include "library/panels/VXWindowDrawer.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QWidget *drawerContent()
{
    auto *content = new QFrame;
    content->setFrameShape(QFrame::StyledPanel);
    content->setAutoFillBackground(true);
    content->resize(200, 10);
    auto *layout = new QVBoxLayout(content);
    for (const char *name : {"Beach.jpg", "Harbour.jpg", "Old town.jpg", "Garden.jpg"})
        layout->addWidget(new QLabel(QString::fromUtf8(name)));
    layout->addStretch();
    return content;
}

}  // namespace

QWidget *panelsGallery()
{
    auto *window = new QWidget;
    window->resize(760, 480);
    // Soft colours, so that the transient windows stand out against them, and a document's frame.
    auto *canvas = new GradientCanvas(QColor(88, 132, 186), QColor(226, 170, 120), [](QPainter &painter, const QRect &area) {
        painter.setPen(QColor(255, 255, 255, 200));
        painter.drawRect(area.adjusted(60, 50, -260, -60));
    }, window);
    canvas->setGeometry(0, 0, 760, 480);
    window->show();
    QApplication::processEvents();

    // The controllers belong to the window, which the program deletes.
    auto *drawer = new VXWindowDrawer(window);
    drawer->setContentView(drawerContent());
    runEventLoopFor(drawer->showOverView(canvas));

    auto *panel = new VXSingleButtonPanel(window);
    panel->showOver(window, QPoint(130, 90), window,
                    QStringLiteral("This placeholder is protected. Unlock it to change its image."),
                    QStringLiteral("Unlock"));

    auto *tips = new VXToolTipController(window);
    tips->showTooltip(QStringLiteral("Drop a <b>photo</b> on a placeholder"), QPoint(140, 300), canvas);
    return window;
}
