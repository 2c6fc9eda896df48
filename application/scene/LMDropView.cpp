/*
 * Draws a badge made of a real button child, a title painted above it and an optional subtitle box
 * painted below it. layoutButton() is the centre: it derives the button's geometry and m_scale
 * from the bounds, and the text sizes and positions follow from those two. Target, action and
 * remote control are kept by the button itself, and the badge only passes them on.
 */
#include "application/scene/LMDropView.h"

#include "library/controls/VXButton.h"
#include "library/resources/BundleImageLookup.h"
#include "platform/foundation/Bundle.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include <algorithm>

namespace {

// These sizes hold for a button at its natural size; drawing multiplies them by the current scale.
constexpr double titleFontSize = 26.0;
constexpr double titleHeight = 45.0;
constexpr double subTitleFontSize = 14.0;
constexpr double subTitleBoxHeight = 30.0;
constexpr double smallestSubTitleScale = 0.6;

// Text drawn white over a soft black shadow, as the badge lies over any photo or colour.
void drawShadowedText(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font)
{
    painter.setFont(font);
    // The colours run from the outermost ring to the innermost: ring 3 takes alpha 40 and ring 1
    // takes alpha 110, so the shadow darkens towards the letters. Each ring is eight shifted
    // copies of the text.
    const QColor shadowColours[] = {QColor(0, 0, 0, 40), QColor(0, 0, 0, 70), QColor(0, 0, 0, 110)};
    // Three widening rings stand in for a blur of radius 3.
    for (int ring = 3; ring >= 1; --ring) {
        painter.setPen(shadowColours[3 - ring]);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (dx != 0 || dy != 0)
                    painter.drawText(rect.translated(dx * ring, dy * ring), Qt::AlignHCenter | Qt::AlignTop, text);
    }
    painter.setPen(Qt::white);
    painter.drawText(rect, Qt::AlignHCenter | Qt::AlignTop, text);
}

}  // namespace

LMDropView *LMDropView::sharedDropView()
{
    // Lives for the whole run; the holders only ever move it between them.
    static QPointer<LMDropView> shared;
    // A parent deletes its child widgets, so the badge can go down with the view it was last moved
    // into. The QPointer then turns null and the next request makes a new badge; callers should
    // ask again instead of keeping the pointer.
    if (!shared) {
        shared = new LMDropView(QRectF(0, 0, 100, 100));
        shared->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    return shared;
}

LMDropView::LMDropView(const QRectF &frame, QWidget *parent)
    : LMDropView(frame, QSizeF(QVXExtension::imageNamed(platform::foundation::Bundle::main(), buttonName).size()), parent)
{
}

LMDropView::LMDropView(const QRectF &frame, QSizeF buttonSize, QWidget *parent)
    : View(parent), m_buttonSize(buttonSize)
{
    // The button must exist before setFrame() below, which lays it out.
    m_button = new VXButton(this);
    m_button->setName(buttonName);
    m_button->setFrame(frame);
    setFrame(frame);
}

LMDropView::~LMDropView() = default;

void LMDropView::setFrame(const QRectF &frame)
{
    View::setFrame(frame);
    // A frame that only moves, or keeps its size, brings no resize event, so the layout is done
    // here as well. Doing it twice does no harm, as it starts from the natural size each time.
    layoutButton();
}

void LMDropView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    layoutButton();
}

void LMDropView::layoutButton()
{
    const QRectF area = bounds();
    const double halfWidth = area.width() * 0.5;
    const double halfHeight = area.height() * 0.5;
    // The width is limited first, then the height that results, and scale gathers both steps. In a
    // badge of 100 by 100, a button of 200 by 300 first becomes 50 by 75 at scale 0.25, then about
    // 33 by 50 at scale 1/6. A button that already fits keeps scale 1 and is never enlarged.
    double scale = 1.0;
    double w = m_buttonSize.width();
    double h = m_buttonSize.height();
    if (w > halfWidth) {
        scale = area.width() * scale * 0.5 / w;
        h = h * (halfWidth / w);
        w = halfWidth;
    }
    if (h > halfHeight) {
        scale = area.height() * scale * 0.5 / h;
        w = w * (halfHeight / h);
        h = halfHeight;
    }
    m_scale = scale;
    m_button->setGeometry(QRectF(area.x() + (area.width() - w) / 2.0, area.y() + (area.height() - h) / 2.0, w, h)
                              .toRect());
    setNeedsDisplay();
}

void LMDropView::setSubTitle(const QString &subTitle)
{
    m_subTitle = subTitle;
    setNeedsDisplay();
}

QObject *LMDropView::target() const { return m_button->target(); }
void LMDropView::setTarget(QObject *target) { m_button->setTarget(target); }
QString LMDropView::action() const { return m_button->action(); }
void LMDropView::setAction(const QString &action) { m_button->setAction(action); }
bool LMDropView::isRemoteControlled() const { return m_button->isRemoteControlled(); }
void LMDropView::setIsRemoteControlled(bool remote) { m_button->setIsRemoteControlled(remote); }

void LMDropView::setContainerLayer(std::shared_ptr<platform::animation::Layer> layer)
{
    m_containerLayer = std::move(layer);
}

double LMDropView::subTitleScale() const
{
    return std::max(m_scale, smallestSubTitleScale);
}

QRectF LMDropView::subTitleBox() const
{
    if (m_subTitle.isEmpty())
        return {};
    const double s = subTitleScale();
    QFont font;
    font.setPointSizeF(subTitleFontSize * s);
    const double textWidth = QFontMetricsF(font).horizontalAdvance(m_subTitle);
    const QRectF buttonFrame = QRectF(m_button->geometry());
    const double height = subTitleBoxHeight * s;
    // The box hangs below the button (y grows downwards here).
    const double top = buttonFrame.bottom() + 5.0;
    // The box is at least nearly as wide as the button and grows with longer text. At scale 1,
    // text 100 wide under a button 200 wide gives max(120, 190) = 190; text 250 wide gives 270.
    const double width = std::max(20.0 * s + textWidth, buttonFrame.width() - 10.0 * s);
    return {(bounds().width() - width) / 2.0, top, width, height};
}

QWidget *LMDropView::hitTest(const QPointF &point)
{
    // Only the button takes the mouse; everything beside it reaches the holder below.
    return m_button->geometry().contains(point.toPoint()) ? m_button : nullptr;
}

void LMDropView::drawRect(QPainter &painter, const QRectF &)
{
    // The text helper leaves its own font and pen on the painter, so the state is saved here and
    // restored at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF buttonFrame = QRectF(m_button->geometry());

    // "Arial Black" is asked for by family; fontconfig gives its nearest substitute.
    QFont titleFont(QStringLiteral("Arial Black"));
    titleFont.setWeight(QFont::Black);
    titleFont.setPointSizeF(titleFontSize * m_scale);
    const QString title = QCoreApplication::translate("LMDropView", "Add your photo");
    const double titleWidth = QFontMetricsF(titleFont).horizontalAdvance(title);
    const double height = titleHeight * m_scale;
    // The title's rectangle ends exactly at the button's top edge, and its width is measured from
    // the text so that the title is centred on the button.
    const QRectF titleRect(buttonFrame.center().x() - titleWidth / 2.0, buttonFrame.top() - height, titleWidth,
                           height);
    drawShadowedText(painter, titleRect, title, titleFont);

    const QRectF box = subTitleBox();
    if (!box.isEmpty()) {
        const double s = subTitleScale();
        QPainterPath path;
        path.addRoundedRect(box, 3.0, 3.0);
        painter.fillPath(path, QColor(0, 0, 0, 153));
        painter.setPen(Qt::white);
        painter.drawPath(path);
        QFont font;
        font.setPointSizeF(subTitleFontSize * s);
        // The helper aligns text to the top of its rectangle, so the shift down gives the subtitle
        // its space below the box's upper edge.
        drawShadowedText(painter, box.translated(0, 4.0 * s), m_subTitle, font);
    }
    painter.restore();
}
