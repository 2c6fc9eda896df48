/*
 * Paints a slider in layers: background, box frames, the platform's slider, then the marks for the
 * limits. drawWithFrame() runs the sequence and records the frame, which drawBarInside() needs for
 * its shaded areas, so it has to come first. The visuals value is tested as bits, which lets both
 * boxes appear together. Limits are placed by limitPositions() on the linear range, without the
 * slider's response curve.
 */
#include "library/controls/VXSliderCell.h"

#include "library/controls/VXSlider.h"
#include "library/resources/VXColor.h"

#include "platform/imaging/QColorBridge.h"

#include <QPainter>
#include <QWidget>

#include <cmath>

VXSliderCell::VXSliderCell(QObject *parent)
    : QObject(parent)
{
}

void VXSliderCell::setOutlineColorName(const QString &description)
{
    m_outlineColor = VXColor::colorFromDescription(description);
}

void VXSliderCell::setBackgroundColorName(const QString &description)
{
    m_backgroundColor = VXColor::colorFromDescription(description);
}

QMarginsF VXSliderCell::insetsFromString(const QString &text)
{
    // Empty pieces are kept, so a double blank counts as a 0: "1 2 3 4" gives bottom 1, left 2,
    // top 3, right 4, while "1  2" gives bottom 1, left 0, top 2.
    const QStringList pieces = text.split(QLatin1Char(' '));
    double numbers[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && i < pieces.size(); ++i) {
        bool ok = false;
        const double number = pieces[i].toDouble(&ok);
        numbers[i] = ok ? number : 0;
    }
    // Given as bottom, left, top, right.
    return QMarginsF(numbers[1], numbers[2], numbers[3], numbers[0]);
}

QColor VXSliderCell::intensityColor(double intensity, const QWidget &view) const
{
    // The sign picks the palette colour and the magnitude becomes the opacity: -0.3 is the text
    // colour at 30 percent, and 0 is fully transparent. Magnitudes should therefore not exceed 1.
    QColor colour = intensity > 0 ? view.palette().color(QPalette::Window) : view.palette().color(QPalette::WindowText);
    colour.setAlphaF(float(intensity > 0 ? intensity : -intensity));
    return colour;
}

void VXSliderCell::drawWithFrame(QPainter &painter, const QRectF &frame, VXSlider &slider)
{
    m_drawRect = frame;
    // Without a box bit there is no background either; values such as 1 go straight to the slider
    // and its markers.
    if (!(m_limitVisuals & (RectangularBox | RoundedBox))) {
        slider.drawPlatformSlider(painter);
        drawBarInside(painter, slider.barRect(), slider);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor background = m_backgroundColor.isValid() ? platform::imaging::toQColor(m_backgroundColor)
                                                           : intensityColor(m_backgroundIntensity, slider);
    QPainterPath backgroundPath;
    backgroundPath.addRoundedRect(frame.adjusted(2, 2, -2, -2), m_cornerRadius - 1, m_cornerRadius - 1);
    painter.fillPath(backgroundPath, background);
    if (m_limitVisuals & RectangularBox) {
        const QRectF box = frame.marginsAdded(m_boxInsets);
        QPainterPath inner, outline;
        inner.addRect(box.adjusted(1, 1, -1, -1));
        // The half pixel centres the 1 wide pen on a pixel row: with the box at 0 the line covers
        // 0 to 1, and the inner path starts right at 1.
        outline.addRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
        drawBoxInner(painter, inner, outline, slider);
    }
    if (m_limitVisuals & RoundedBox) {
        const QRectF box = frame.marginsAdded(m_insets).adjusted(0, 0, 0, 1);
        QPainterPath inner, outline;
        inner.addRoundedRect(box.adjusted(3, 3, -3, -3), m_cornerRadius - 1, m_cornerRadius - 1);
        // The outline lies half a pixel outside the inner path, so its radius is half a pixel
        // larger to keep the corners concentric.
        outline.addRoundedRect(box.adjusted(2.5, 2.5, -2.5, -2.5), m_cornerRadius - 0.5, m_cornerRadius - 0.5);
        drawBoxInner(painter, inner, outline, slider);
    }
    painter.restore();
    // Drawn after the restore, so the antialiasing set for the boxes does not carry over, and
    // after the background, which would otherwise cover it.
    slider.drawPlatformSlider(painter);
    drawBarInside(painter, slider.barRect(), slider);
}

void VXSliderCell::drawBoxInner(QPainter &painter, const QPainterPath &inner, const QPainterPath &outline,
                                const QWidget &view) const
{
    // A valid outline colour takes precedence; the intensity is only the fallback.
    const QColor colour = m_outlineColor.isValid() ? platform::imaging::toQColor(m_outlineColor)
                                                     : intensityColor(m_outlineIntensity, view);
    painter.strokePath(outline, QPen(colour, 1));
    // An inner shadow along the edge: a soft dark line clipped to the inside.
    painter.save();
    painter.setClipPath(inner);
    // Moved down by 1, the 2 wide line shows mostly at the top. For a square box at 0 it covers
    // 0.5 to 2.5 there, of which the clip leaves 1 to 2.5; half a pixel remains at the sides and
    // nothing at the bottom.
    painter.strokePath(outline.translated(0, 1), QPen(QColor(0, 0, 0, 90), 2));
    painter.restore();
}

void VXSliderCell::shadowOf(QPainter &painter, const QPainterPath &shade, const QPainterPath &clip)
{
    painter.save();
    painter.setClipPath(clip);
    // The shade's shadow falls into the clip: a soft dark band along the shade's edge.
    for (int i = 1; i <= 6; ++i)
        painter.strokePath(shade, QPen(QColor(0, 0, 0, int(0.85 * 255 / (i + 2))), 2 * i));
    painter.restore();
}

QPainterPath VXSliderCell::markerAt(const QPointF &p)
{
    QPainterPath path;
    path.moveTo(p);
    path.lineTo(p.x() + 3, p.y() + 5);
    path.lineTo(p.x() - 3, p.y() + 5);
    path.closeSubpath();
    return path;
}

VXSliderCell::LimitPositions VXSliderCell::limitPositions(const QRectF &bar, double min, double max) const
{
    LimitPositions positions;
    // Guards the division below; the positions then stay 0.
    if (!(max > min))
        return positions;
    const double low = m_minLimit.value_or(min);
    const double high = m_maxLimit.value_or(max);
    // The travel starts 8 inside the left end and stops 7 before the right. For a bar at 0 of
    // width 115 and a range of 0 to 10, a limit of 2 lands at 8 + 100 * 0.2 = 28, and a missing
    // upper limit at 108.
    positions.lowX = bar.x() + 8 + (bar.width() - 15) * (low - min) / (max - min);
    positions.highX = bar.x() + 8 + (bar.width() - 15) * (high - min) / (max - min);
    positions.markerY = bar.y() + bar.height() + 1;
    return positions;
}

void VXSliderCell::drawBarInside(QPainter &painter, const QRectF &bar, VXSlider &slider)
{
    if (m_limitVisuals == Plain)
        return;
    const double min = slider.minValue();
    const double max = slider.maxValue();
    const LimitPositions at = limitPositions(bar, min, max);
    // The shaded area is the frame less 4 at the left, top and right and 2 at the bottom: a 100 by
    // 24 frame at the origin gives x 4 to 96 and y 4 to 22.
    const double x0 = m_drawRect.x() + 4;
    const double y0 = m_drawRect.y() + 4;
    const double h = m_drawRect.height() - 6;
    const double x1 = x0 + m_drawRect.width() - 8;
    const bool boxed = m_limitVisuals & (RectangularBox | RoundedBox);
    QColor excluded = slider.palette().color(QPalette::Window);
    excluded.setAlphaF(0.75f);
    QColor strip = slider.palette().color(QPalette::WindowText);
    strip.setAlphaF(0.3f);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath allowed;
    // The shadows are clipped to this range between the limits, so they fall only on the part that
    // can be used.
    allowed.addRect(QRectF(at.lowX, y0, at.highX - at.lowX, h));
    const auto shade = [&](const QRectF &excludedRect, double markerX, const QRectF &stripRect) {
        if (boxed) {
            QPainterPath shadePath;
            shadePath.addRect(excludedRect);
            shadowOf(painter, shadePath, allowed);
            // At 75 percent window colour, the slider underneath stays faintly visible.
            painter.fillRect(excludedRect, excluded);
        } else {
            painter.fillPath(markerAt({markerX, at.markerY}), Qt::black);
            painter.fillRect(stripRect, strip);
        }
    };
    // A limit at or below the minimum excludes nothing and leaves no mark; the upper one mirrors
    // this.
    if (m_minLimit && *m_minLimit > min)
        shade(QRectF(x0, y0, at.lowX - x0, h), at.lowX, QRectF(bar.x() + 1, bar.y() + 1, at.lowX - bar.x() - 1, 3));
    if (m_maxLimit && *m_maxLimit < max)
        shade(QRectF(at.highX, y0, x1 - at.highX, h), at.highX,
              QRectF(at.highX, bar.y() + 1, bar.x() + bar.width() - 1 - at.highX, 3));
    painter.restore();
}
