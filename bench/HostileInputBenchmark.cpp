// Time the readers take to refuse the crafted inputs of fuzz/CraftedInputs.h. Each must stay far
// below a second (before the limits: 2.6 s to minutes, and gigabytes, for the same bytes).
#include "fuzz/CraftedInputs.h"

#include "platform/foundation/PropertyList.h"

#include "ResidentMemory.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

using platform::foundation::PropertyList;

namespace {

void refuse(benchmark::State &state, const QByteArray &input)
{
    for (auto _ : state) {
        if (PropertyList::read(input))
            std::abort();  // a crafted input read: the limit is gone
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * input.size());
}

void nestedBinaryList(benchmark::State &state) { refuse(state, crafted::nestedBinaryList(100000)); }
BENCHMARK(nestedBinaryList)->Unit(benchmark::kMillisecond);

void sharedBinaryList(benchmark::State &state) { refuse(state, crafted::doublingBinaryList(int(state.range(0)))); }
BENCHMARK(sharedBinaryList)->Arg(20)->Arg(60)->Unit(benchmark::kMillisecond);

void sharedVectorGroups(benchmark::State &state) { refuse(state, crafted::doublingVectorGroups(40)); }
BENCHMARK(sharedVectorGroups)->Unit(benchmark::kMillisecond);

// A table of objects that all share one byte: refused before the reader makes its records.
void objectsSharingOneByte(benchmark::State &state) { refuse(state, crafted::objectsSharingOneByte(20000000)); }
BENCHMARK(objectsSharingOneByte)->Unit(benchmark::kMillisecond);

// Not refused, the densest form of many small containers a file of 42 MB can take: two and a
// half million dictionaries of one entry sharing their key and value. What it costs to read
// (before the keys were shared: 3.8 s and 804 MB). "peak_mb" is the process's largest resident
// memory, the file itself included.
void smallDictionaries(benchmark::State &state)
{
    const QByteArray input = crafted::smallDictionaries(2600000);
    for (auto _ : state) {
        if (!PropertyList::read(input))
            std::abort();
    }
    state.counters["file_mb"] = double(input.size()) / (1024 * 1024);
    state.counters["peak_mb"] = benchmemory::residentMegabytes("VmHWM:");
}
BENCHMARK(smallDictionaries)->Unit(benchmark::kMillisecond)->Iterations(1);

void entityBlowup(benchmark::State &state) { refuse(state, crafted::entityBlowupXml("plist", "string", 4000, 100000)); }
BENCHMARK(entityBlowup)->Unit(benchmark::kMillisecond);

void manyAttributes(benchmark::State &state) { refuse(state, crafted::manyAttributesXml("plist", "true", 100000)); }
BENCHMARK(manyAttributes)->Unit(benchmark::kMillisecond);

}  // namespace
