#pragma once

#include <QColor>
#include <QString>

namespace Tessarine::NSColorExtension {

// The RGBA colour name: red, green, blue and alpha in the working RGB space, each the shortest
// text that reads back to the same number, joined by single blanks ("1.0 0.5 0.0 1.0"); "0" for
// a colour without RGB components.
QString name(const QColor &color);

// Reads a colour name; never fails. The text is split at every blank, never trimmed, and a part
// that is not wholly a number counts as 0. One part gives an opaque grey, two a grey with alpha,
// three an opaque colour, four a colour with alpha, more give opaque black.
QColor colorWithName(const QString &text);

// An opaque colour from 0xRRGGBB; bits above the lowest 24 are ignored.
QColor colorWithHex(qint64 hex);

}  // namespace Tessarine::NSColorExtension
