/*
 * Draws named steps on a bar in two looks: drawRect paints the inactive one, and two layers above
 * it hold the same shapes in the gradient's colours, each cut by a mask that leaves only the part
 * from the threshold up. barGeometry gives the one scale that drawings and masks share, so images
 * and paths must be renewed together when steps or bounds change, which updateLayer does. A new
 * threshold replaces just the mask paths, a new gradient just the images. Both are computed from
 * the stored state, so a setter stores first and updates afterwards.
 */
#include "Tessarine/controls/VXStepSlider.h"

#include "platform/animation/BasicAnimation.h"
#include "platform/animation/Layer.h"
#include "platform/animation/ShapeLayer.h"
#include "platform/animation/Transaction.h"
#include "platform/appkit/SystemColors.h"
#include "platform/imaging/QColorBridge.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Tessarine {

using platform::animation::Transaction;

namespace {

constexpr double circleDiameter = 2 * VXStepSlider::radius;
// Larger than the circle by 2 all round, which leaves a ring of that width between circle and bar.
constexpr double gapRadius = VXStepSlider::radius + 2;
constexpr double barCornerRadius = VXStepSlider::barHeight / 2;
constexpr double maskAnimationSeconds = 0.3;

// Always resolves the light variant, so the default colours do not follow a dark desktop.
QColor systemColour(const char *name)
{
    return platform::imaging::toQColor(platform::appkit::SystemColors::named(
        QString::fromLatin1(name), platform::appkit::Appearance::Kind::light));
}

QLinearGradient horizontalGradient(const QGradientStops &stops, const QRectF &rect)
{
    QLinearGradient gradient(rect.left(), 0, rect.right(), 0);
    gradient.setStops(stops);
    return gradient;
}

}  // namespace

// The virtual calls made through setupView reach this class's versions, since the derived part
// does not exist yet while this constructor runs. A derived slider with its own threshold gets its
// masks from a later update.
VXStepSlider::VXStepSlider(QWidget *parent)
    : View(parent),
      m_barColorLayer(std::make_shared<platform::animation::Layer>()),
      m_circleColorLayer(std::make_shared<platform::animation::Layer>()),
      m_barMaskLayer(std::make_shared<platform::animation::ShapeLayer>()),
      m_circleMaskLayer(std::make_shared<platform::animation::ShapeLayer>()),
      m_steps{{0.1, QStringLiteral("8")}, {0.3, QStringLiteral("2")}, {0.5, QStringLiteral("1")},
              {0.8, QStringLiteral("5")}},
      m_gradient{{0, systemColour("systemOrangeColor")}, {1, systemColour("systemRedColor")}},
      m_deactiveColor(systemColour("lightGrayColor"))
{
    m_font.setPointSizeF(9);
    m_font.setWeight(QFont::Medium);
    setupView();
}

VXStepSlider::~VXStepSlider() = default;

// Takes the threshold without clamping. The view is not redrawn, because the inactive look beneath
// does not depend on it.
void VXStepSlider::setValue(double value)
{
    m_value = value;
    updateBarMask(true);
    updateCircleMask(true);
}

// The steps decide the scale as well as the circles, so the inactive look, both images and both
// masks are renewed. The masks jump here instead of animating.
void VXStepSlider::setSteps(const std::vector<VXStepInfo> &steps)
{
    m_steps = steps;
    setNeedsDisplay();
    updateLayer();
}

void VXStepSlider::setGradient(const QGradientStops &gradient)
{
    m_gradient = gradient;
    updateColorLayer();
}

// Only drawRect uses this colour, so the gradient images need no new rendering.
void VXStepSlider::setDeactiveColor(const QColor &colour)
{
    m_deactiveColor = colour;
    setNeedsDisplay();
}

void VXStepSlider::setTextColor(const QColor &colour)
{
    m_textColor = colour;
    setNeedsDisplay();
}

void VXStepSlider::setFont(const QFont &font)
{
    m_font = font;
    setNeedsDisplay();
}

VXStepSlider::BarGeometry VXStepSlider::barGeometry() const
{
    const double w = bounds().width();
    if (m_steps.empty())
        return {std::max(w, 0.0), 0, 0};
    const auto [lowest, highest] = std::minmax_element(
        m_steps.begin(), m_steps.end(), [](const VXStepInfo &a, const VXStepInfo &b) { return a.value < b.value; });
    const double lo = lowest->value;
    const double hi = highest->value;
    const double r = radius;

    // The circle on the tighter side is set against its edge and the scale still reaches the other
    // edge, unless the other circle would then stick out too; in that case both are set against
    // the edges. Steps 0.1 to 0.8 at width 50: the left is tighter and 0.8 ≤ 0.816 holds, giving
    // 41.5 / 0.9 ≈ 46.1. Steps 0 and 1 at width 100 bind both sides and give 83.
    double width = 0;
    if (r / w <= lo && hi <= 1 - r / w)
        width = w;
    else if (1 - hi <= lo)
        width = hi * r / (w - r) <= lo ? (w - r) / hi : (w - 2 * r) / (hi - lo);
    else
        width = hi <= 1 - (1 - lo) * r / (w - r) ? (w - r) / (1 - lo) : (w - 2 * r) / (hi - lo);
    // Too narrow for two circles, or all steps on one spot: the formulas break down, so the
    // scale is the view's width.
    if (w < circleDiameter || !std::isfinite(width) || width < 0)
        width = std::max(w, 0.0);

    // An inset is the part of the radius that does not fit between the outer step and its end of
    // the scale. At width 50 the left one is 8.5 − 4.6 = 3.9, which puts the lowest centre at 8.5;
    // the right one is 0.
    return {width, std::max(0.0, r - lo * width), std::max(0.0, r - (1 - hi) * width)};
}

double VXStepSlider::positionOf(double value, const BarGeometry &geometry) const
{
    return geometry.left + geometry.width * value;
}

QRectF VXStepSlider::circleRect(double value, const BarGeometry &geometry) const
{
    return flipped(QRectF(positionOf(value, geometry) - radius, 0, circleDiameter, circleDiameter));
}

void VXStepSlider::drawBar(QPainter &painter, const QGradientStops &gradient) const
{
    if (!painter.isActive())
        return;
    const BarGeometry geometry = barGeometry();
    const QRectF bar = flipped(QRectF(geometry.left, 0, geometry.width, barHeight));
    QPainterPath clip;
    // Under the odd-even rule a point inside both the bar and one gap circle counts twice and
    // drops out of the clip. The circles' parts outside the bar stay in it but get no paint, as
    // only the rounded bar is filled.
    clip.setFillRule(Qt::OddEvenFill);
    clip.addRect(bar);
    for (const VXStepInfo &step : m_steps) {
        const double x = positionOf(step.value, geometry);
        clip.addEllipse(flipped(QRectF(x - gapRadius, -2, 2 * gapRadius, 2 * gapRadius)));
    }
    QPainterPath rounded;
    rounded.addRoundedRect(bar, barCornerRadius, barCornerRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(clip, Qt::IntersectClip);
    painter.fillPath(rounded, horizontalGradient(gradient, bar));
    painter.restore();
}

// The gradient spans the whole bounds here, whereas drawBar spreads it over the bar. The labels
// come after the clip is lifted, so a long name may run past its circle.
void VXStepSlider::drawCircle(QPainter &painter, const QGradientStops &gradient) const
{
    if (!painter.isActive())
        return;
    const BarGeometry geometry = barGeometry();
    QPainterPath circles;
    for (const VXStepInfo &step : m_steps)
        circles.addEllipse(circleRect(step.value, geometry));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(circles, Qt::IntersectClip);
    painter.fillRect(bounds(), horizontalGradient(gradient, bounds()));
    painter.restore();

    // Labels are black whatever textColor says: the panels that place the slider rely on it.
    const QFontMetricsF metrics(m_font);
    painter.save();
    painter.setFont(m_font);
    painter.setPen(Qt::black);
    for (const VXStepInfo &step : m_steps) {
        const QSizeF size = metrics.size(Qt::TextSingleLine, step.name);
        const double circleLeft = positionOf(step.value, geometry) - radius;
        // Puts the baseline where capitals stand centred in the circle: with a cap height of 7 it
        // lies at 5, and the letters reach from 5 to 12 of 17.
        const double bottom = (circleDiameter - metrics.capHeight()) / 2 - metrics.descent();
        const QRectF textRect = flipped(QRectF(circleLeft + (circleDiameter - size.width()) / 2, bottom,
                                               size.width(), size.height()));
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, step.name);
    }
    painter.restore();
}

QImage VXStepSlider::renderedImage(void (VXStepSlider::*draw)(QPainter &, const QGradientStops &) const) const
{
    const double scale = 2;
    // Twice the pixels per unit, while the ratio set below lets the drawing methods keep working
    // in view units: a 100×17 view gives 200×34 pixels.
    QImage image((bounds().size() * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    (this->*draw)(painter, gradient());
    return image;
}

// Without an area the layers keep their former contents, and the count does not go up.
void VXStepSlider::updateColorLayer()
{
    if (std::min(bounds().width(), bounds().height()) <= 0)
        return;
    ++m_colorImageRenders;
    m_barColorLayer->setContentsScale(2);
    m_barColorLayer->setContents(renderedImage(&VXStepSlider::drawBar));
    m_circleColorLayer->setContentsScale(2);
    m_circleColorLayer->setContents(renderedImage(&VXStepSlider::drawCircle));
}

// Covers the bar from the threshold to the end of the scale: at 0.5 on a scale of 100 the path
// starts at 50 and is 50 long.
QPainterPath VXStepSlider::barMaskPath() const
{
    const BarGeometry geometry = barGeometry();
    const double threshold = value();
    // A sliver stays when the threshold lies at or past the end of the scale.
    const double width = std::max(geometry.width * (1 - threshold), 0.1);
    QPainterPath path;
    path.addRoundedRect(flipped(QRectF(positionOf(threshold, geometry), 0, width, barHeight)),
                        barCornerRadius, barCornerRadius);
    return path;
}

QPainterPath VXStepSlider::circleMaskPath() const
{
    const BarGeometry geometry = barGeometry();
    const double threshold = value();
    QPainterPath path;
    // Inactive steps keep a zero-size circle at their centre, so that every path has the same
    // elements and the animation grows and shrinks circles about their centres.
    for (const VXStepInfo &step : steps()) {
        // A step exactly at the threshold is active: at 0.5 the default steps 0.5 and 0.8 get full
        // circles, 0.1 and 0.3 empty ones.
        const double rho = threshold <= step.value ? radius : 0;
        path.addEllipse(flipped(QRectF(positionOf(step.value, geometry) - rho, radius - rho, 2 * rho, 2 * rho)));
    }
    return path;
}

void VXStepSlider::setMaskPath(platform::animation::ShapeLayer &mask, const QPainterPath &path, bool animated)
{
    Transaction::begin();
    Transaction::setDisableActions(true);
    if (animated) {
        auto animation = std::make_shared<platform::animation::BasicAnimation>(QStringLiteral("path"));
        // Read before the new path is set, so that a change during a running animation goes on
        // from the shape now on screen.
        animation->setFromValue(mask.presentationValue(QStringLiteral("path")));
        animation->setToValue(QVariant::fromValue(path));
        animation->setDuration(maskAnimationSeconds);
        animation->setRemovedOnCompletion(true);
        mask.addAnimation(animation, QStringLiteral("path"));
    }
    // The layer itself takes the final path at once, because the animation is removed when it ends
    // and must leave the target behind.
    mask.setPath(path);
    Transaction::commit();
}

void VXStepSlider::updateBarMask(bool animated)
{
    setMaskPath(*m_barMaskLayer, barMaskPath(), animated);
}

void VXStepSlider::updateCircleMask(bool animated)
{
    setMaskPath(*m_circleMaskLayer, circleMaskPath(), animated);
}

void VXStepSlider::updateMask(bool animated)
{
    updateBarMask(animated);
    updateCircleMask(animated);
}

void VXStepSlider::updateLayer()
{
    Transaction::begin();
    Transaction::setDisableActions(true);
    // The masks are cast to the base class because a braced list in a range-for needs a single
    // element type.
    for (platform::animation::Layer *layer :
         {m_barColorLayer.get(), m_circleColorLayer.get(),
          static_cast<platform::animation::Layer *>(m_barMaskLayer.get()),
          static_cast<platform::animation::Layer *>(m_circleMaskLayer.get())})
        layer->setFrame(bounds());
    updateColorLayer();
    Transaction::commit();
    updateMask(false);
}

// The view may still have no area, in which case the first resize supplies the images. The circle
// layer is added last and so lies above the bar.
void VXStepSlider::setupView()
{
    m_barColorLayer->setFrame(layer().bounds());
    m_circleColorLayer->setFrame(layer().bounds());
    updateColorLayer();
    m_barMaskLayer->setFrame(layer().bounds());
    m_barColorLayer->setMask(m_barMaskLayer);
    m_circleMaskLayer->setFrame(layer().bounds());
    m_circleColorLayer->setMask(m_circleMaskLayer);
    updateMask(false);
    layer().addSublayer(m_barColorLayer);
    layer().addSublayer(m_circleColorLayer);
}

void VXStepSlider::drawRect(QPainter &painter, const QRectF &dirtyRect)
{
    View::drawRect(painter, dirtyRect);
    // Two equal stops turn the gradient into a plain fill, so both looks go through the same
    // drawing code and the active one covers the inactive one exactly.
    const QGradientStops flat{{0, m_deactiveColor}, {1, m_deactiveColor}};
    drawBar(painter, flat);
    drawCircle(painter, flat);
}

// The gradient images follow the bounds here rather than at every drawing: rendering them from
// inside the drawing would change the layer tree being drawn and ask for another drawing.
void VXStepSlider::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    updateLayer();
}

}  // namespace Tessarine
