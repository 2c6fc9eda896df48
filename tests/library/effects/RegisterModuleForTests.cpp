// The effects tests run with the library's filters registered, as the program does at start-up.
#include "library/effects/LibraryFilters.h"
#include "library/effects/VXFilterPreview.h"

void registerModuleForTests()
{
    registerLibraryFilters();
    VXFilterPreview::registerClassOnce();
}
