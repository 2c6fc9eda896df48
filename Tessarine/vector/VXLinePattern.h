#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

class QPen;

namespace Tessarine {

// Size of every pattern preview, in points.
inline constexpr QSize kVXLinePatternImageSize{144, 72};
// Thickness of the line in a preview, and the length of one pattern unit there.
inline constexpr double kVXLinePatternImageHeight = 6;

// A dash pattern for stroked lines: lengths alternating on and off, in units of the line width
// (none: a solid line), with an id and a preview made once. Named "<id>(<l1>;<l2>...)", each
// length in its shortest round-trip form ("3(2.0;0.5)").
class VXLinePattern {
public:
    VXLinePattern(qint64 id, const QList<double> &pattern);
    VXLinePattern(qint64 id, const QString &patternName) : VXLinePattern(id, patternFromName(patternName)) {}

    // The lengths of a name: the text between the first "(" and the first ")" after it (or the
    // whole text), split at ";", each piece that is a number as a whole; others are left out.
    static QList<double> patternFromName(const QString &name);
    // Black bands on transparency, 6 high and centred, one band per "on" length, in whole
    // repetitions from the left; a solid band for no lengths. Lengths that add up to no number
    // give an empty preview.
    static QImage imageForPattern(const QList<double> &pattern);

    qint64 id() const { return m_id; }
    const QList<double> &pattern() const { return m_pattern; }
    const QImage &image() const { return m_image; }

    QString name() const;
    // Same lengths, compared exactly; ids do not count.
    bool matches(const VXLinePattern &other) const { return m_pattern == other.m_pattern; }
    // Gives the pen the dashes, scaled by its width; fewer than two lengths draw solid.
    void applyPatternToPen(QPen &pen) const;

private:
    qint64 m_id;
    QList<double> m_pattern;
    QImage m_image;
};

}  // namespace Tessarine
