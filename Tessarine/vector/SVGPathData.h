#pragma once

#include "Tessarine/vector/GraphicsPath.h"

#include <QRegularExpression>
#include <QString>
#include <QTransform>

#include <optional>

// Path-data text, the small dialect the vector model writes and reads: move (M m), line (L l),
// cubic curve (C c), quadratic curve (S s: control point, then end point) and close (Z z);
// upper case absolute, lower case relative to the point the previous segment reached. Every
// coordinate is a pair "x,y"; the pairs of a curve are separated by single blanks. Numbers may
// carry an exponent ("1e-05"), so all that the writer writes reads back exactly.
namespace Tessarine {

// The most segments one path may have: a hundred thousand, some 2 MB of text, read in a fraction
// of a second. Drawings (patterns, shapes, traced outlines) have hundreds to a few thousand; a
// path of millions took a minute and gigabytes to read.
constexpr int svgPathMaximumSegments = 100000;

// A new path from path-data text, each point mapped by the transform. Never fails: segments that
// do not fit the dialect, and segments whose points (or their images under the transform) are
// not finite, are skipped, and logged; text without a usable segment gives an empty path. The
// path always begins with a move, also when the text's first move was skipped. Text of more
// than svgPathMaximumSegments segments gives an empty path and a warning, read no further.
GraphicsPath svgPath(const QString &text, const std::optional<QTransform> &transform = std::nullopt);

// The path as path-data text: absolute letters, shortest exact numbers, no separators between
// segments ("M0.0,0.0L10.0,0.0Z").
QString svgPathString(const GraphicsPath &path);

// The pattern that finds the segments: a command letter and the run of number characters
// after it. Compiled once for the process; safe to use from any thread.
const QRegularExpression &svgPathElementRegex();

}  // namespace Tessarine
