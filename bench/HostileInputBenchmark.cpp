// Time the readers take to refuse the crafted inputs of fuzz/CraftedInputs.h. Each must stay far
// below a second (before the limits: 2.6 s to minutes, and gigabytes, for the same bytes).
#include "fuzz/CraftedInputs.h"

#include "platform/foundation/PropertyList.h"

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

void entityBlowup(benchmark::State &state) { refuse(state, crafted::entityBlowupXml("plist", "string", 4000, 100000)); }
BENCHMARK(entityBlowup)->Unit(benchmark::kMillisecond);

void manyAttributes(benchmark::State &state) { refuse(state, crafted::manyAttributesXml("plist", "true", 100000)); }
BENCHMARK(manyAttributes)->Unit(benchmark::kMillisecond);

}  // namespace
