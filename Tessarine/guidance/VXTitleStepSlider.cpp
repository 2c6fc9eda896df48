/*
 * Spreads titles over the slider's width and derives from them the steps and gradient that the
 * base class works with. Step positions are fractions of the width, and step i belongs to title i,
 * so a level, a clicked index and a title index mean the same thing. New titles, a new font or a
 * new width must therefore all pass through updateCircles. A click is only reported; the active
 * part moves when setMinLevel is called, and value() is computed from that level.
 */
#include "Tessarine/guidance/VXTitleStepSlider.h"

#include "Tessarine/guidance/VXTitleStepSliderDelegate.h"
#include "Tessarine/guidance/VXWarning.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Tessarine {

namespace {

// The vertical offset of a title's rectangle before flipping. The text is aligned to the top of
// that rectangle.
constexpr double titleBaseline = 20;
constexpr double naturalHeight = 40;

}  // namespace

// The order of the titles gives the levels 0, 1 and 2. The circle numbers are only labels and have
// no influence on position or level.
VXTitleStepSlider::VXTitleStepSlider(QWidget *parent)
    : VXStepSlider(parent),
      m_titles{{QStringLiteral("All Good"), 2, VXWarning::colorOfLevel(0.0)},
               {QStringLiteral("Warning"), 1, VXWarning::colorOfLevel(0.5)},
               {QStringLiteral("Critical"), 5, VXWarning::colorOfLevel(1.0)}}
{
    m_titleFont.setPointSizeF(12);
    // During construction the virtual titleWidth resolves to this class's version. A subclass that
    // measures differently gets its widths used at the next updateCircles, such as on a resize.
    updateCircles();
}

void VXTitleStepSlider::setTitleFont(const QFont &font)
{
    m_titleFont = font;
    updateCircles();
}

void VXTitleStepSlider::setColorOnlyForActive(bool colorOnlyForActive)
{
    m_colorOnlyForActive = colorOnlyForActive;
    setNeedsDisplay();
}

// The level is kept even if it lies beyond the last new title, since value() clamps it.
void VXTitleStepSlider::setTitles(const std::vector<StepTitle> &titles)
{
    m_titles = titles;
    updateCircles();
}

void VXTitleStepSlider::setMinLevel(int level)
{
    // Stored first, because value() is computed from it and must already answer for the new level
    // when the masks are updated.
    m_minLevel = level;
    // A slider not on screen takes its new look at once.
    const bool animated = isVisible();
    updateBarMask(animated);
    updateCircleMask(animated);
    setNeedsDisplay();
}

double VXTitleStepSlider::value() const
{
    const auto &stepList = steps();
    if (stepList.empty())
        return 0;
    // With steps at 0.1, 0.5 and 0.9, level 2 gives 0.9 - 0.1 = 0.8. Level 7 is clamped to the
    // same step, and a negative level gives 0.
    const int k = std::clamp(m_minLevel, 0, int(stepList.size()) - 1);
    return stepList[size_t(k)].value - stepList.front().value;
}

double VXTitleStepSlider::titleWidth(const QString &text) const
{
    return QFontMetricsF(m_titleFont).horizontalAdvance(text);
}

double VXTitleStepSlider::fullTitleWidth() const
{
    double sum = 0;
    for (const StepTitle &title : m_titles)
        sum += titleWidth(title.text);
    return sum;
}

void VXTitleStepSlider::updateCircles()
{
    std::vector<VXStepInfo> placed;
    const double width = bounds().width();
    const size_t count = m_titles.size();
    // Without width there is no scale to place steps on.
    if (count > 0 && width > 0) {
        std::vector<double> widths;
        for (const StepTitle &title : m_titles)
            widths.push_back(titleWidth(title.text));
        // A single title has no gap, and the division by count - 1 below would be by zero.
        if (count == 1) {
            // A lone title stands in the middle.
            placed.push_back({0.5, QString::number(m_titles.front().circleNumber)});
        } else {
            double sum = 0;
            for (double w : widths)
                sum += w;
            // Width 300 with titles of 50, 70 and 60 leaves 120, so two gaps of 60. The centres
            // fall at 25, 145 and 270, as fractions about 0.08, 0.48 and 0.9. Titles wider than
            // the slider make the gap negative and overlap.
            const double spacing = (width - sum) / double(count - 1);
            double x = 0;
            for (size_t i = 0; i < count; ++i) {
                placed.push_back({(x + widths[i] / 2) / width, QString::number(m_titles[i].circleNumber)});
                x += widths[i] + spacing;
            }
        }
        QGradientStops stops{{0.0, m_titles.front().color}};
        // The clamp matters when titles do not fit: widths 100 and 5 on a slider of 10 put the
        // first centre at 50 / 10 = 5, while gradient stops must lie between 0 and 1.
        for (size_t i = 0; i < count; ++i)
            stops.append({std::clamp(placed[i].value, 0.0, 1.0), m_titles[i].color});
        stops.append({1.0, m_titles.back().color});
        setGradient(stops);
    }
    // Also reached with an empty list, which removes the old steps when there are no titles or no
    // width; the gradient then stays as it was.
    setSteps(placed);
}

QSizeF VXTitleStepSlider::intrinsicContentSize() const
{
    // Three titles have two gaps: 8 * 3 - 8 = 16. Without titles the result would be -8, hence the
    // lower bound of 0. m_gap counts only here; the drawn gaps come from the real width.
    const double gaps = std::max(0.0, m_gap * double(m_titles.size()) - m_gap);
    return {fullTitleWidth() + gaps, naturalHeight};
}

void VXTitleStepSlider::drawRect(QPainter &painter, const QRectF &dirtyRect)
{
    // The base class draws first so that the titles end up on top.
    VXStepSlider::drawRect(painter, dirtyRect);
    drawTitles(painter);
}

void VXTitleStepSlider::drawTitles(QPainter &painter) const
{
    const auto &stepList = steps();
    const double threshold = value();
    const QFontMetricsF metrics(m_titleFont);
    painter.save();
    painter.setFont(m_titleFont);
    // Both bounds are needed, because the steps are empty while the slider has no width even
    // though titles exist.
    for (size_t i = 0; i < m_titles.size() && i < stepList.size(); ++i) {
        const double position = stepList[i].value;
        // With steps at 0.1, 0.5 and 0.9 and level 2 the threshold is 0.8, so the first two titles
        // are black and the third keeps its colour.
        const QColor colour = m_colorOnlyForActive && position < threshold ? QColor(Qt::black) : m_titles[i].color;
        const double textWidth = titleWidth(m_titles[i].text);
        const QRectF rect = flipped(QRectF(position * bounds().width() - textWidth / 2, titleBaseline, textWidth,
                                           metrics.height()));
        painter.setPen(colour);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, m_titles[i].text);
    }
    painter.restore();
}

// The steps follow the width here rather than at every drawing: placing them re-renders the
// colour layers, which from inside a drawing would ask for another one.
void VXTitleStepSlider::resizeEvent(QResizeEvent *event)
{
    VXStepSlider::resizeEvent(event);
    updateCircles();
}

void VXTitleStepSlider::mouseUp(const platform::appkit::Event &event)
{
    const auto &stepList = steps();
    // The second release of a double click has a count of 2 and is ignored, so a double click does
    // not report twice.
    if (event.clickCount != 1 || stepList.empty() || bounds().width() <= 0)
        return;
    const double p = event.locationInView.x() / bounds().width();
    size_t chosen = 0;
    for (size_t i = 1; i < stepList.size(); ++i) {
        // The strict comparison lets the earlier step win a tie: a click at 0.5 between steps at
        // 0.25 and 0.75 chooses the first.
        if (std::abs(stepList[i].value - p) < std::abs(stepList[chosen].value - p))
            chosen = i;
    }
    // m_minLevel is not touched here, so without a delegate a click changes nothing.
    if (m_delegate)
        m_delegate->stepSlider(this, int(chosen));
}

}  // namespace Tessarine
