#include "platform/imaging/ProcessorPath.h"

#include "platform/gpu/Device.h"

#include <QByteArray>

namespace platform::imaging {

bool ProcessorPath::inUse()
{
    // Known without opening the device where it can be, so that a recipe the processor draws
    // whole never waits for it.
    if (const std::optional<bool> known = inUseWithoutOpeningDevice())
        return *known;
    const gpu::Device *device = gpu::Device::shared();
    return device && device->isSoftwareRasteriser();
}

std::optional<bool> ProcessorPath::inUseWithoutOpeningDevice()
{
    const QByteArray chosen = qgetenv("QUORVANTA_PROCESSOR_PATH");
    if (!chosen.isEmpty())
        return chosen != "0";
    if (gpu::Device::softwareOnly())
        return true;
    return std::nullopt;
}

}  // namespace platform::imaging
