#pragma once

#include "platform/foundation/Color.h"

#include <QString>

namespace Tessarine::NSColorExtension {

// The RGBA colour name: red, green, blue and alpha in the working RGB space, each the shortest
// text that reads back to the same number, joined by single blanks ("1.0 0.5 0.0 1.0"); "0" for
// no colour (a colour without RGB components).
QString name(const platform::foundation::Color &color);

// Reads a colour name into a calibrated colour; never fails. The text is split at every blank,
// never trimmed, and a part that is not wholly a number counts as 0. One part gives an opaque
// grey, two a grey with alpha, three an opaque colour, four a colour with alpha, more give opaque
// black. Reading a name and naming the colour give back the same text.
platform::foundation::Color colorWithName(const QString &text);

// An opaque device colour from 0xRRGGBB, each component its byte divided by 255; bits above the
// lowest 24 are ignored.
platform::foundation::Color colorWithHex(qint64 hex);

}  // namespace Tessarine::NSColorExtension
