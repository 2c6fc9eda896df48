/*
 * Does the arithmetic for animated values held in QVariants: blending two values, adding an offset
 * and taking one away. Each function picks its rule by the type of its second argument and
 * converts the first to match, so the two should hold compatible types. Types without a rule reach
 * the fallback at the end of the function. Lists recurse, so their elements may differ in type
 * from one another.
 */
#include "platform/animation/ValueInterpolation.h"

#include "platform/animation/Transform3D.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <algorithm>

namespace platform::animation {

namespace {

double mix(double a, double b, double t) { return a + (b - a) * t; }

QPointF mix(QPointF a, QPointF b, double t) { return {mix(a.x(), b.x(), t), mix(a.y(), b.y(), t)}; }

// An invalid colour counts as transparent black, so half-way from none to opaque red is red 0.5 at
// alpha 0.5. The clamp keeps an overshooting t from pushing a channel out of range.
QColor mixColours(const QColor &a, const QColor &b, double t)
{
    const QColor from = a.isValid() ? a.toRgb() : QColor(0, 0, 0, 0);
    const QColor to = b.isValid() ? b.toRgb() : QColor(0, 0, 0, 0);
    const auto channel = [t](float x, float y) { return std::clamp(mix(x, y, t), 0.0, 1.0); };
    return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                            channel(from.blueF(), to.blueF()), channel(from.alphaF(), to.alphaF()));
}

// Needs the same number and kinds of elements in the same order; otherwise the caller jumps from
// one path to the other.
std::optional<QPainterPath> mixPaths(const QPainterPath &a, const QPainterPath &b, double t)
{
    if (a.elementCount() != b.elementCount())
        return std::nullopt;
    QPainterPath result = a;
    for (int i = 0; i < a.elementCount(); ++i) {
        if (a.elementAt(i).type != b.elementAt(i).type)
            return std::nullopt;
        result.setElementPositionAt(i, mix(a.elementAt(i).x, b.elementAt(i).x, t),
                                    mix(a.elementAt(i).y, b.elementAt(i).y, t));
    }
    return result;
}

// The old picture fading out while the new one fades in, at the new picture's size.
QImage crossFade(const QImage &from, const QImage &to, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    // With nothing to fade from, the new image shows at once; with nothing to fade to, the old one
    // stays until t reaches 1.
    if (from.isNull() || t >= 1)
        return to;
    if (to.isNull() || t <= 0)
        return from;
    QImage result(to.size(), QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(to.devicePixelRatio());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The painter works in device-independent units, so an image 200 pixels wide at ratio 2 has a
    // target 100 wide.
    const QRectF target(0, 0, to.width() / to.devicePixelRatio(), to.height() / to.devicePixelRatio());
    painter.setOpacity(1 - t);
    painter.drawImage(target, from);
    // Adding the weighted images keeps opaque areas opaque: at t = 0.5 the alphas sum to 1, where
    // the default source-over mode would leave 0.75.
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    painter.setOpacity(t);
    painter.drawImage(target, to);
    return result;
}

}  // namespace

QVariant interpolateValues(const QVariant &from, const QVariant &to, double t)
{
    if (!from.isValid())
        return to;
    if (!to.isValid())
        return from;
    const int type = to.metaType().id();
    switch (type) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
        // The result is a double even for integer types: 1 to 2 at t = 0.5 gives 1.5, and nothing
        // is rounded here.
        return mix(from.toDouble(), to.toDouble(), t);
    case QMetaType::QPointF:
        return mix(from.toPointF(), to.toPointF(), t);
    case QMetaType::QSizeF: {
        const QSizeF a = from.toSizeF(), b = to.toSizeF();
        return QSizeF(mix(a.width(), b.width(), t), mix(a.height(), b.height(), t));
    }
    case QMetaType::QRectF: {
        const QRectF a = from.toRectF(), b = to.toRectF();
        return QRectF(mix(a.topLeft(), b.topLeft(), t),
                      QSizeF(mix(a.width(), b.width(), t), mix(a.height(), b.height(), t)));
    }
    case QMetaType::QColor:
        return mixColours(from.value<QColor>(), to.value<QColor>(), t);
    case QMetaType::QImage:
        return crossFade(from.value<QImage>(), to.value<QImage>(), t);
    case QMetaType::QVariantList: {
        const QVariantList a = from.toList(), b = to.toList();
        // Lists of unequal length cannot be paired, so they leave the switch and jump at the
        // half-way mark.
        if (a.size() != b.size())
            break;
        QVariantList result;
        for (qsizetype i = 0; i < a.size(); ++i)
            result.append(interpolateValues(a[i], b[i], t));
        return result;
    }
    default:
        break;
    }
    if (type == qMetaTypeId<Transform3D>()) {
        // Element by element: exact for moves and scales, the usual shortcut for turns.
        const Transform3D a = from.value<Transform3D>(), b = to.value<Transform3D>();
        Transform3D result;
        for (int row = 1; row <= 4; ++row)
            for (int column = 1; column <= 4; ++column)
                result.setElement(row, column, mix(a.element(row, column), b.element(row, column), t));
        return QVariant::fromValue(result);
    }
    if (type == qMetaTypeId<QPainterPath>()) {
        if (auto path = mixPaths(from.value<QPainterPath>(), to.value<QPainterPath>(), t))
            return QVariant::fromValue(*path);
    }
    return t < 0.5 ? from : to;
}

QVariant addValues(const QVariant &from, const QVariant &by)
{
    if (!from.isValid())
        return by;
    switch (by.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return from.toDouble() + by.toDouble();
    case QMetaType::QPointF:
        return from.toPointF() + by.toPointF();
    case QMetaType::QSizeF:
        return from.toSizeF() + by.toSizeF();
    case QMetaType::QRectF: {
        const QRectF a = from.toRectF(), b = by.toRectF();
        return QRectF(a.topLeft() + b.topLeft(), a.size() + b.size());
    }
    default:
        break;
    }
    // The offset acts after from, in the outer coordinates; translations by 10 and 5 make 15.
    if (by.metaType().id() == qMetaTypeId<Transform3D>())
        return QVariant::fromValue(from.value<Transform3D>().concatenated(by.value<Transform3D>()));
    return by;
}

// Undoes addValues(): with to = 10 and by = 4 the start is 6, and adding 4 leads back to 10.
QVariant subtractValues(const QVariant &to, const QVariant &by)
{
    switch (by.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return to.toDouble() - by.toDouble();
    case QMetaType::QPointF:
        return to.toPointF() - by.toPointF();
    case QMetaType::QSizeF:
        return to.toSizeF() - by.toSizeF();
    case QMetaType::QRectF: {
        const QRectF a = to.toRectF(), b = by.toRectF();
        return QRectF(a.topLeft() - b.topLeft(), a.size() - b.size());
    }
    default:
        break;
    }
    if (by.metaType().id() == qMetaTypeId<Transform3D>()) {
        // addValues() forms start * by, so multiplying to by the inverse on the right recovers
        // start. A by without an inverse leaves to unchanged.
        if (auto inverse = by.value<Transform3D>().inverted())
            return QVariant::fromValue(to.value<Transform3D>().concatenated(*inverse));
    }
    return to;
}

}  // namespace platform::animation
