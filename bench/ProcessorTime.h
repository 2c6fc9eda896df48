#pragma once

#include <ctime>

namespace benchtime {

// The processor seconds the process has used, all its threads together: on a busy machine it
// says more of a step's own work than the wall clock, which also counts the waits for a core.
inline double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

}  // namespace benchtime
