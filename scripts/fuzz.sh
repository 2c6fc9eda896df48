#!/usr/bin/env bash
# Builds every fuzz target with clang into build-fuzz/ (or $QUORVANTA_FUZZ_BUILD_DIR) and runs
# each for a short time on its seeds: the crafted inputs, and the test files and shipped files the
# fuzz README names. The first argument is the time a target, in seconds (60 unless given).
# A target's findings and log are left in build-fuzz/fuzz/runs/<target>/; the script ends with
# status 1 when any target found one. Slower than test.sh and never the same twice: kept out of CI.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUORVANTA_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-60}"
jobs="${QUORVANTA_JOBS:-$(nproc)}"
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [seconds a target]" >&2; exit 2; }
"$root/scripts/setup.sh" "$root/scripts/packages.txt" "$root/scripts/fuzz-packages.txt"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DQUORVANTA_FUZZ=ON -DQUORVANTA_TESTS=OFF
cmake --build "$build" --parallel "$jobs"

cd "$build/fuzz"
# Leaks are looked for while the run goes, with the sanitizer build's suppressions; the check at
# exit only finds what Qt keeps for the main thread (see fuzz/README.md).
export ASAN_OPTIONS=leak_check_at_exit=0
export LSAN_OPTIONS="suppressions=$root/cmake/sanitizer-suppressions.txt"
rm -rf seeds
./CraftedSeeds seeds > /dev/null
mkdir -p seeds/XMLDocumentFuzzer seeds/SubtitleFuzzer seeds/DescriptionFuzzer
cp "$root"/tests/Tessarine/vector/data/*.svg seeds/XMLDocumentFuzzer/
cp "$root"/tests/library/help/data/*.{srt,sub,ssa} "$root"/resources/Informations/*.srt seeds/SubtitleFuzzer/
for template in "$root"/resources/Templates/*.Quorvanta; do
    cp "$template/Description.plist" "seeds/DescriptionFuzzer/$(basename "$template" .Quorvanta).plist"
done

status=0
for source in "$root"/fuzz/*Fuzzer.cpp; do
    target="$(basename "$source" .cpp)"
    # The description fuzzer opens, saves and opens again a whole document for each input.
    memory=2048 timeout=10
    [ "$target" = DescriptionFuzzer ] && memory=4096 timeout=30
    run="runs/$target"
    rm -rf "$run" && mkdir -p "$run/corpus" "seeds/$target"
    echo "$target: $seconds seconds"
    if ! (cd "$run" && "../../$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb="$memory" \
            -timeout="$timeout" corpus "../../seeds/$target" > log.txt 2>&1); then
        echo "$target found a failure: $build/fuzz/$run/log.txt" >&2
        status=1
    fi
done
exit "$status"
