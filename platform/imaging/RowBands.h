#pragma once

#include <functional>

namespace platform::imaging {

// Splits rows into bands, one for each processor the program may use, and runs the work on each
// band at once; returns when every band is done. Small jobs stay on the calling thread.
class RowBands {
public:
    static void run(int rows, const std::function<void(int first, int end)> &work);
};

}  // namespace platform::imaging
