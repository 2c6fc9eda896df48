#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/ (or
# $QUORVANTA_SANITIZE_BUILD_DIR) and runs every test there. Slower than test.sh: kept out of CI.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUORVANTA_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
jobs="${QUORVANTA_JOBS:-$(nproc)}"
"$root/scripts/setup.sh"
# Some optimisation keeps the instrumented tests fast; debug information gives findings lines.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DQUORVANTA_SANITIZE=ON -DQUORVANTA_BENCHMARKS=OFF "$@"
cmake --build "$build" --parallel "$jobs"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --parallel "$jobs" --timeout 1800
