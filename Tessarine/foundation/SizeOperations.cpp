#include "Tessarine/foundation/SizeOperations.h"

#include "Tessarine/foundation/PointOperations.h"
#include "Tessarine/foundation/RectOperations.h"
#include "Tessarine/foundation/ScalarOperations.h"

#include <QTextStream>

#include <cmath>
#include <cstdio>

namespace Tessarine {

namespace {

bool isWhole(double value) { return std::isfinite(value) && value == std::trunc(value); }

// A whole number as decimal text, when it fits a 64-bit integer.
std::optional<QString> wholeNumberText(double value)
{
    if (!(std::abs(value) < 9223372036854775807.0))
        return std::nullopt;
    return QString::number(qint64(value));
}

} // namespace

double minSide(const QSizeF& s) { return std::min(s.width(), s.height()); }
double maxSide(const QSizeF& s) { return std::max(s.width(), s.height()); }
double maxAbsSide(const QSizeF& s) { return std::max(std::abs(s.width()), std::abs(s.height())); }
double area(const QSizeF& s) { return std::abs(s.width() * s.height()); }
double volume(const QSizeF& s) { return s.width() * s.height(); }

double aspectRatio(const QSizeF& s) { return s.width() / s.height(); }

void setAspectRatio(QSizeF& s, double ratio)
{
    double height = s.width() / ratio;
    if (isWhole(s.width()))
        height = std::round(height);
    if (!std::isfinite(height))
        return;
    s.setHeight(height);
}

QString aspectRatioString(const QSizeF& s)
{
    const double ratio = aspectRatio(s);
    const double tolerance = 0.0001;
    std::optional<QString> numerator;
    int denominator = 1;
    if (std::abs(ratio - std::round(ratio)) < tolerance) {
        numerator = wholeNumberText(std::round(ratio));
    } else {
        for (int n = 2; n <= 20; ++n) {
            const double scaled = ratio * n;
            if (std::abs(scaled - std::round(scaled)) < tolerance) {
                numerator = wholeNumberText(std::round(scaled));
                denominator = n;
                break;
            }
        }
    }
    if (!numerator)
        return numberText(ratio);
    return *numerator + QLatin1Char(':') + QString::number(denominator);
}

void setAspectRatioString(QSizeF& s, const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return;
    bool isNumber = false;
    const double a = floatNumberFormatter().toDouble(parts[0], &isNumber);
    if (!isNumber)
        return;
    double ratio = a;
    QString trace = numberText(a);
    if (parts.size() > 1) {
        const double b = floatNumberFormatter().toDouble(parts[1], &isNumber);
        if (isNumber) {
            ratio = a / b;
            trace += QLatin1Char('/') + numberText(b) + QStringLiteral(" = ") + numberText(ratio);
        }
    }
    QTextStream(stdout) << trace << Qt::endl;
    setAspectRatio(s, ratio);
}

QSizeF fittingRatio(const QSizeF& s, double ratio)
{
    return {std::min(ratio * s.height(), s.width()), std::min(s.width() / ratio, s.height())};
}

QSizeF fillingRatio(const QSizeF& s, double ratio)
{
    return {std::max(ratio * s.height(), s.width()), std::max(s.width() / ratio, s.height())};
}

QRectF crop(const QSizeF& s, double ratio)
{
    return centered(fittingRatio(s, ratio), s);
}

QRectF center(const QSizeF& s, const QPointF& at)
{
    return {at.x() - s.width() / 2, at.y() - s.height() / 2, s.width(), s.height()};
}

QRectF centered(const QSizeF& s, const QSizeF& in)
{
    return centered(s, QRectF(QPointF(0, 0), in));
}

QRectF centered(const QSizeF& s, const QRectF& in)
{
    return rect(s, in, {VXAlignment::center, VXAlignment::center});
}

bool contains(const QSizeF& s, const QRectF& rect, SizeAxes axes)
{
    if (axes.testFlag(SizeAxis::vertical) && !(minY(rect) >= 0 && maxY(rect) <= s.height()))
        return false;
    if (axes.testFlag(SizeAxis::horizontal) && !(minX(rect) >= 0 && maxX(rect) <= s.width()))
        return false;
    return true;
}

double distance(const QSizeF& from, const QSizeF& to)
{
    return std::hypot(to.width() - from.width(), to.height() - from.height());
}

QSizeF rotateBy(const QSizeF& s, double angle) { return toSize(rotateBy(toPoint(s), angle)); }

QSizeF absolute(const QSizeF& s) { return {std::abs(s.width()), std::abs(s.height())}; }

QString name(const QSizeF& s)
{
    return numberText(s.width()) + QLatin1Char(';') + numberText(s.height());
}

} // namespace Tessarine
