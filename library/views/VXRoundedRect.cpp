/*
 * Paints a rounded rectangle as two antialiased fills, the inside and a thin ring around it, each
 * with its own vertical gradient. Colours are held as colour objects; the name accessors convert
 * on each call, so the text given to a setter is not kept.
 */
#include "library/views/VXRoundedRect.h"

#include "library/resources/RectangleFunctions.h"
#include "library/resources/VXColor.h"

#include "platform/imaging/QColorBridge.h"

#include <QLinearGradient>
#include <QPainter>

using platform::foundation::Color;

namespace {

// A gradient over the path's bounds from `top` at its top edge to `bottom` at its bottom edge.
QLinearGradient verticalGradient(const QPainterPath &path, const Color &top, const Color &bottom)
{
    const QRectF box = path.boundingRect();
    QLinearGradient gradient(box.topLeft(), box.bottomLeft());
    gradient.setColorAt(0, platform::imaging::toQColor(top));
    gradient.setColorAt(1, platform::imaging::toQColor(bottom));
    return gradient;
}

}  // namespace

// The defaults are black at falling opacity: the fill goes from 40% to 20%, and the rim from 50%
// to fully transparent, so it fades out at the bottom.
VXRoundedRect::VXRoundedRect(QWidget *parent)
    : View(parent),
      m_topFill(Color::calibratedWhite(0, 0.4)),
      m_bottomFill(Color::calibratedWhite(0, 0.2)),
      m_topStroke(Color::calibratedWhite(0, 0.5)),
      m_bottomStroke(Color::calibratedWhite(0, 0))
{
}

QString VXRoundedRect::topFillColorName() const { return VXColor::descriptionForNSColor(m_topFill); }
QString VXRoundedRect::bottomFillColorName() const { return VXColor::descriptionForNSColor(m_bottomFill); }
QString VXRoundedRect::topStrokeColorName() const { return VXColor::descriptionForNSColor(m_topStroke); }
QString VXRoundedRect::bottomStrokeColorName() const { return VXColor::descriptionForNSColor(m_bottomStroke); }

void VXRoundedRect::setTopFillColorName(const QString &description)
{
    m_topFill = VXColor::colorFromDescription(description);
}

void VXRoundedRect::setBottomFillColorName(const QString &description)
{
    m_bottomFill = VXColor::colorFromDescription(description);
}

void VXRoundedRect::setTopStrokeColorName(const QString &description)
{
    m_topStroke = VXColor::colorFromDescription(description);
}

void VXRoundedRect::setBottomStrokeColorName(const QString &description)
{
    m_bottomStroke = VXColor::colorFromDescription(description);
}

void VXRoundedRect::drawRect(QPainter &painter, const QRectF &)
{
    QPainterPath inner;
    // Inset by one point with a radius one smaller, both curves share their corner centres and the
    // rim keeps an even thickness: 10 outside, 9 inside.
    inner.addRoundedRect(VXRectOutset(bounds(), -1), m_cornerRadius - 1, m_cornerRadius - 1);
    QPainterPath rim = inner;
    rim.addRoundedRect(bounds(), m_cornerRadius, m_cornerRadius);
    // Points in the inner shape lie within both outlines, an even count, and stay unpainted, so
    // only the ring between them is filled.
    rim.setFillRule(Qt::OddEvenFill);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(inner, verticalGradient(inner, m_topFill, m_bottomFill));
    painter.fillPath(rim, verticalGradient(rim, m_topStroke, m_bottomStroke));
    painter.restore();
}
