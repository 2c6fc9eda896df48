// Cost of one post as the number of registered observers grows. Expression and variable changes
// relay through many observers, so a post must stay cheap when most observers listen elsewhere.
#include "platform/foundation/NotificationCenter.h"

#include <benchmark/benchmark.h>

using platform::foundation::Notification;
using platform::foundation::NotificationCenter;

namespace {

void postWithObserversOfOtherNames(benchmark::State &state)
{
    NotificationCenter center;
    const int observers = static_cast<int>(state.range(0));
    for (int index = 0; index < observers; ++index)
        center.addObserver(QStringLiteral("Other%1").arg(index), nullptr, [](const Notification &) {});
    int heard = 0;
    center.addObserver(QStringLiteral("Changed"), nullptr, [&](const Notification &) { ++heard; });
    const Notification notification(QStringLiteral("Changed"));
    for (auto _ : state)
        center.post(notification);
    benchmark::DoNotOptimize(heard);
}
BENCHMARK(postWithObserversOfOtherNames)->Arg(10)->Arg(100)->Arg(1000);

void postToEveryObserver(benchmark::State &state)
{
    NotificationCenter center;
    int heard = 0;
    for (int index = 0; index < state.range(0); ++index)
        center.addObserver(QStringLiteral("Changed"), nullptr, [&](const Notification &) { ++heard; });
    const Notification notification(QStringLiteral("Changed"));
    for (auto _ : state)
        center.post(notification);
    benchmark::DoNotOptimize(heard);
}
BENCHMARK(postToEveryObserver)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
