#include "Tessarine/views/QVXMacStyleKit.h"

#include "platform/foundation/Color.h"
#include "platform/imaging/QColorBridge.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace Tessarine {

namespace {

QColor grey(double level)
{
    return platform::imaging::toQColor(platform::foundation::Color::calibratedWhite(level, 1));
}

void strokeLine(QPainter &painter, const QPointF &from, const QPointF &to, double level)
{
    QPen pen(grey(level), 1);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.drawLine(from, to);
}

}  // namespace

void QVXMacStyleKit::drawListEntryHeader(QPainter &painter, const QRectF &frame)
{
    // Our coordinates run down the screen: the top edge is the frame's smallest y.
    const QRectF background(frame.left(), frame.top(), std::floor(frame.width() + 0.5), frame.height());
    painter.save();
    painter.setClipRect(background, Qt::IntersectClip);
    QLinearGradient gradient(QPointF(background.center().x(), background.top()),
                             QPointF(background.center().x(), background.bottom()));
    gradient.setColorAt(0, grey(0.9));
    gradient.setColorAt(1, grey(0.803));
    gradient.setSpread(QGradient::PadSpread);
    painter.fillRect(background, gradient);
    painter.restore();

    painter.save();
    const double left = frame.left() + 0.5;
    const double right = frame.right() - 0.5;
    strokeLine(painter, {left, frame.bottom() - 0.5}, {right, frame.bottom() - 0.5}, 0.626);
    strokeLine(painter, {left, frame.top() + 1.5}, {right, frame.top() + 1.5}, 0.977);
    strokeLine(painter, {left, frame.top() + 0.5}, {right, frame.top() + 0.5}, 0.602);
    painter.restore();
}

}  // namespace Tessarine
