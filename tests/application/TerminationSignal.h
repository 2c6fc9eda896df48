#pragma once

#include "support/CaughtSignal.h"

#include <csignal>

namespace applicationtest {

// True once the process catches SIGTERM, which the program arranges only after its main window
// is up.
inline bool catchesTerminate(qint64 processId)
{
    return testsupport::catchesSignal(processId, SIGTERM);
}

}  // namespace applicationtest
