#include "ScreenshotPage.h"

#include "application/scene/LMAspectRatioView.h"
#include "application/scene/LMDropView.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

// An empty holder's image area: a muted gradient for the badge to lie on.
class EmptyHolderStandIn : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(120, 130, 150));
        gradient.setColorAt(1, QColor(70, 75, 90));
        painter.fillRect(rect(), gradient);
    }
};

}  // namespace

// The drop badge with its subtitle, over an empty holder inside the canvas's aspect container.
QWidget *dropBadge()
{
    auto *page = new QWidget;
    page->resize(700, 500);
    auto *container = new LMAspectRatioView(page);
    container->setBackgroundColor(QColor(235, 235, 235));
    container->setAspectRatio(1.5);
    auto *holder = new EmptyHolderStandIn(container);
    auto *badge = new LMDropView(QRectF(0, 0, 600, 400), holder);
    badge->setSubTitle(QStringLiteral("Background"));
    badge->setFrame(QRectF(QPointF(), QSizeF(container->size())));
    return page;
}
