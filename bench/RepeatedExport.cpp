#include "RepeatedExport.h"

#include "ProcessorTime.h"

#include "platform/gpu/Device.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int RepeatedExport::takeCount(int &argc, char **argv)
{
    if (argc < 3 || std::strcmp(argv[1], "--repeat") != 0)
        return 0;
    char *end = nullptr;
    const long count = std::strtol(argv[2], &end, 10);
    if (*end != '\0' || count < 1 || count > 1000)
        return -1;
    // argv ends with a null pointer, which moves along.
    std::copy(argv + 3, argv + argc + 1, argv + 1);
    argc -= 2;
    return int(count);
}

int RepeatedExport::run(int count, const std::function<bool()> &exportOnce, const std::function<bool()> &needsDevice)
{
    if (count == 0) {
        if (!needsDevice || needsDevice())
            platform::gpu::Device::openInBackground();
        return exportOnce() ? 0 : 1;
    }
    if (!platform::gpu::Device::shared()) {
        std::fprintf(stderr, "no device: %s\n", qPrintable(platform::gpu::Device::failureReason()));
        return 1;
    }
    if (!exportOnce())
        return 1;
    std::vector<double> wall, processor;
    for (int n = 0; n < count; ++n) {
        const auto wallStart = std::chrono::steady_clock::now();
        const double processorStart = benchtime::processSeconds();
        if (!exportOnce())
            return 1;
        processor.push_back(benchtime::processSeconds() - processorStart);
        wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());
    }
    std::printf("%.4f %.4f\n", median(wall), median(processor));
    return 0;
}
