/*
 * Measures the field's text to decide which presses belong to it, which font size fills a box and
 * where the text lies. The hit test and the press handler share one rectangle and the m_hit flag;
 * a blank stands in for empty text, so there is something to measure.
 */
#include "application/editing/LMTextField.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {
// Fonts are measured once at this size and scaled linearly.
constexpr double measureSize = 100;
} // namespace

LMTextField::LMTextField(QWidget *parent) : TextField(parent) {}

QString LMTextField::measuredString() const
{
    const QString text = stringValue();
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

QRectF LMTextField::textRect(QSizeF size, const QString &text) const
{
    QRectF rect = QFontMetricsF(font()).boundingRect(QRectF(QPointF(0, 0), size), Qt::AlignLeft | Qt::AlignTop, text);
    // Text wider than the box is cut to the box, so the free space does not go negative. Text 60
    // wide in a box of 100 leaves 40: it starts at 40 when right-aligned, at 20 when centred.
    rect.setWidth(std::min(rect.width(), size.width()));
    const double free = size.width() - rect.width();
    if (alignment() & Qt::AlignRight)
        rect.moveLeft(free);
    else if (alignment() & Qt::AlignHCenter)
        rect.moveLeft(free / 2);
    return rect;
}

QWidget *LMTextField::hitTest(const QPointF &point)
{
    m_hit = textRect(size(), measuredString()).contains(point);
    return m_hit ? this : nullptr;
}

void LMTextField::mousePressEvent(QMouseEvent *event)
{
    // Tested again at the press's own position, since m_hit may stem from an earlier point.
    hitTest(event->position());
    if (m_hit)
        TextField::mousePressEvent(event);
    else
        event->ignore();
}

void LMTextField::mouseMoveEvent(QMouseEvent *event)
{
    event->ignore();
}

void LMTextField::mouseReleaseEvent(QMouseEvent *event)
{
    event->ignore();
}

QFont LMTextField::fontToFit(const QString &text, QSizeF size) const
{
    QFont measured = font();
    measured.setPointSizeF(measureSize);
    const QSizeF natural = QFontMetricsF(measured).size(0, text.isEmpty() ? QStringLiteral(" ") : text);
    QFont fitted = font();
    // The tighter side wins: text measuring 400 by 120 at size 100 gets min(50, 75) = 50 in a box
    // of 200 by 90. The floor of 0.01 keeps the size positive, as Qt requires.
    if (natural.width() > 0 && natural.height() > 0)
        fitted.setPointSizeF(std::max(0.01, std::min(size.width() * measureSize / natural.width(),
                                                     size.height() * measureSize / natural.height())));
    return fitted;
}

QImage LMTextField::imageWithSize(QSizeF size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return {};
    // Drawing needs the widget itself at the wanted size, so its geometry is kept here and put
    // back afterwards.
    const QRect kept = geometry();
    resize(size.toSize().expandedTo(QSize(1, 1)));
    QImage image(size.toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Without the DrawWindowBackground flag the widget's background is left out and the image
    // stays transparent around the text.
    render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    setGeometry(kept);
    return image;
}
