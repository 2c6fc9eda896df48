#!/usr/bin/env bash
# Configures and builds everything into build/ (or $QUORVANTA_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUORVANTA_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh"
# Optimised without debug information unless asked otherwise: the build is most of CI's time.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-Release}" \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" "$@"
cmake --build "$build" --parallel "$(nproc)"
