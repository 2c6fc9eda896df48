/*
 * Returns one fixed light grey, built afresh on each call.
 */
#include "library/views/ListRowBackground.h"

platform::foundation::Color listRowInactiveBackground()
{
    return platform::foundation::Color::calibratedWhite(0.949, 1);
}
