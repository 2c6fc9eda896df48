#include "Tessarine/controls/VXColorSegmentedControl.h"

#include "Tessarine/controls/TextStyles.h"

#include "Tessarine/foundation/ImageDrawing.h"
#include "Tessarine/foundation/StringUtilities.h"

#include "platform/imaging/QColorBridge.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace Tessarine {

namespace {

constexpr double imageGap = 8;
constexpr double labelPadding = 16;

// The part of a segment that keeps its width when the control is resized.
double fixedPart(bool hasImage)
{
    return hasImage ? 24 : 16;
}

}  // namespace

VXColorSegmentedControl::VXColorSegmentedControl(QWidget *parent) : VXPaletteControl(parent) {}

void VXColorSegmentedControl::setDefaultSegment(int segment)
{
    m_defaultSegment = segment;
    setNeedsDisplay();
}

double VXColorSegmentedControl::widthForSegment(int segment) const
{
    const double fixed = SegmentedControl::widthForSegment(segment);
    if (fixed > 0)
        return fixed;
    const QImage image = imageForSegment(segment);
    const double imagePart = image.isNull() ? 0 : image.deviceIndependentSize().width() + imageGap;
    const QString label = labelForSegment(segment);
    if (label.isEmpty())
        return imagePart + labelPadding;
    const QFont font = this->font().resolveMask() ? this->font() : systemFont(12);
    return imagePart + std::ceil(QFontMetricsF(font).size(Qt::TextSingleLine, label).width()) + labelPadding;
}

double VXColorSegmentedControl::totalSegmentWidth() const
{
    double total = 1;
    for (int segment = 0; segment < segmentCount(); ++segment)
        total += widthForSegment(segment) + 1;
    return total;
}

std::optional<int> VXColorSegmentedControl::enabledOnly(int segment) const
{
    return isEnabledForSegment(segment) ? std::optional<int>(segment) : std::nullopt;
}

std::optional<int> VXColorSegmentedControl::segmentIndex(double x) const
{
    double end = 0;
    for (int segment = 0; segment < segmentCount(); ++segment) {
        end += widthForSegment(segment);
        if (end > x)
            return enabledOnly(segment);
    }
    return std::nullopt;
}

std::vector<QRectF> VXColorSegmentedControl::drawnSegmentRects() const
{
    const int count = segmentCount();
    double natural = 0;
    double fixed = 0;
    for (int segment = 0; segment < count; ++segment) {
        natural += widthForSegment(segment);
        fixed += fixedPart(!imageForSegment(segment).isNull());
    }
    // The room left after edge, dividers and fixed parts is shared in proportion to each
    // segment's part above its fixed width.
    const double room = width() - 1 - count - fixed;
    const double scale = room / std::max(natural - fixed, 1.0);
    std::vector<QRectF> rects;
    double x = 1;
    for (int segment = 0; segment < count; ++segment) {
        const double part = fixedPart(!imageForSegment(segment).isNull());
        const double drawn = std::max(0.0, std::round(scale * (widthForSegment(segment) - part) + part));
        rects.emplace_back(x, 1, drawn, height() - 2);
        x += drawn + 1;
    }
    return rects;
}

std::optional<int> VXColorSegmentedControl::drawnSegmentIndex(double x) const
{
    const std::vector<QRectF> rects = drawnSegmentRects();
    for (std::size_t segment = 0; segment < rects.size(); ++segment) {
        if (x < rects[segment].right() + 1)
            return enabledOnly(int(segment));
    }
    return std::nullopt;
}

std::optional<int> VXColorSegmentedControl::shownDefaultSegment() const
{
    if (m_defaultSegment == lastSegment && segmentCount() > 0)
        return segmentCount() - 1;
    if (m_defaultSegment == selectedSegmentIsDefault && selectedSegment() >= 0)
        return selectedSegment();
    return std::nullopt;
}

int VXColorSegmentedControl::selectedSegment() const
{
    return m_highlighted ? *m_highlighted : SegmentedControl::selectedSegment();
}

QSizeF VXColorSegmentedControl::intrinsicContentSize() const
{
    const QFont font = this->font().resolveMask() ? this->font() : systemFont(12);
    const double sample = QFontMetricsF(font).size(Qt::TextSingleLine, QStringLiteral("´Xgj")).height();
    return QSizeF(totalSegmentWidth(), sample + 2 + 8);
}

void VXColorSegmentedControl::awakeFromNib()
{
    SegmentedControl::awakeFromNib();
    m_frame.observe();
    for (int segment = 0; segment < segmentCount(); ++segment) {
        if (!labelForSegment(segment).isEmpty())
            setLabel(VXControlFrame::translated<VXColorSegmentedControl>(labelForSegment(segment)), segment);
    }
}

void VXColorSegmentedControl::drawSegment(QPainter &painter, int segment, const QRectF &rect, bool isDefault) const
{
    const bool enabled = isEnabledForSegment(segment);
    const bool highlighted = m_highlighted == segment;
    QString textColour = QStringLiteral("controlText");
    if (!enabled)
        textColour = QStringLiteral("disabledControlText");
    else if (isDefault || highlighted)
        textColour = QStringLiteral("alternateSelectedControl");
    const QColor text = m_frame.color(textColour);

    if (highlighted)
        painter.fillRect(rect, m_frame.color(QStringLiteral("selectedControlActive")));
    else if (isDefault)
        painter.fillRect(rect, m_frame.color(enabled && isEnabled() ? QStringLiteral("selectedControl")
                                                                      : QStringLiteral("disabledControlUI")));

    QRectF labelArea = rect;
    const QImage image = imageForSegment(segment);
    if (!image.isNull()) {
        const QSizeF size = image.deviceIndependentSize();
        const QRectF place(rect.right() - imageGap - size.width(), rect.center().y() - size.height() / 2, size.width(),
                           size.height());
        Tessarine::draw(painter, platform::appkit::Image::fromBitmap(image, image.devicePixelRatio()), place, text);
        labelArea.setRight(labelArea.right() - size.width() - imageGap);
    }
    const QString label = labelForSegment(segment);
    if (!label.isEmpty()) {
        TextAttributes attributes;
        attributes.font = systemFont(12);
        attributes.foregroundColor = platform::imaging::colorFromQColor(text);
        attributes.alignment = Qt::AlignHCenter;
        drawCentered(painter, label, labelArea.adjusted(4, 0, -4, 0), attributes, true, true);
    }
}

void VXColorSegmentedControl::drawRect(QPainter &painter, const QRectF &)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    painter.fillPath(frame, m_frame.color(QStringLiteral("controlBackground")));

    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4.5, 4.5);
    painter.setClipPath(clip);
    const QColor divider = m_frame.color(isEnabled() ? QStringLiteral("controlAccent") : QStringLiteral("disabledControlUI"));
    const std::optional<int> shownDefault = shownDefaultSegment();
    const std::vector<QRectF> rects = drawnSegmentRects();
    for (std::size_t segment = 0; segment < rects.size(); ++segment) {
        const QRectF &place = rects[segment];
        drawSegment(painter, int(segment), place, shownDefault == int(segment));
        painter.fillRect(QRectF(place.right(), 1, 1, height() - 2), divider);
    }
    painter.restore();

    painter.setPen(QPen(divider, 1));
    painter.drawPath(frame);
    painter.restore();
}

void VXColorSegmentedControl::mouseDown(const platform::appkit::Event &event)
{
    m_highlighted.reset();
    setNeedsDisplay();
    if (!isEnabled())
        return;
    m_highlighted = drawnSegmentIndex(event.locationInView.x());
    setHighlighted(m_highlighted.has_value());
}

void VXColorSegmentedControl::mouseDragged(const platform::appkit::Event &event)
{
    mouseDown(event);
}

void VXColorSegmentedControl::mouseUp(const platform::appkit::Event &event)
{
    if (!isEnabled())
        return;
    // Cleared first, so that the selection below and the action see the platform's selection.
    const std::optional<int> released = m_highlighted;
    m_highlighted.reset();
    setHighlighted(false);
    if (released)
        setSelected(!isSelectedForSegment(*released), *released);
    if (event.clickCount >= 1 && !action().isEmpty())
        sendAction();
    setNeedsDisplay();
}

}  // namespace Tessarine
