#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/ (or
# $QUORVANTA_SANITIZE_BUILD_DIR) and runs every test there; then builds the programs whose work
# runs on other threads (the document's save thread, the image device's threads) with
# ThreadSanitizer into build-sanitize-thread/ (or $QUORVANTA_SANITIZE_THREAD_BUILD_DIR) and runs
# them. Slower than test.sh: kept out of CI. Extra arguments go to both configurations.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUORVANTA_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
thread_build="${QUORVANTA_SANITIZE_THREAD_BUILD_DIR:-$root/build-sanitize-thread}"
jobs="${QUORVANTA_JOBS:-$(nproc)}"
# The tests that run work on other threads, for ThreadSanitizer: the worker threads and queues
# (all of the foundation's tests), the image device's (all of its tests), the document's saves,
# and the program's final render, which a package's save draws on the save thread (its preview)
# and an export draws through the device's threads on a worker of its own: the export panel's
# saves, and every case of an export under way (its progress, a huge size, Cancel, closing the
# document and quitting meanwhile). Qt's own threads elsewhere (printing, image conversion) are
# left out: in a Qt not built with the sanitizer their locks are hidden from it.
thread_tests=(test_platform_foundation test_platform_appkit test_platform_gpu test_application)
save_cases='Document*:SafeSave*'
# The crash report's case starts this test program again in a child process: the sanitizer takes
# Qt's start of a child for a fork of this threaded process, after which it ends the program at
# its next new thread. The web address opener's cases start xdg-open again and again: Qt starts a
# child by a clone that shares this process's memory until the child runs its program, which the
# sanitizer is not told of, so the child's own calls through the sanitizer before it does
# change the parent's record of locks, and a later case's lock is reported as destroyed and its
# guarded reads as races. Neither case runs work on threads of this program; both run in the other
# builds.
foundation_cases='-CrashReport.EachUnexpectedEndLeavesAReport:WebAddressOpenerTest.*'
render_cases='DocumentPackageTest.*:KeptHolders.*:ThemeEditingTest.AFinalRender*:ThemeEditingTest.ASaveWhile*'
render_cases+=':ExportPanelTest.ASavedJpeg*:ExportPanelTest.AWidthTypedWithoutReturn*:ExportPanelTest.AnExportShowsNoMark*'
render_cases+=':ExportPanelTest.AnExportIsNever*:ExportRunningTest.*'
"$root/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen
status=0
# Some optimisation keeps the instrumented tests fast; debug information gives findings lines.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DQUORVANTA_SANITIZE=ON -DQUORVANTA_BENCHMARKS=OFF "$@"
cmake --build "$build" --parallel "$jobs"
(cd "$build" && ctest --output-on-failure --parallel "$jobs" --timeout 1800) || status=1
echo "address and undefined-behaviour part: $SECONDS seconds, $([ "$status" = 0 ] && echo passed || echo failed)"
thread_started=$SECONDS
thread_status=0

cmake -S "$root" -B "$thread_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DQUORVANTA_SANITIZE_THREAD=ON -DQUORVANTA_BENCHMARKS=OFF "$@"
cmake --build "$thread_build" --parallel "$jobs" --target "${thread_tests[@]}"
(cd "$thread_build" && GTEST_FILTER="$foundation_cases" ctest --output-on-failure --timeout 1800 -R '^test_platform_(foundation|gpu)$') ||
    thread_status=1
(cd "$thread_build" && GTEST_FILTER="$save_cases" ctest --output-on-failure --timeout 1800 -R '^test_platform_appkit$') ||
    thread_status=1
(cd "$thread_build" && GTEST_FILTER="$render_cases" ctest --output-on-failure --timeout 1800 -R '^test_application_') ||
    thread_status=1
echo "thread part: $((SECONDS - thread_started)) seconds, $([ "$thread_status" = 0 ] && echo passed || echo failed)"
exit $((status || thread_status))
