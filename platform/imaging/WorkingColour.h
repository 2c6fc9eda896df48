#pragma once

#include <QColor>
#include <QVector4D>

// The colour convention of the image engine, in one place:
//   - images are computed in linear sRGB (the sRGB primaries without the transfer curve), with
//     premultiplied alpha, in half-float pixels;
//   - 8-bit bitmaps going in and coming out are sRGB-encoded and premultiplied; their values are
//     linearised on the way in and encoded on the way out;
//   - float bitmaps (accumulators, float renders) hold working-space values unchanged;
//   - colours handed to kernels as colours (QColor arguments, constant colour images) are
//     linearised and premultiplied; 4-vectors are handed over exactly as given.
namespace platform::imaging::colour {

double linearFromSrgb(double encoded);
double srgbFromLinear(double linear);
// A colour's components in the working space, premultiplied.
QVector4D working(const QColor &colour);
// The colour of working-space components (premultiplied), as an extended sRGB colour.
QColor fromWorking(const QVector4D &components);

}  // namespace platform::imaging::colour
