#include "library/effects/LibraryFilters.h"

#include "library/effects/VXAffineTransformFilter.h"
#include "library/effects/VXSRGBConversionFilter.h"

#include <mutex>

void registerLibraryFilters()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        VXAffineTransformFilter::registerClassOnce();
        VXSRGBConversionFilter::registerClassOnce();
    });
}
