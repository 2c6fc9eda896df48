#include "platform/imaging/TextureSide.h"

#include "platform/gpu/Device.h"

#include <algorithm>

namespace platform::imaging {

namespace {

// Sides up to this every device we run on takes (OpenGL 4.1 asks for 16384), so the device,
// which may still be opening, is asked only beyond them.
constexpr int everyDevicesSide = 8192;

}  // namespace

bool fitsOneTexture(const QSize &size)
{
    const int longest = std::max(size.width(), size.height());
    return longest <= everyDevicesSide || longest <= largestTextureSide();
}

int largestTextureSide()
{
    gpu::Device *device = gpu::Device::shared();
    return device ? device->maximumTextureSize() : 0;
}

}  // namespace platform::imaging
