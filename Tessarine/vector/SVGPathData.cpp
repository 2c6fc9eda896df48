#include "Tessarine/vector/SVGPathData.h"

#include "Tessarine/colour/ColorNumberText.h"
#include "Tessarine/foundation/PointOperations.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/WarningTally.h"

#include <QStringList>

#include <cmath>
#include <initializer_list>

namespace Tessarine {

namespace {

// A pair "x,y" of finite plain numbers.
std::optional<QPointF> pair(QStringView text)
{
    const auto point = pointFromString(text);
    if (!point || !std::isfinite(point->x()) || !std::isfinite(point->y()))
        return std::nullopt;
    return point;
}

// The first `count` blank-separated pairs of a curve's parameters; none when there are fewer
// or one of them is not a pair. Later parts are ignored.
std::optional<QList<QPointF>> pairs(const QString &parameters, int count)
{
    const QStringList parts = parameters.split(QLatin1Char(' '));
    if (parts.size() < count)
        return std::nullopt;
    QList<QPointF> points;
    for (int i = 0; i < count; ++i) {
        const auto point = pair(parts[i]);
        if (!point)
            return std::nullopt;
        points.append(*point);
    }
    return points;
}

// Whether every point, and its image under the mapping, is finite. Two finite numbers may sum
// to an infinite one ("M1e308,0l1e308,0"), and a path holding it neither writes text that reads
// back nor has bounds; such a segment is skipped, as one with a non-finite number is.
bool finite(std::initializer_list<QPointF> points, const QTransform &mapping)
{
    for (const QPointF &point : points) {
        const QPointF mapped = mapping.map(point);
        if (!std::isfinite(point.x()) || !std::isfinite(point.y()) || !std::isfinite(mapped.x())
            || !std::isfinite(mapped.y()))
            return false;
    }
    return true;
}

QString number(double value) { return ColorNumberText::shortestText(value); }

QString pointText(QPointF point) { return number(point.x()) + QLatin1Char(',') + number(point.y()); }

}  // namespace

const QRegularExpression &svgPathElementRegex()
{
    // An exponent ("e", "E", an optional sign and a digit) right after a digit or a full stop
    // belongs to the number, so that the exponents the writer writes read back; any other
    // letter or plus sign still ends the run.
    static const QRegularExpression regex(
        QStringLiteral("([MmLlCcSsZz])((?:[0-9.,\\- ]|(?<=[0-9.])[eE][+\\-]?(?=[0-9]))*)"));
    return regex;
}

GraphicsPath svgPath(const QString &text, const std::optional<QTransform> &transform)
{
    const QTransform mapping = transform.value_or(QTransform());
    GraphicsPath path;
    QPointF current(0, 0);
    // A path begins with a move: when the first move was dropped, drawing starts where the
    // current point is (a line moves to its end instead), and a close before anything goes.
    const auto startIfEmpty = [&] {
        if (path.isEmpty())
            path.move(current, mapping);
    };
    // Text from outside may hold many unreadable segments: a line per path tells of them.
    platform::foundation::WarningTally dropped;
    auto segments = svgPathElementRegex().globalMatch(text);
    int count = 0;
    while (segments.hasNext()) {
        if (++count > svgPathMaximumSegments) {
            platform::foundation::Log::warning(
                QStringLiteral("SVG path of more than %1 segments left out").arg(svgPathMaximumSegments));
            return {};
        }
        const QRegularExpressionMatch segment = segments.next();
        const auto drop = [&] {
            dropped.add(0, [&] {
                return QStringLiteral("Warning: SVG Path Element '%1' dropped: its numbers cannot be read")
                    .arg(segment.captured(0).trimmed());
            });
        };
        const QChar letter = segment.capturedView(1).front();
        const qsizetype end = segment.capturedEnd(0);
        if (end < text.size() && text.at(end).isMark()) {
            // The letter and its combining marks are one character, which is no command.
            qsizetype markEnd = end;
            while (markEnd < text.size() && text.at(markEnd).isMark())
                ++markEnd;
            platform::foundation::Log::warning(QStringLiteral("SVG Path Element '") + letter
                                               + text.mid(end, markEnd - end) + QStringLiteral("' unknown"));
            continue;
        }
        const bool absolute = letter.isUpper();
        const QPointF origin = absolute ? QPointF(0, 0) : current;
        const QString parameters = segment.captured(2).trimmed();
        switch (letter.toUpper().unicode()) {
        case 'M':
        case 'L': {
            const auto point = pair(parameters);
            if (!point || !finite({origin + *point}, mapping)) {
                drop();
                break;
            }
            current = origin + *point;
            if (letter.toUpper() == QLatin1Char('M') || path.isEmpty())
                path.move(current, mapping);
            else
                path.addLine(current, mapping);
            break;
        }
        case 'C': {
            const auto points = pairs(parameters, 3);
            if (!points || !finite({origin + points->at(0), origin + points->at(1), origin + points->at(2)}, mapping)) {
                drop();
                break;
            }
            startIfEmpty();
            current = origin + points->at(2);
            path.addCurve(current, origin + points->at(0), origin + points->at(1), mapping);
            break;
        }
        case 'S': {
            const auto points = pairs(parameters, 2);
            if (!points || !finite({origin + points->at(0), origin + points->at(1)}, mapping)) {
                drop();
                break;
            }
            startIfEmpty();
            current = origin + points->at(1);
            path.addQuadCurve(current, origin + points->at(0), mapping);
            break;
        }
        case 'Z':
            // The current point stays where the last segment ended.
            if (!path.isEmpty())
                path.closeSubpath();
            break;
        }
    }
    return path;
}

QString svgPathString(const GraphicsPath &path)
{
    QString text;
    for (const GraphicsPath::Element &element : path.elements()) {
        const auto &p = element.points;
        switch (element.kind) {
        case GraphicsPath::ElementKind::moveToPoint:
            text += QLatin1Char('M') + pointText(p[0]);
            break;
        case GraphicsPath::ElementKind::addLineToPoint:
            text += QLatin1Char('L') + pointText(p[0]);
            break;
        case GraphicsPath::ElementKind::addQuadCurveToPoint:
            text += QLatin1Char('S') + pointText(p[0]) + QLatin1Char(' ') + pointText(p[1]);
            break;
        case GraphicsPath::ElementKind::addCurveToPoint:
            text += QLatin1Char('C') + pointText(p[0]) + QLatin1Char(' ') + pointText(p[1]) + QLatin1Char(' ')
                + pointText(p[2]);
            break;
        case GraphicsPath::ElementKind::closeSubpath:
            text += QLatin1Char('Z');
            break;
        }
    }
    return text;
}

}  // namespace Tessarine
