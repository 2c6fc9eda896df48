#pragma once

namespace platform::imaging {

// An 8-bit sRGB level (0 to 255) as the software rasteriser's texture unit decodes it before it
// filters: a straight line over the darkest levels and a cubic above them, near the curve but a
// little off it, which the many lobes of a resampling bring out. The processor path serves only
// that device, so its opaque 8-bit texels are decoded as it decodes them.
inline float textureUnitDecoded(int level)
{
    const float value = float(level) / 255;
    if (level <= 15)
        return value / 12.6f;
    return 0.0023f + value * (0.0030f + value * (0.6935f + value * 0.3012f));
}

}  // namespace platform::imaging
