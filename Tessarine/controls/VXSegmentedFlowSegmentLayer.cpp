/*
 * Builds the title and icon layers of one segment, sizes them once at construction and centres
 * them as a group at each layout. The segment's own bounds have to be set before layoutSublayers
 * runs, since it only moves the two layers inside them. A missing icon or title is known by its
 * empty contents or string and has zero width.
 */
#include "Tessarine/controls/VXSegmentedFlowSegmentLayer.h"

#include "Tessarine/controls/VXSegmentedFlow.h"

#include <QApplication>
#include <QFontMetricsF>

#include <cmath>

namespace Tessarine {

namespace {

constexpr double iconTitleGap = 8;

}  // namespace

const QFont &VXSegmentedFlowSegmentLayer::titleFont()
{
    // Made at the first call and kept, so a later change of the application font does not reach
    // the segments.
    static const QFont font = [] {
        QFont made = QApplication::font();
        made.setPointSizeF(14);
        return made;
    }();
    return font;
}

VXSegmentedFlowSegmentLayer::VXSegmentedFlowSegmentLayer(const std::optional<platform::appkit::Image> &icon,
                                                         const std::optional<QString> &title)
    : m_titleLayer(std::make_shared<platform::animation::TextLayer>())
    , m_iconLayer(std::make_shared<platform::animation::Layer>())
{
    addSublayer(m_titleLayer);
    m_titleLayer->setForegroundColor(Qt::black);
    m_titleLayer->setFont(titleFont());
    m_titleLayer->setFontSize(titleFont().pointSizeF());
    m_titleLayer->setString(title.value_or(QString()));
    // Flag 0 asks for no word wrap, so a long title is not broken at the 1000 wide box.
    const QRectF measured = title ? QFontMetricsF(titleFont()).boundingRect(QRectF(0, 0, 1000, 36), 0, *title) : QRectF();
    m_titleLayer->setBounds(QRectF(QPointF(), measured.size()));
    addSublayer(m_iconLayer);
    if (icon && !icon->isEmpty()) {
        m_iconLayer->setContents(icon->cgImage(2.0));
        m_iconLayer->setBounds(QRectF(QPointF(), icon->size()));
    }
    setContents(VXSegmentedFlow::segmentImage());
    // Only the middle 80 % of the width stretches, so the interlocking ends keep their shape.
    setContentsCenter(QRectF(0.1, 0, 0.8, 1.0));
}

std::shared_ptr<platform::animation::Layer> VXSegmentedFlowSegmentLayer::makePresentationCopy() const
{
    // Copying as this type keeps the enabled and active state and this class's layout in the copy.
    return std::make_shared<VXSegmentedFlowSegmentLayer>(*this);
}

void VXSegmentedFlowSegmentLayer::setContentsScale(double scale)
{
    Layer::setContentsScale(scale);
    m_titleLayer->setContentsScale(scale);
    m_iconLayer->setContentsScale(scale);
    // The title draws itself again; the icon's contents are its picture, which a redisplay
    // would drop.
    m_titleLayer->setNeedsDisplay();
}

void VXSegmentedFlowSegmentLayer::layoutSublayers()
{
    Layer::layoutSublayers();
    const QSizeF size = bounds().size();
    const double iconWidth = m_iconLayer->bounds().width();
    const double titleWidth = m_titleLayer->bounds().width();
    double total = iconWidth;
    // Disabled, the icon alone counts as the group and lands in the middle; the title still gets a
    // position beside it but is fully transparent.
    if (m_enabled) {
        total = iconWidth + titleWidth + (hasIcon() && hasTitle() ? iconTitleGap : 0);
        m_titleLayer->setOpacity(1);
    } else {
        m_titleLayer->setOpacity(0);
    }
    // std::round rounds halves away from zero.
    const QPointF iconCentre(std::round(size.width() / 2 - total / 2 + iconWidth / 2), std::round(size.height() / 2));
    // In a segment 129 by 36 with an icon 20 wide and a title 60 wide, the group is 88 wide: the
    // icon's centre is 64.5 - 44 + 10 = 30.5, rounded to 31, and the title's centre is 31 + 10 + 8
    // + 30 = 79.
    m_iconLayer->setPosition(iconCentre);
    const double gap = hasIcon() && hasTitle() ? iconTitleGap : 0;
    m_titleLayer->setPosition(QPointF(std::round(iconCentre.x() + iconWidth / 2 + gap + titleWidth / 2),
                                      std::round(iconCentre.y())));
}

}  // namespace Tessarine
