/*
 * Paints a box and its title tab from one outline routine: boxPath walks clockwise around both,
 * and outerPath and innerPath call it with different radii and insets. drawRect fills the inner
 * shape with the texture, shades the ring between the two outlines with a gradient and writes the
 * title last. titleSize ties the parts together: it derives the tab from the title, the type and
 * the view's present size on every call, so nothing has to be refreshed when these change.
 */
#include "library/views/VXBoxView.h"

#include "library/resources/BundleImageLookup.h"
#include "library/views/VXTitleFont.h"

#include "platform/foundation/Bundle.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace {

// A clockwise arc in y-up coordinates, as line segments continuing the path.
void arcClockwise(QPainterPath &path, const QPointF &centre, double radius, double from, double to)
{
    // The end angle may be the larger number: 0 to 270 gives -270, and adding 360 leaves the
    // quarter turn that is meant. Equal angles give no sweep, not a full circle.
    double sweep = std::fmod(from - to, 360.0);
    if (sweep < 0)
        sweep += 360;
    // A segment spans at most 7.5 degrees, so a quarter turn takes 12. The first lineTo also draws
    // the straight edge from the path's current point to the start of the arc.
    const int steps = std::max(2, int(std::ceil(sweep / 7.5)));
    for (int i = 0; i <= steps; ++i) {
        const double angle = (from - sweep * i / steps) * std::numbers::pi / 180;
        path.lineTo(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
    }
}

const QImage &texture(bool light)
{
    // Both images are looked up on the first call, whichever look is asked for, and kept from then
    // on. One that comes back null stays null, and drawRect fills a flat grey instead.
    static const QImage dark = QVXExtension::imageNamed(platform::foundation::Bundle::main(),
                                                        QStringLiteral("VXBoxDarkBackground"), QStringLiteral("png"));
    static const QImage bright = QVXExtension::imageNamed(platform::foundation::Bundle::main(),
                                                          QStringLiteral("VXBoxLightBackground"), QStringLiteral("png"));
    return light ? bright : dark;
}

}  // namespace

VXBoxView::VXBoxView(QWidget *parent)
    : View(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

VXBoxView *VXBoxView::initWithTitle(const QString &title, QWidget *parent)
{
    // A parent, if given, owns the box; without one the caller has to delete it.
    auto *box = new VXBoxView(parent);
    box->setFrame(QRectF());
    box->setTitle(title);
    return box;
}

void VXBoxView::setLightLook(bool light)
{
    m_lightLook = light;
    setNeedsDisplay();
}

QFont VXBoxView::titleFont()
{
    return VXTitleFont::font(14);
}

QSizeF VXBoxView::titleSize() const
{
    if (m_title.isEmpty())
        return {0, 0};
    // A side tab runs along the height, so the height limits its text. The 30 added leaves 15 on
    // either side of the text, which drawRect starts at 15: a title 100 wide makes a tab of 130 by
    // 20.
    const double limit = m_boxType == sideTitle ? height() : width();
    const double measured = QFontMetricsF(titleFont()).horizontalAdvance(m_title);
    return {std::min(measured, limit) + 30, 20};
}

QPainterPath VXBoxView::boxPath(double radius, double inset) const
{
    const double W = width();
    const double H = height();
    const QSizeF tab = titleSize();
    const QSizeF side = m_boxType == sideTitle ? tab : QSizeF();
    const QSizeF top = m_boxType == sideTitle ? QSizeF() : tab;
    const double sw = side.width(), sh = side.height(), uw = top.width(), uh = top.height();
    // The corners' centres stay put; the inner outline runs one point inside the outer one.
    QPainterPath path;
    // With a side tab 130 long, the outer outline starts at (20, 130), the notch where tab and box
    // meet; the last arc ends at (10, 130) and closing the path draws the tab's upper edge.
    path.moveTo(sh + inset, sw - inset);
    arcClockwise(path, {sh + 10, H - 10}, radius, 180, 90);
    // A tab is 20 high, so this asks whether there is one at the top. Its right corner is rounded,
    // then the line drops to the box's own top edge, where the next arc takes over.
    if (uh >= 10) {
        arcClockwise(path, {uw - 10, H - 10}, radius, 90, 0);
        path.lineTo(uw - inset, H - uh - inset);
    }
    arcClockwise(path, {W - 10, H - uh - 10}, radius, 90, 0);
    arcClockwise(path, {W - 10, 10}, radius, 0, 270);
    arcClockwise(path, {10, 10}, radius, 270, 180);
    if (sh >= 10)
        arcClockwise(path, {10, sw - 10}, radius, 180, 90);
    path.closeSubpath();
    return path;
}

QPainterPath VXBoxView::outerPath() const
{
    return boxPath(10, 0);
}

QPainterPath VXBoxView::innerPath() const
{
    return boxPath(9, 1);
}

QPointF VXBoxView::titleOrigin() const
{
    return m_boxType == sideTitle ? QPointF(15, -22) : QPointF(15, height() - 22);
}

void VXBoxView::highlight(QPainter &painter, const QRectF &frame)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(frame, 2, 2);
    painter.fillPath(path, QColor(Qt::blue));
    painter.restore();
}

void VXBoxView::drawRect(QPainter &painter, const QRectF &)
{
    const double W = width();
    const double H = height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The outlines are made with y up.
    painter.translate(0, H);
    painter.scale(1, -1);
    const QPainterPath outer = outerPath();
    const QPainterPath inner = innerPath();
    const QImage &tile = texture(m_lightLook);
    if (tile.isNull())
        painter.fillPath(inner, m_lightLook ? QColor(0xd8, 0xd8, 0xd8) : QColor(0x3a, 0x3a, 0x3a));
    else
        painter.fillPath(inner, QBrush(tile));
    // With the odd-even rule the area inside both outlines counts as outside, so only the thin
    // ring between them is shaded and the texture stays untouched.
    QPainterPath frame = outer;
    frame.addPath(inner);
    frame.setFillRule(Qt::OddEvenFill);
    // This direction is perpendicular to the diagonal from bottom left to top right, so the
    // shading runs from the dark top left to the light bottom right at whatever proportions. A
    // square gives 45 + 270 = 315 degrees.
    const double angle = std::asin(H / std::hypot(H, W)) + 1.5 * std::numbers::pi;
    const QPointF direction(std::cos(angle), std::sin(angle));
    const QPointF middle(W / 2, H / 2);
    // Half the box's extent along that direction, which puts the first and last stops level with
    // the two corners: 70.7 for a square of 100.
    const double reach = (std::abs(direction.x()) * W + std::abs(direction.y()) * H) / 2;
    QLinearGradient gradient(middle - direction * reach, middle + direction * reach);
    gradient.setColorAt(0, QColor::fromRgbF(0, 0, 0, 0.7f));
    gradient.setColorAt(0.8, QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.45f));
    gradient.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0.2f));
    painter.fillPath(frame, gradient);
    painter.restore();

    if (m_title.isEmpty())
        return;
    // The flip has been undone by the restore above; text drawn under it would come out mirrored.
    painter.save();
    painter.setFont(titleFont());
    const QFontMetricsF metrics(painter.font());
    // The point names the bottom-left of the title with y up; on screen y runs down.
    QPointF baseline;
    if (m_boxType == sideTitle) {
        // After this turn x runs up from the bottom-left corner and y runs to the right, so the
        // text starts 15 above the bottom and reads upwards.
        painter.translate(0, H);
        painter.rotate(-90);
        baseline = QPointF(15, 22 - metrics.descent());
    } else {
        baseline = QPointF(15, 22 - metrics.descent());
    }
    // The half-transparent black copy, one point off, goes first so that the title itself lies on
    // top of it.
    painter.setPen(QColor::fromRgbF(0, 0, 0, 0.5f));
    painter.drawText(baseline + QPointF(-1, -1), m_title);
    painter.setPen(QColor::fromRgbF(0.3f, 0.3f, 0.3f));
    painter.drawText(baseline, m_title);
    painter.restore();
}
