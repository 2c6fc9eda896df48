#!/usr/bin/env bash
# Runs each fuzz target given for a time on its seeds and checks what each run did: from a folder
# holding seeds/<target>/, each target runs in runs/<target>/ (its log, its corpus, its findings).
# Ends with status 1 when any target found a failure, has no seeds, added nothing to its corpus
# or never grew its coverage. fuzz.sh builds the targets and gathers their seeds, then runs this.
#   run_fuzz_targets.sh <seconds a target> <target program>...
set -euo pipefail
seconds="$1"
shift
status=0
for program in "$@"; do
    target="$(basename "$program")"
    program="$(cd "$(dirname "$program")" && pwd)/$target"
    # The description fuzzer opens, saves and opens again a whole document for each input.
    memory=2048 timeout=10
    [ "$target" = DescriptionFuzzer ] && memory=4096 timeout=30
    run="runs/$target"
    rm -rf "$run" && mkdir -p "$run/corpus" "seeds/$target"
    seeds="$(pwd)/seeds/$target"
    if [ -z "$(ls -A "$seeds")" ]; then
        echo "$target has no seeds: give it files of its format in fuzz.sh" >&2
        status=1
    fi
    echo "$target: $seconds seconds"
    if ! (cd "$run" && "$program" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb="$memory" \
            -timeout="$timeout" corpus "$seeds" > log.txt 2>&1); then
        echo "$target found a failure: $(pwd)/$run/log.txt" >&2
        status=1
    fi
    # A run that never reaches code beyond its seeds tests nothing new: its seeds are missing or
    # not of its format, or the target stops short of the reader.
    started="$(grep -m1 -o 'INITED cov: [0-9]*' "$run/log.txt" | grep -o '[0-9]*$' || true)"
    reached="$(grep -o 'cov: [0-9]*' "$run/log.txt" | grep -o '[0-9]*$' | sort -n | tail -1 || true)"
    if [ -z "$(ls -A "$run/corpus")" ]; then
        echo "$target added nothing to its corpus: $(pwd)/$run/log.txt" >&2
        status=1
    elif [ -z "$started" ] || [ "${reached:-0}" -le "$started" ]; then
        echo "$target never grew its coverage beyond ${started:-nothing}: $(pwd)/$run/log.txt" >&2
        status=1
    fi
done
exit "$status"
