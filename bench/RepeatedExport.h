#pragma once

#include <functional>

// How a workload program runs its export: once, as a whole program that starts, opens the device
// while it decodes where the export needs it, and exits; or, with "--repeat N" before the workload's arguments, as the
// running program exports: the device opened first, one export to warm the shaders and pools,
// then N exports timed one by one.
class RepeatedExport {
public:
    // Takes "--repeat N" off the front of the arguments, so the workload sees only its own. The
    // count; 0 when the arguments do not start with it, -1 when N is no positive number.
    // Call it before QCoreApplication takes the arguments.
    static int takeCount(int &argc, char **argv);

    // Runs exportOnce as the count says; with a count, prints the median wall-clock and processor
    // seconds (all threads) of one export, "<wall> <cpu>". The program's exit code. Once, the
    // device opens in the background while the input decodes, as the application opens it at
    // launch; needsDevice, when given, is asked first, before anything is decoded, and where it
    // answers no the device is not opened at all.
    static int run(int count, const std::function<bool()> &exportOnce, const std::function<bool()> &needsDevice = {});
};
