/*
 * Holds a dash pattern as a list of lengths and converts it to and from its name, to a preview
 * image and to the dashes of a pen. The lengths are multiples of the line width throughout, and
 * each use scales them: the preview by its band height, the pen by its own width. Entries at even
 * indexes are drawn, those at odd indexes are gaps.
 */
#include "Tessarine/vector/VXLinePattern.h"

#include "Tessarine/colour/ColorNumberText.h"
#include "Tessarine/vector/VectorPainting.h"

#include <QPainter>
#include <QPen>
#include <QStringList>

#include <cmath>
#include <limits>
#include <numeric>

namespace Tessarine {

// The preview is drawn here once; no method changes m_pattern afterwards, so the two stay in step.
VXLinePattern::VXLinePattern(qint64 id, const QList<double> &pattern)
    : m_id(id), m_pattern(pattern), m_image(imageForPattern(pattern))
{
}

QList<double> VXLinePattern::patternFromName(const QString &name)
{
    QStringView rest(name);
    if (const qsizetype open = rest.indexOf(QLatin1Char('(')); open >= 0)
        rest = rest.mid(open + 1);
    // The search runs on what follows the "(", so an earlier ")" does not count: "3(2.0;0.5)"
    // leaves "2.0;0.5".
    if (const qsizetype close = rest.indexOf(QLatin1Char(')')); close >= 0)
        rest = rest.left(close);
    QList<double> lengths;
    for (const QStringView piece : rest.split(QLatin1Char(';'))) {
        if (const auto length = ColorNumberText::strictNumber(piece))
            lengths.append(*length);
    }
    return lengths;
}

QImage VXLinePattern::imageForPattern(const QList<double> &pattern)
{
    const double width = kVXLinePatternImageSize.width();
    const double height = kVXLinePatternImageSize.height();
    const double band = kVXLinePatternImageHeight;
    const double top = (height - band) / 2;
    QImage image(kVXLinePatternImageSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (pattern.isEmpty()) {
        painter.fillRect(QRectF(0, top, width, band), Qt::black);
        return image;
    }
    double total = std::accumulate(pattern.begin(), pattern.end(), 0.0);
    // The lower limit keeps the division below away from zero and from negative sums.
    if (total <= 0.001)
        total = 0.001;
    // A sum that is not a number (or not finite) gives no count of repetitions.
    const double repeats = std::trunc(width / total / band);
    // NaN fails every comparison, so the negated test catches it where "repeats < 0" would let it
    // through to the int conversion.
    if (!(repeats >= 0) || repeats > double(std::numeric_limits<int>::max()))
        return image;
    double x = 0;
    // For lengths 2 and 0.5 the total is 2.5 and 144 / 2.5 / 6 = 9.6, so 9 repetitions of 15
    // points fill 135 points and the last 9 stay transparent.
    for (int repeat = 0; repeat < int(repeats); ++repeat) {
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            const double length = band * pattern[i];
            if (i % 2 == 0)
                painter.fillRect(QRectF(x, top, length, band), Qt::black);
            x += length;
        }
    }
    return image;
}

QString VXLinePattern::name() const
{
    QStringList lengths;
    for (double length : m_pattern)
        lengths.append(ColorNumberText::shortestText(length));
    return QString::number(m_id) + QLatin1Char('(') + lengths.join(QLatin1Char(';')) + QLatin1Char(')');
}

// The pen's width must be set before this call, because the dashes are worked out from it. Lengths
// 2 and 0.5 on a pen of width 4 are passed on as 8 and 2.
void VXLinePattern::applyPatternToPen(QPen &pen) const
{
    const double width = pen.widthF();
    QList<double> lengths;
    if (m_pattern.size() >= 2) {
        for (double length : m_pattern)
            lengths.append(length * width);
    }
    const QList<qreal> dashes = VectorPainting::dashesInWidths(lengths, width);
    // Setting the solid style explicitly also removes dashes the pen had before.
    if (dashes.isEmpty())
        pen.setStyle(Qt::SolidLine);
    else
        pen.setDashPattern(dashes);
}

}  // namespace Tessarine
