#include "Tessarine/colour/VXHSVColor.h"

#include "Tessarine/colour/VXRGBColor.h"
#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"

#include <cmath>

namespace Tessarine {

VXRGBColor VXHSVColor::rgbColor() const
{
    if (!(s >= 0))
        return VXRGBColor(v, v, v, 1);
    const double h6 = h * 6;
    // The sector is compared as a double, so a hue of any size needs no integer conversion; a
    // hue whose six-fold is not finite is taken as the start of the red sector.
    const double sector = std::isfinite(h6) ? std::trunc(h6) : 0;
    const double f = std::isfinite(h6) ? h6 - sector : 0;
    const double p = v * (1 - s);
    const double q = v * (1 - f * s);
    const double t = v * (1 - (1 - f) * s);
    if (sector == 1) return VXRGBColor(q, v, p, a);
    if (sector == 2) return VXRGBColor(p, v, t, a);
    if (sector == 3) return VXRGBColor(p, q, v, a);
    if (sector == 4) return VXRGBColor(t, p, v, a);
    if (sector == 5) return VXRGBColor(v, p, q, a);
    return VXRGBColor(v, t, p, a);
}

void VXHSVColor::encode(platform::foundation::ArchiveEncoder &encoder) const
{
    encoder.encodeDouble(QStringLiteral("h"), h);
    encoder.encodeDouble(QStringLiteral("s"), s);
    encoder.encodeDouble(QStringLiteral("v"), v);
    encoder.encodeDouble(QStringLiteral("a"), a);
}

VXHSVColor VXHSVColor::decode(const platform::foundation::ArchiveDecoder &decoder)
{
    return VXHSVColor{decoder.decodeDouble(QStringLiteral("h")), decoder.decodeDouble(QStringLiteral("s")),
                      decoder.decodeDouble(QStringLiteral("v")), decoder.decodeDouble(QStringLiteral("a"))};
}

}  // namespace Tessarine
