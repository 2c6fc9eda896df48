#!/bin/sh
# Runs the image engine's three benchmark workloads and the same work in ImageMagick, one after
# the other on this machine, and prints time and peak-memory ratios.
#   usage: bench/compare_imagemagick.sh [build folder]     (default: build)
# Needs ImageMagick's convert, GNU time (/usr/bin/time) and python3.
# Goal: each workload at least 5 times faster than ImageMagick, with at most a third of its
# peak memory.
set -eu

build=${1:-build}
benchmark="$build/bench/ImagingBenchmark"
[ -x "$benchmark" ] || { echo "no $benchmark: build the target ImagingBenchmark first" >&2; exit 1; }
command -v convert > /dev/null || { echo "ImageMagick's convert is missing (apt-get install imagemagick)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time is missing (apt-get install time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Inputs of the same sizes as the benchmark's, in ImageMagick's memory-mapped cache format so
# that reading them costs next to nothing.
convert -size 6000x4000 gradient:'#203040-#e0c0a0' -attenuate 0.4 +noise Uniform "$work/photo.mpc"
convert -size 3840x2160 gradient:'#402010-#a0c0e0' "$work/canvas.mpc"
convert -size 1600x1200 gradient:'#305080-#f0d060' \( -size 1600x1200 gradient:white-'#3c3c3c' -rotate 90 -resize 1600x1200! \) \
    -alpha off -compose CopyOpacity -composite "$work/layer.mpc"

# Seconds and peak resident kilobytes of one command.
measure() {
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" > "$work/output" 2> "$work/errors" || {
        echo "failed: $*" >&2
        cat "$work/errors" >&2
        exit 1
    }
    cat "$work/time"
}

# Milliseconds per iteration of one of our benchmarks, and the process's peak kilobytes.
ours() {
    measured=$(measure "$benchmark" --benchmark_filter="^$1" --benchmark_format=json)
    milliseconds=$(python3 -c 'import json,sys; b=json.load(open(sys.argv[1]))["benchmarks"][0]; print(b["real_time"])' "$work/output")
    echo "$milliseconds ${measured#* }"
}

layers=""
for layer in $(seq 0 19); do
    layers="$layers $work/layer.mpc -geometry +$((layer * 110))+$((layer * 45)) -composite"
done

report() {
    # name, our milliseconds, our kilobytes, their seconds, their kilobytes
    python3 - "$@" << 'PYTHON'
import sys
name, our_ms, our_kb, their_s, their_kb = sys.argv[1], *map(float, sys.argv[2:])
speed = their_s * 1000 / our_ms
memory = our_kb / their_kb
print(f"{name:28} ours {our_ms / 1000:7.2f} s {our_kb / 1024:7.0f} MiB   ImageMagick {their_s:7.2f} s {their_kb / 1024:7.0f} MiB"
      f"   {speed:5.1f}x faster ({'met' if speed >= 5 else 'NOT met'}), memory {memory:4.2f} of theirs ({'met' if memory <= 1 / 3 else 'NOT met'})")
PYTHON
}

echo "machine: $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg); $(convert -version | head -1)"

set -- $(ours gaussianBlur24Megapixels)
their=$(measure convert "$work/photo.mpc" -gaussian-blur 0x10 null:)
report "Gaussian blur sigma 10, 24 MP" "$1" "$2" $their

set -- $(ours affineWarp24Megapixels)
their=$(measure convert "$work/photo.mpc" -virtual-pixel transparent -filter point -interpolate bilinear \
    -distort SRT '3000,2000 1.1,0.95 7' null:)
report "affine warp, 24 MP" "$1" "$2" $their

set -- $(ours twentyLayersOn4K)
# shellcheck disable=SC2086
their=$(measure convert "$work/canvas.mpc" $layers null:)
report "20 layers onto 4K" "$1" "$2" $their
