#include "application/export/LMDesktopServices.h"

#include "application/export/LMLinuxDesktopServices.h"

namespace {

std::unique_ptr<LMDesktopServices> &sharedInstance()
{
    static std::unique_ptr<LMDesktopServices> instance;
    return instance;
}

}  // namespace

// The desktop's own services unless a test put others in their place.
LMDesktopServices &LMDesktopServices::shared()
{
    if (!sharedInstance())
        sharedInstance() = std::make_unique<LMLinuxDesktopServices>();
    return *sharedInstance();
}

void LMDesktopServices::setShared(std::unique_ptr<LMDesktopServices> services)
{
    sharedInstance() = std::move(services);
}
