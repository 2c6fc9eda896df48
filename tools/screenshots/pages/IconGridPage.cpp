// The icon grid in a window: two titled sections of thumbnails with their title bands, one item
// selected and one under the pointer with its remove and pin buttons showing.
#include "SamplePhoto.h"
#include "library/browsers/VXGridItem.h"
#include "library/browsers/VXGridViewController.h"
#include "library/browsers/VXTitledView.h"
#include "library/browsers/VXViewClasses.h"
#include "platform/controls/ContainerClasses.h"

#include <QApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// A section's background: a soft panel with the section's title in its band.
class SectionBackground : public QWidget, public VXTitledView {
public:
    // The title is taken by value and moved into the member. No parent is passed; the page hands
    // each new background straight to addSectionWithSettings.
    explicit SectionBackground(QString title) : m_title(std::move(title)) {}
    // The height is used twice: it is reported through VXTitledView and it is the band paintEvent
    // centres the title in, so changing 28 moves both together. The width of 200 plays no part in
    // the painting, which uses the widget's own width.
    QSizeF titleSize() const override { return {200, 28}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The panel is the palette's text colour at 6 % opacity, so it shows as a faint tint
        // against a light or a dark window alike.
        QColor panel = palette().color(QPalette::Text);
        panel.setAlphaF(0.06);
        QPainterPath path;
        // The half pixel taken off each side keeps the smoothed edge inside the widget: a width of
        // 300 gives a shape from 0.5 to 299.5.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter.fillPath(path, panel);
        painter.setPen(palette().color(QPalette::Text));
        QFont font = VXGridItem::titleFont();
        // The size and weight are set on a copy, so the item titles keep their own font.
        font.setPixelSize(13);
        font.setBold(true);
        painter.setFont(font);
        // A margin of 12 is left on both sides: in a widget 300 wide the text has 276, from 12 to
        // 288.
        painter.drawText(QRectF(12, 0, width() - 24, titleSize().height()), Qt::AlignVCenter | Qt::AlignLeft, m_title);
    }

private:
    QString m_title;
};

// Lays a translucent white disc over the sample picture, placed in proportion to its size. For 300
// by 200 the centre is (210, 70) and the radius 36; the radius follows the height alone, so the
// disc stays round in upright pictures too.
QImage photo(int width, int height, QColor from, QColor to)
{
    QImage image = samplePhoto(width, height, from, to);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(255, 255, 255, 90));
    // Without this the painter's default pen would draw a black outline around the disc.
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(width * 0.7, height * 0.35), height * 0.18, height * 0.18);
    return image;
}

}  // namespace

QWidget *iconGridPage()
{
    platform::controls::registerContainerClasses();
    registerFoundationViewClasses();
    auto *window = new QWidget;
    window->resize(760, 640);
    auto *grid = new VXGridViewController(window);
    // The returned view is dropped: the call is made for its effect, before the parent view is
    // set.
    grid->view();
    grid->setGridParentView(window);
    grid->setIconWidth(200);
    const unsigned settings = VXGridItem::titleBand | VXGridItem::titleAlways | VXGridItem::selectable
                              | VXGridItem::executable | VXGridItem::removeButton | VXGridItem::pinButton;
    // The returned numbers are what the photo table below uses to place each picture, so both
    // sections have to be added before the table is built.
    const int recent = grid->addSectionWithSettings(settings, new SectionBackground(QStringLiteral("Recent")));
    const int templates = grid->addSectionWithSettings(settings, new SectionBackground(QStringLiteral("Templates")));
    const struct {
        const char *title;
        QSize size;
        QColor from, to;
        int section;
    } photos[] = {
        {"Harbour at dawn", {300, 200}, QColor(40, 90, 160), QColor(240, 170, 110), recent},
        {"Garden", {200, 300}, QColor(60, 120, 60), QColor(200, 220, 120), recent},
        {"Old town", {320, 180}, QColor(150, 80, 60), QColor(240, 210, 170), recent},
        {"Postcard", {300, 200}, QColor(200, 60, 90), QColor(250, 220, 120), templates},
        {"Calendar", {280, 200}, QColor(50, 60, 120), QColor(120, 200, 230), templates},
    };
    // Kept in table order, so items[0] is "Harbour at dawn" and items[1] is "Garden" further down.
    QList<VXGridItem *> items;
    // The running number goes on across the sections instead of starting again: "Postcard", the
    // first of "Templates", gets 3.
    for (int i = 0; i < int(std::size(photos)); ++i)
        items.append(grid->addImage(photo(photos[i].size.width(), photos[i].size.height(), photos[i].from, photos[i].to),
                                    QString::fromUtf8(photos[i].title), i, i, photos[i].section));
    window->show();
    // Laid out at once because the pointer position below is worked out from the first item's
    // width and height.
    grid->refreshLayout(VXGridViewController::LayoutRefresh::AtOnce);
    items[1]->setSelected(true);
    // The pointer rests on the first thumbnail: its buttons show.
    const QPointF inside(items[0]->width() / 2.0, items[0]->height() / 2.0);
    // No button is held, so the move counts as hovering and not as a drag. sendEvent delivers it
    // before returning, which is why the event can live on the stack.
    QMouseEvent move(QEvent::MouseMove, inside, items[0]->mapToGlobal(inside), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(items[0], &move);
    return window;
}
