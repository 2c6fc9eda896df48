#include "platform/controls/SegmentedControl.h"

#include "platform/controls/TemplateImage.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include <numeric>

namespace platform::controls {

namespace {
constexpr double segmentPadding = 10;
constexpr double imageGap = 4;
}

SegmentedControl::SegmentedControl(QWidget *parent)
    : Control(parent)
{
    setObjectValue(-1);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &Control::objectValueChanged, this, [this](const QVariant &value) {
        // A value set from outside selects that segment alone.
        if (value.toInt() != selectedSegment())
            setSelectedSegment(value.toInt());
    });
}

void SegmentedControl::setSegmentCount(int count)
{
    m_segments.resize(std::size_t(std::max(0, count)));
    selectionChanged(selectedSegment());
}

QStringList SegmentedControl::labels() const
{
    QStringList all;
    for (const Segment &segment : m_segments)
        all.append(segment.label);
    return all;
}

void SegmentedControl::setLabels(const QStringList &labels)
{
    setSegmentCount(int(labels.size()));
    for (int index = 0; index < labels.size(); ++index)
        m_segments[std::size_t(index)].label = labels[index];
    updateGeometry();
    setNeedsDisplay();
}

QString SegmentedControl::labelForSegment(int segment) const
{
    return valid(segment) ? m_segments[std::size_t(segment)].label : QString();
}

void SegmentedControl::setLabel(const QString &label, int segment)
{
    if (!valid(segment))
        return;
    m_segments[std::size_t(segment)].label = label;
    updateGeometry();
    setNeedsDisplay();
}

QImage SegmentedControl::imageForSegment(int segment) const
{
    return valid(segment) ? m_segments[std::size_t(segment)].image : QImage();
}

void SegmentedControl::setImage(const QImage &image, int segment)
{
    if (!valid(segment))
        return;
    m_segments[std::size_t(segment)].image = image;
    updateGeometry();
    setNeedsDisplay();
}

double SegmentedControl::widthForSegment(int segment) const
{
    return valid(segment) ? m_segments[std::size_t(segment)].width : 0;
}

void SegmentedControl::setWidth(double width, int segment)
{
    if (!valid(segment))
        return;
    m_segments[std::size_t(segment)].width = std::max(0.0, width);
    updateGeometry();
    setNeedsDisplay();
}

bool SegmentedControl::isEnabledForSegment(int segment) const
{
    return valid(segment) && m_segments[std::size_t(segment)].enabled;
}

void SegmentedControl::setEnabled(bool enabled, int segment)
{
    if (!valid(segment))
        return;
    m_segments[std::size_t(segment)].enabled = enabled;
    setNeedsDisplay();
}

bool SegmentedControl::isSelectedForSegment(int segment) const
{
    return valid(segment) && m_segments[std::size_t(segment)].selected;
}

void SegmentedControl::setSelected(bool selected, int segment)
{
    if (!valid(segment))
        return;
    if (selected && m_trackingMode != TrackingMode::SelectAny) {
        for (Segment &each : m_segments)
            each.selected = false;
    }
    m_segments[std::size_t(segment)].selected = selected;
    selectionChanged(selected ? segment : selectedSegment());
}

int SegmentedControl::selectedSegment() const
{
    const int last = objectValue().toInt();
    if (isSelectedForSegment(last))
        return last;
    for (int index = 0; index < segmentCount(); ++index) {
        if (m_segments[std::size_t(index)].selected)
            return index;
    }
    return -1;
}

void SegmentedControl::setSelectedSegment(int segment)
{
    for (Segment &each : m_segments)
        each.selected = false;
    if (valid(segment))
        m_segments[std::size_t(segment)].selected = true;
    selectionChanged(valid(segment) ? segment : -1);
}

// The value names the segment selected last, or another selected one, or none.
void SegmentedControl::selectionChanged(int lastSelected)
{
    int value = isSelectedForSegment(lastSelected) ? lastSelected : -1;
    for (int index = 0; value < 0 && index < segmentCount(); ++index) {
        if (m_segments[std::size_t(index)].selected)
            value = index;
    }
    setObjectValue(value);
    updateGeometry();
    setNeedsDisplay();
}

void SegmentedControl::setTrackingMode(TrackingMode mode)
{
    m_trackingMode = mode;
    if (mode != TrackingMode::SelectAny)
        setSelectedSegment(selectedSegment());
}

double SegmentedControl::contentWidth(int segment) const
{
    const Segment &each = m_segments[std::size_t(segment)];
    const QFontMetricsF metrics(controlFont());
    double width = metrics.horizontalAdvance(each.label);
    if (!each.image.isNull())
        width += each.image.width() / each.image.devicePixelRatio() + (each.label.isEmpty() ? 0 : imageGap);
    return width + 2 * segmentPadding;
}

// Fixed widths as given; segments sized to their content share whatever room is left over.
std::vector<double> SegmentedControl::segmentWidths() const
{
    std::vector<double> widths;
    int flexible = 0;
    for (int index = 0; index < segmentCount(); ++index) {
        const double fixed = widthForSegment(index);
        widths.push_back(fixed > 0 ? fixed : contentWidth(index));
        if (fixed <= 0)
            ++flexible;
    }
    const double spare = width() - std::accumulate(widths.begin(), widths.end(), 0.0);
    if (spare > 0 && flexible > 0) {
        for (int index = 0; index < segmentCount(); ++index) {
            if (widthForSegment(index) <= 0)
                widths[std::size_t(index)] += spare / flexible;
        }
    }
    return widths;
}

QRectF SegmentedControl::rectForSegment(int segment) const
{
    if (!valid(segment))
        return {};
    const std::vector<double> widths = segmentWidths();
    const double x = std::accumulate(widths.begin(), widths.begin() + segment, 0.0);
    return {x, 0, widths[std::size_t(segment)], double(height())};
}

int SegmentedControl::segmentAtPoint(const QPointF &point) const
{
    if (!bounds().contains(point))
        return -1;
    for (int index = 0; index < segmentCount(); ++index) {
        if (rectForSegment(index).contains(point))
            return index;
    }
    return -1;
}

QSizeF SegmentedControl::intrinsicContentSize() const
{
    double width = 0;
    for (int index = 0; index < segmentCount(); ++index)
        width += widthForSegment(index) > 0 ? widthForSegment(index) : contentWidth(index);
    return {width, std::ceil(QFontMetricsF(controlFont()).height() + 10)};
}

void SegmentedControl::drawRect(QPainter &painter, const QRectF &)
{
    painter.setFont(controlFont());
    for (int index = 0; index < segmentCount(); ++index) {
        const Segment &each = m_segments[std::size_t(index)];
        const QRectF rect = rectForSegment(index);
        const bool enabled = isEnabled() && each.enabled;
        QStyleOptionButton option;
        option.initFrom(this);
        // Neighbours overlap by a pixel so that their borders merge.
        option.rect = rect.adjusted(index > 0 ? -1 : 0, 0, 0, 0).toAlignedRect();
        option.state &= ~(QStyle::State_Enabled | QStyle::State_HasFocus);
        if (enabled)
            option.state |= QStyle::State_Enabled;
        const bool pressed = index == m_pressedSegment && m_pressInside;
        if (each.selected || pressed)
            option.state |= QStyle::State_Sunken | QStyle::State_On;
        else
            option.state |= QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
        const QColor text = palette().color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
        QRectF content = rect.adjusted(segmentPadding / 2, 0, -segmentPadding / 2, 0);
        if (!each.image.isNull()) {
            const QSizeF size = QSizeF(each.image.size()) / each.image.devicePixelRatio();
            const double total = size.width() + (each.label.isEmpty() ? 0 : imageGap + QFontMetricsF(controlFont()).horizontalAdvance(each.label));
            const double left = content.center().x() - std::min(total, content.width()) / 2;
            const QRectF imageRect(left, content.center().y() - size.height() / 2, size.width(), size.height());
            TemplateImage::draw(painter, each.image, imageRect, true, text);
            content.setLeft(imageRect.right() + imageGap);
            if (each.label.isEmpty())
                continue;
            painter.setPen(text);
            painter.drawText(content, Qt::AlignLeft | Qt::AlignVCenter, QFontMetricsF(controlFont()).elidedText(each.label, Qt::ElideRight, content.width() + 1));
            continue;
        }
        painter.setPen(text);
        painter.drawText(content, Qt::AlignCenter, QFontMetricsF(controlFont()).elidedText(each.label, Qt::ElideRight, content.width() + 1));
    }
}

void SegmentedControl::mouseDown(const appkit::Event &event)
{
    const int segment = segmentAtPoint(event.locationInView);
    if (!isEnabled() || !isEnabledForSegment(segment))
        return;
    m_pressedSegment = segment;
    m_pressInside = true;
    setHighlighted(true);
    setNeedsDisplay();
}

void SegmentedControl::mouseDragged(const appkit::Event &event)
{
    if (m_pressedSegment < 0)
        return;
    m_pressInside = segmentAtPoint(event.locationInView) == m_pressedSegment;
    setNeedsDisplay();
}

void SegmentedControl::mouseUp(const appkit::Event &event)
{
    const int segment = m_pressedSegment;
    const bool inside = segment >= 0 && segmentAtPoint(event.locationInView) == segment;
    m_pressedSegment = -1;
    m_pressInside = false;
    setHighlighted(false);
    setNeedsDisplay();
    if (!inside)
        return;
    switch (m_trackingMode) {
    case TrackingMode::SelectOne: setSelectedSegment(segment); break;
    case TrackingMode::SelectAny: setSelected(!isSelectedForSegment(segment), segment); break;
    case TrackingMode::Momentary:
        // Reported as the clicked segment while the action is sent, then none again.
        setSelectedSegment(segment);
        sendAction();
        setSelectedSegment(-1);
        return;
    }
    sendAction();
}

}  // namespace platform::controls
