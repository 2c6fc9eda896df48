#include "platform/imaging/ProcessorPath.h"

#include "platform/gpu/Device.h"

#include <QByteArray>

namespace platform::imaging {

bool ProcessorPath::inUse()
{
    const QByteArray chosen = qgetenv("QUORVANTA_PROCESSOR_PATH");
    if (!chosen.isEmpty())
        return chosen != "0";
    // Known without opening the device, so that a recipe the processor draws whole never waits
    // for it.
    if (gpu::Device::softwareOnly())
        return true;
    const gpu::Device *device = gpu::Device::shared();
    return device && device->isSoftwareRasteriser();
}

}  // namespace platform::imaging
