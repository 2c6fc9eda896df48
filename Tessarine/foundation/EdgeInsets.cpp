#include "Tessarine/foundation/EdgeInsets.h"

#include "Tessarine/foundation/CollectionExtensions.h"
#include "Tessarine/foundation/ScalarOperations.h"
#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <cmath>

namespace Tessarine {

namespace {

// The numbers of a list whose every element is a number; none for anything else.
std::optional<QList<double>> numberList(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QList<double> numbers;
    for (const QVariant& element : value.toList()) {
        if (!isNumber(element))
            return std::nullopt;
        numbers << element.toDouble();
    }
    return numbers;
}

} // namespace

QMarginsF operator*(const QSizeF& size, const QMarginsF& insets)
{
    return edgeInsets(insets.top() * size.height(), insets.left() * size.width(), insets.bottom() * size.height(),
        insets.right() * size.width());
}

QMarginsF max(const QMarginsF& a, const QMarginsF& b)
{
    return {std::max(a.left(), b.left()), std::max(a.top(), b.top()), std::max(a.right(), b.right()),
        std::max(a.bottom(), b.bottom())};
}

double minSide(const QMarginsF& i) { return std::min({i.top(), i.left(), i.bottom(), i.right()}); }
double maxSide(const QMarginsF& i) { return std::max({i.top(), i.left(), i.bottom(), i.right()}); }
double maxMinSide(const QMarginsF& i) { return std::max(std::min(i.top(), i.bottom()), std::min(i.left(), i.right())); }
double width(const QMarginsF& i) { return i.left() + i.right(); }
double height(const QMarginsF& i) { return i.top() + i.bottom(); }
QSizeF size(const QMarginsF& i) { return {width(i), height(i)}; }

QMarginsF round(const QMarginsF& i)
{
    return {std::round(i.left()), std::round(i.top()), std::round(i.right()), std::round(i.bottom())};
}

QMarginsF scaled(const QMarginsF& insets, const QSizeF& by) { return by * insets; }

QMarginsF normed(const QMarginsF& i, const QSizeF& by)
{
    return edgeInsets(i.top() / by.height(), i.left() / by.width(), i.bottom() / by.height(), i.right() / by.width());
}

double distance(const QMarginsF& a, const QMarginsF& b)
{
    return (dist(a.top(), b.top()) + dist(a.left(), b.left()) + dist(a.bottom(), b.bottom())
               + dist(a.right(), b.right()))
        / 4;
}

QRectF inset(const QRectF& rect, const QMarginsF& i)
{
    return {rect.x() + i.left(), rect.y() + i.bottom(), rect.width() - i.left() - i.right(),
        rect.height() - i.bottom() - i.top()};
}

QVariant encode(const QMarginsF& i)
{
    return QVariantList{i.top(), i.left(), i.bottom(), i.right()};
}

QMarginsF decodeEdgeInsets(const QVariant& value)
{
    using platform::foundation::Log;
    if (auto numbers = numberList(value); numbers && !numbers->isEmpty()) {
        if (numbers->size() < 4) {
            Log::warning(QStringLiteral("VXEdgeInset Array is too short ") + QString::number(numbers->size()));
            numbers->resize(4, 0.0);
        }
        return edgeInsets(numbers->at(0), numbers->at(1), numbers->at(2), numbers->at(3));
    }
    if (value.typeId() != QMetaType::QVariantMap) {
        Log::warning(QStringLiteral("VXEdgeInset cannot be read will be zero"));
        return {};
    }
    const platform::foundation::ArchiveDecoder record(value.toMap());
    const double top = record.decodeDoubleIfPresent(QStringLiteral("top")).value_or(0);
    const double left = record.decodeDoubleIfPresent(QStringLiteral("left")).value_or(0);
    const double bottom = record.decodeDoubleIfPresent(QStringLiteral("bottom")).value_or(0);
    const double right = record.decodeDoubleIfPresent(QStringLiteral("right")).value_or(0);
    return edgeInsets(top, left, bottom, right);
}

} // namespace Tessarine
