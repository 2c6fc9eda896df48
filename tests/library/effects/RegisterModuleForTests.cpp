// The effects tests run with the library's filters registered, as the program does at start-up.
#include "library/effects/LibraryFilters.h"

void registerModuleForTests()
{
    registerLibraryFilters();
}
