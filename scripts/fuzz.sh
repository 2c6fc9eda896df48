#!/usr/bin/env bash
# Builds every fuzz target with clang into build-fuzz/ (or $QUORVANTA_FUZZ_BUILD_DIR) and runs
# each for a short time on its seeds: the crafted inputs, and the test files and shipped files the
# fuzz README names. The first argument is the time a target, in seconds (60 unless given).
# A target's findings and log are left in build-fuzz/fuzz/runs/<target>/; the script ends with
# status 1 when any target found one, has no seeds, added nothing to its corpus or never grew its
# coverage (run_fuzz_targets.sh, which runs them). Slower than test.sh and never the same twice:
# kept out of CI.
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
# Copies files into a target's seeds, each named after its folder too (test bundles repeat names).
seed() {
    local target="$1" file
    shift
    mkdir -p "seeds/$target"
    for file in "$@"; do
        cp "$file" "seeds/$target/$(basename "$(dirname "$file")")-$(basename "$file")"
    done
}
tests="$root/tests"
seed XMLDocumentFuzzer "$tests"/Tessarine/vector/data/*.svg
seed SubtitleFuzzer "$tests"/library/help/data/*.{srt,sub,ssa} "$root"/resources/Informations/*.srt
seed PropertyListFuzzer "$tests"/platform/foundation/data/*.plist "$tests"/platform/foundation/data/plist-fuzz-found/*.plist \
    "$tests"/Tessarine/guidance/data/Forms.plist
mapfile -t tables < <(find "$tests/platform/foundation/data/TestBundle" -name '*.strings')
seed StringsTableFuzzer "${tables[@]}"
seed VCardFuzzer "$tests"/platform/foundation/data/vcards/*.vcf
seed ZipUnpackerFuzzer "$tests"/library/help/data/archives/*.zip
# The path data of the vector tests' drawings, one path a seed.
for drawing in "$tests"/Tessarine/vector/data/*.svg; do
    { grep -o ' d="[^"]*"' "$drawing" || true; } | sed -e 's/^ d="//' -e 's/"$//' |
        split -l 1 - "seeds/SVGPathDataFuzzer/$(basename "$drawing" .svg)-"
done
for template in "$root"/resources/Templates/*.Quorvanta; do
    seed DescriptionFuzzer "$template/Description.plist"
done

targets=()
for source in "$root"/fuzz/*Fuzzer.cpp; do
    targets+=("./$(basename "$source" .cpp)")
done
exec "$root/scripts/run_fuzz_targets.sh" "$seconds" "${targets[@]}"
