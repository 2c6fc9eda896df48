/*
 * Paints a tool bar from a stack of shades, leaving gaps where registered buttons sit. The
 * constructor reads the bar descriptions, registers a default bar and builds the shades of the
 * chosen one. Buttons joining or leaving, and resizing, empty the list of segments, which
 * barSegments() fills again at the next paint. drawRect then sends each shade through drawShade,
 * once for the whole bar or once per segment.
 */
#include "library/controls/VXToolBarView.h"

#include "platform/animation/Layer.h"
#include "platform/appkit/Appearance.h"
#include "platform/appkit/InterfaceLoader.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

using platform::foundation::UserDefaults;

VXToolBarView::VXToolBarView(QWidget *parent)
    : View(parent)
{
    // A list that is missing or is not a dictionary leaves the descriptions empty; no bar is then
    // registered and setCurrentBar does nothing.
    if (auto path = platform::foundation::Bundle::main().pathForResource(QStringLiteral("ToolBar"), QStringLiteral("plist"))) {
        const auto read = platform::foundation::PropertyList::readFile(*path);
        if (read && read->typeId() == QMetaType::QVariantMap)
            m_toolBarDescriptions = read->toMap();
    }
    UserDefaults &defaults = UserDefaults::standard();
    // Comes before the default is read, so that a user who has not chosen a bar still gets one.
    registerDefaultBar(m_toolBarDescriptions, defaults);
    setCurrentBar(defaults.stringForKey(currentBarKey()));
}

// The base destructor would delete the children only after this class's members are gone, and
// removeBarButton works on those members.
VXToolBarView::~VXToolBarView()
{
    // Buttons leave their bar as they go: let them go while the bar can still hear it.
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
}

void VXToolBarView::registerInterfaceClass()
{
    if (!platform::appkit::InterfaceLoader::isRegistered(QStringLiteral("VXToolBarView")))
        platform::appkit::InterfaceLoader::registerClass<VXToolBarView>(QStringLiteral("VXToolBarView"));
}

QString VXToolBarView::registerDefaultBar(const QVariantMap &descriptions, UserDefaults &defaults)
{
    if (descriptions.isEmpty())
        return {};
    // The map keeps its keys sorted, so without a "Default" entry the alphabetically first bar is
    // taken, whatever its place in the file.
    const QString bar = descriptions.contains(QStringLiteral("Default")) ? QStringLiteral("Default")
                                                                         : descriptions.firstKey();
    defaults.registerDefaults({{currentBarKey(), bar}});
    return bar;
}

void VXToolBarView::setCurrentBar(const QString &name)
{
    if (m_toolBarDescriptions.isEmpty())
        return;
    m_currentBar = name;
    m_toolBarShades.clear();
    // The order of the list is the order of painting, so later shades lie over earlier ones.
    for (const QVariant &entry : m_toolBarDescriptions.value(name).toList()) {
        const QVariantMap settings = entry.toMap();
        m_toolBarShades.push_back(
            std::make_shared<VXToolBarShade>(settings.value(QStringLiteral("Image")).toString(), settings));
    }
}

void VXToolBarView::registerBarButton(QWidget *button)
{
    m_barButtons.append(button);
    // An empty list means out of date; barSegments() computes it again when next asked.
    m_barSegments.clear();
    setNeedsDisplay();
}

void VXToolBarView::removeBarButton(QWidget *button)
{
    m_barButtons.removeAll(button);
    m_barSegments.clear();
    setNeedsDisplay();
}

QList<QWidget *> VXToolBarView::barButtons() const
{
    QList<QWidget *> buttons;
    // A pointer turns null when its widget is destroyed, and such entries are passed over.
    for (const QPointer<QWidget> &button : m_barButtons) {
        if (button)
            buttons.append(button);
    }
    return buttons;
}

const std::vector<QRectF> &VXToolBarView::barSegments()
{
    if (m_barSegments.empty())
        updateBarSegments();
    return m_barSegments;
}

void VXToolBarView::updateBarSegments()
{
    m_barSegments.clear();
    const QRectF bar = bounds();
    // By position rather than by registration, so that buttons joining in any order leave the
    // same gaps.
    QList<QWidget *> buttons = barButtons();
    std::stable_sort(buttons.begin(), buttons.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
    // Holds the right end of the last button passed. In a bar 300 wide with buttons at 50 to 80
    // and 120 to 150, the segments are 0 to 50, 80 to 120 and 150 to 300. Buttons that touch leave
    // no segment between them.
    double p = bar.x();
    for (QWidget *button : buttons) {
        const QRectF frame(button->geometry());
        if (p < frame.x())
            m_barSegments.emplace_back(p, bar.y(), frame.x() - p, bar.height());
        p = frame.x() + frame.width();
    }
    if (p < bar.width())
        m_barSegments.emplace_back(p, bar.y(), bar.width() - p, bar.height());
}

void VXToolBarView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    // The last segment's width and the height of all of them come from the bar's size.
    m_barSegments.clear();
}

void VXToolBarView::awakeFromNib()
{
    // Above its siblings, so that the bar's shades cover what lies under it.
    raise();
}

void VXToolBarView::drawRect(QPainter &painter, const QRectF &)
{
    const std::vector<QRectF> segments = barSegments();
    for (const std::shared_ptr<VXToolBarShade> &shade : m_toolBarShades) {
        if (shade->fullWidth()) {
            drawShade(painter, *shade, bounds());
        } else {
            for (const QRectF &segment : segments)
                drawShade(painter, *shade, segment);
        }
    }
    // The shades are light pictures: on a dark look they are multiplied down to its greys,
    // keeping their grain and highlight.
    if (platform::appkit::Appearance::paletteIsDark(palette())) {
        painter.save();
        // Multiplying scales each channel by 68 / 255: white becomes 68 and a middle grey of 128
        // becomes 34.
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        painter.fillRect(bounds(), QColor(68, 68, 68));
        painter.restore();
    }
}

void VXToolBarView::drawShade(QPainter &painter, VXToolBarShade &shade, const QRectF &rect)
{
    // Must come before the pieces are fetched, since a change of scale makes the shade cut them
    // anew.
    shade.setUseRetina(devicePixelRatioF() > 1.5);
    painter.save();
    painter.setCompositionMode(shade.blendMode());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage left = shade.left();
    const QImage mid = shade.mid();
    const QImage right = shade.right();
    const auto pointHeight = [](const QImage &image) {
        return image.isNull() ? 0.0 : image.height() / image.devicePixelRatio();
    };
    // The tallest piece sets the height for all three, so that caps and middle line up.
    const double height = std::max({pointHeight(left), pointHeight(mid), pointHeight(right)});
    const double x = rect.x(), y = rect.y(), end = rect.x() + rect.width();
    // No left cap at the bar's left edge, none that does not fit.
    const double l = (left.isNull() || x == 0 || x + shade.leftMargin() > end) ? 0 : shade.leftMargin();
    if (l > 0)
        painter.drawImage(flipped(QRectF(x, y, l, height)), left);
    const double m = x + l;
    // The right cap follows the same rule at the bar's right edge, with rounding so that a
    // fraction of a point still counts as the edge. With caps of 12 in a bar 300 wide, the segment
    // 0 to 50 gets no left cap and a middle of 38, while 80 to 120 gets both caps and a middle of
    // 16.
    const double r = (right.isNull() || std::round(end - width()) == 0 || m + shade.rightMargin() > end)
        ? 0
        : shade.rightMargin();
    const double midWidth = end - m - r;
    if (!mid.isNull() && midWidth > 0) {
        const QRectF midRect(m, y, midWidth, height);
        if (shade.repeat()) {
            painter.save();
            // The first and last tiles may reach beyond the middle, and the clip keeps them off
            // the caps.
            painter.setClipRect(flipped(midRect));
            const double tile = mid.width() / mid.devicePixelRatio();
            // Right-aligned tiles are counted from the view's right edge, so the pattern runs on
            // unbroken from segment to segment; otherwise it starts afresh at each segment. With
            // an origin of 300, a middle from 92 and tiles of 50, the start is 300 - 5 * 50 = 50,
            // the last tile edge at or before 92.
            const double origin = m_rightAlign ? width() : x;
            // Tiles start at the origin and run both ways until they cover the middle.
            double start = origin - std::ceil((origin - m) / tile) * tile;
            for (double tx = start; tx < m + midWidth; tx += tile)
                painter.drawImage(flipped(QRectF(tx, y, tile, height)), mid);
            painter.restore();
        } else {
            painter.drawImage(flipped(midRect), mid);
        }
    }
    // A cap is kept only if it fits after the left one, so it ends exactly at the segment's end
    // without overlapping.
    if (r > 0)
        painter.drawImage(flipped(QRectF(m + midWidth, y, r, height)), right);
    painter.restore();
}
