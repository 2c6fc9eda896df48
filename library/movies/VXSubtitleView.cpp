/*
 * Finds the subtitle for the current time, tells the delegate when it changes and paints it.
 * setCurrentTime drives this: it moves the cursor through currentSubtitle, compares the result
 * with the observed subtitle and, if they differ, observes the new one before calling the
 * delegate. Edits to the observed subtitle only ask for a repaint, and drawRect looks the subtitle
 * up again. Layout is worked out with y pointing up and flipped just before painting.
 */
#include "library/movies/VXSubtitleView.h"

#include "library/movies/VXSubtitleViewDelegate.h"
#include "platform/foundation/DefaultsController.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Shared by measuring and drawing, so that both wrap the text at the same places.
constexpr int textFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;

}  // namespace

VXSubtitleView::VXSubtitleView(QWidget *parent)
    : platform::appkit::View(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The callback captures this view, so the destructor has to unbind it.
    m_positionBinding = platform::foundation::DefaultsController::shared().bind(
        QStringLiteral("values.verticalSubtitlePosition"), [this](const QVariant &value) { setVerticalPosition(value.toDouble()); });
}

VXSubtitleView::~VXSubtitleView()
{
    setObservedSubtitle(nullptr);
    platform::foundation::DefaultsController::shared().unbind(m_positionBinding);
}

void VXSubtitleView::setSubtitles(const VXSubtitleList &subtitles)
{
    // Forgetting the observed subtitle first makes setCurrentTime below see a change, and tell the
    // delegate, whenever the new list has a subtitle at the current time.
    setObservedSubtitle(nullptr);
    m_subtitles = subtitles;
    m_currentSegment = std::clamp<qsizetype>(m_currentSegment, 0, m_subtitles.size() - 1);
    if (m_subtitles.isEmpty())
        m_currentSegment = -1;
    setCurrentTime(m_currentTime);
    setNeedsDisplay();
}

void VXSubtitleView::setCurrentTime(double seconds)
{
    m_currentTime = seconds;
    const std::shared_ptr<VXSubtitle> subtitle = currentSubtitle();
    // Compares the pointers, so two subtitles with equal text still count as a change.
    if (subtitle == m_observedSubtitle)
        return;
    setNeedsDisplay();
    // Observed at once, so that the change is told once however often the time is set before
    // the next drawing.
    setObservedSubtitle(subtitle);
    if (m_delegate)
        m_delegate->subtitleViewDidChangeSubtitle(this, subtitle);
}

std::shared_ptr<VXSubtitle> VXSubtitleView::currentSubtitle()
{
    const qsizetype count = m_subtitles.size();
    if (count == 0)
        return nullptr;
    // A negative cursor counts as past the end.
    m_currentSegment = m_currentSegment < 0 ? count - 1 : std::min(count - 1, m_currentSegment);
    // Steps back while the time lies before the segment, then forward while it lies past the end,
    // which relies on a list ordered by time. With subtitles at 0–2, 3–5 and 6–8 and the cursor on
    // the first, time 4 moves it to the second and returns that. Time 5.5 moves it to the third,
    // which has not started, so the result is null.
    while (m_currentTime < m_subtitles.at(m_currentSegment)->start() && m_currentSegment >= 1)
        --m_currentSegment;
    while (m_currentSegment < count - 1 && m_currentTime > m_subtitles.at(m_currentSegment)->end())
        ++m_currentSegment;
    const std::shared_ptr<VXSubtitle> &subtitle = m_subtitles.at(m_currentSegment);
    // Both ends are inclusive: a subtitle still shows at exactly its end time.
    return subtitle->start() <= m_currentTime && m_currentTime <= subtitle->end() ? subtitle : nullptr;
}

void VXSubtitleView::setVerticalPosition(double position)
{
    m_verticalPosition = position;
    setNeedsDisplay();
}

void VXSubtitleView::setObservedSubtitle(const std::shared_ptr<VXSubtitle> &subtitle)
{
    if (subtitle == m_observedSubtitle)
        return;
    // The old connections go before the new ones are made, so that edits to a subtitle no longer
    // shown cause no repaint.
    for (const QMetaObject::Connection &observation : std::as_const(m_observations))
        disconnect(observation);
    m_observations.clear();
    m_observedSubtitle = subtitle;
    if (!subtitle)
        return;
    for (auto change : {&VXSubtitle::stringChanged, &VXSubtitle::startChanged, &VXSubtitle::endChanged})
        m_observations << connect(subtitle.get(), change, this, &VXSubtitleView::updateCurrentSubtitle);
}

double VXSubtitleView::fontSizeForWidth(double width)
{
    // A width of 600 gives 12 points and 1200 gives 24; below 300 the minimum of 6 holds.
    return std::max(width / 600.0 * 12.0, 6.0);
}

double VXSubtitleView::marginForWidth(double width)
{
    return std::round(fontSizeForWidth(width));
}

QFont VXSubtitleView::subtitleFont() const
{
    QFont font = this->font();
    font.setPointSizeF(fontSizeForWidth(width()));
    return font;
}

QSizeF VXSubtitleView::textSize(const QString &text) const
{
    // Wrapped at the width the box leaves, so that a long line grows downwards instead of being
    // cut at the sides.
    const double room = std::max(width() - 2 * marginForWidth(width()), 1.0);
    const QFontMetricsF metrics(subtitleFont());
    // The height of 1e6 is only ample room; the width alone decides the wrapping.
    return metrics.boundingRect(QRectF(0, 0, room, 1e6), textFlags, text).size();
}

QRectF VXSubtitleView::textRectForSize(QSizeF size) const
{
    const double W = width();
    const double H = height();
    const double m = marginForWidth(W);
    const double w = std::min(size.width(), W - 2 * m);
    const double x = (W - w) / 2;
    // Leaves a margin at both ends for the box, which reaches that far beyond the text. With a
    // height of 400, text 20 high and a margin of 12, position 0 gives y = 12 and position 1 gives
    // 368, where the box ends exactly at the top.
    const double y = m + m_verticalPosition * (H - size.height() - 2 * m);
    return QRectF(x, y, w, size.height());
}

QRectF VXSubtitleView::boxRect()
{
    const std::shared_ptr<VXSubtitle> subtitle = currentSubtitle();
    if (!subtitle)
        return {};
    const double m = marginForWidth(width());
    return textRectForSize(textSize(subtitle->string())).adjusted(-m, -m, m, m);
}

void VXSubtitleView::drawRect(QPainter &painter, const QRectF &)
{
    const std::shared_ptr<VXSubtitle> subtitle = currentSubtitle();
    // An edited start or end time can change which subtitle is current without setCurrentTime
    // having run, so observation follows what is drawn.
    setObservedSubtitle(subtitle);
    if (!subtitle)
        return;
    const double m = marginForWidth(width());
    const QRectF text = textRectForSize(textSize(subtitle->string()));
    painter.fillRect(flipped(text.adjusted(-m, -m, m, m)), QColor::fromRgbF(0, 0, 0, 0.6f));
    painter.setFont(subtitleFont());
    painter.setPen(Qt::white);
    painter.drawText(flipped(text), textFlags, subtitle->string());
}
