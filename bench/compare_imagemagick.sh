#!/bin/sh
# Runs the image engine's three workloads and the same work in ImageMagick, process against
# process, on the same input files into the same output format, and prints time and
# peak-memory ratios.
#   usage: bench/compare_imagemagick.sh [build folder] [runs] [workloads]
#   (defaults: build, 3, "blur warp layers shadow perspective")
# Needs ImageMagick's convert and compare, GNU time (/usr/bin/time) and python3.
# Goal: each workload at least 5 times faster than ImageMagick, with at most a third of its
# peak memory.
#
# Both sides are whole processes timed by GNU time: wall-clock seconds and peak resident memory,
# start-up, decoding and encoding included. Each side runs the given number of times, in turns,
# and the median counts, since other work on the machine moves single runs. Inputs are JPEG
# photos (quality 90) and a PNG layer with alpha; outputs are uncompressed 8-bit TIFF, so that
# neither side spends its time in an entropy coder (ours always holds alpha, ImageMagick's only
# where the result has transparency). compare's RMSE of the two outputs shows that both did the
# same work.
set -eu

build=${1:-build}
runs=${2:-3}
workloads=${3:-blur warp layers shadow perspective}
workload="$build/bench/ImagingWorkload"
[ -x "$workload" ] || { echo "no $workload: build the target ImagingWorkload first" >&2; exit 1; }
effects="$build/bench/EffectsWorkload"
case " $workloads " in *" shadow "*)
    [ -x "$effects" ] || { echo "no $effects: build the target EffectsWorkload first" >&2; exit 1; }
esac
perspective="$build/bench/PerspectiveWorkload"
case " $workloads " in *" perspective "*)
    [ -x "$perspective" ] || { echo "no $perspective: build the target PerspectiveWorkload first" >&2; exit 1; }
esac
command -v convert > /dev/null || { echo "ImageMagick's convert is missing (apt-get install imagemagick)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time is missing (apt-get install time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A 24-megapixel photo with grain, a 4K canvas and a 1600 x 1200 layer fading out to the right.
convert -size 6000x4000 gradient:'#203040-#e0c0a0' -attenuate 1.5 +noise Gaussian -blur 0x0.7 -quality 90 "$work/photo.jpg"
convert -size 3840x2160 gradient:'#402010-#a0c0e0' -attenuate 1.5 +noise Gaussian -blur 0x0.7 -quality 90 "$work/canvas.jpg"
convert -size 1600x1200 gradient:'#305080-#f0d060' \( -size 1600x1200 gradient:white-'#3c3c3c' -rotate 90 -resize 1600x1200! \) \
    -alpha off -compose CopyOpacity -composite "$work/layer.png"

# Seconds and peak resident kilobytes of one command.
measure() {
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" > "$work/output" 2> "$work/errors" || {
        echo "failed: $*" >&2
        cat "$work/errors" >&2
        exit 1
    }
    cat "$work/time"
}

# Runs "ours" and "theirs" (two command lines in variables) in turns, and prints the medians:
# our seconds, our kilobytes, their seconds, their kilobytes.
side_by_side() {
    : > "$work/ours" && : > "$work/theirs"
    for run in $(seq "$runs"); do
        # shellcheck disable=SC2086
        measure $ours >> "$work/ours"
        # shellcheck disable=SC2086
        measure $theirs >> "$work/theirs"
    done
    python3 - "$work/ours" "$work/theirs" << 'PYTHON'
import statistics, sys
for path in sys.argv[1:]:
    rows = [list(map(float, line.split())) for line in open(path)]
    print(statistics.median(r[0] for r in rows), statistics.median(r[1] for r in rows), end=" ")
PYTHON
}

report() {
    # name, our seconds, our kilobytes, their seconds, their kilobytes, RMSE of the outputs
    python3 - "$@" << 'PYTHON'
import sys
name, ours_s, ours_kb, their_s, their_kb = sys.argv[1], *map(float, sys.argv[2:6])
speed = their_s / ours_s
memory = ours_kb / their_kb
print(f"{name:22} ours {ours_s:6.2f} s {ours_kb / 1024:5.0f} MiB   ImageMagick {their_s:6.2f} s {their_kb / 1024:5.0f} MiB"
      f"   {speed:5.2f}x faster ({'met' if speed >= 5 else 'NOT met'}),"
      f" memory {memory:4.2f} of theirs ({'met' if memory <= 1 / 3 else 'NOT met'}), outputs differ by RMSE {sys.argv[6]}")
PYTHON
}

difference() {
    compare -metric RMSE "$1" "$2" null: 2>&1 | sed 's/.*(\(.*\))/\1/'
}

echo "machine: $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg); $(convert -version | head -1)"
echo "median of $runs runs each, whole processes"

case " $workloads " in *" blur "*)
    ours="$workload blur $work/photo.jpg $work/ours.tif"
    theirs="convert $work/photo.jpg -gaussian-blur 0x10 -compress none $work/theirs.tif"
    set -- $(side_by_side)
    report "blur sigma 10, 24 MP" "$@" "$(difference "$work/ours.tif" "$work/theirs.tif")"
esac

case " $workloads " in *" warp "*)
    ours="$workload warp $work/photo.jpg $work/ours.tif"
    theirs="convert $work/photo.jpg -virtual-pixel transparent -filter point -interpolate bilinear -distort SRT 3000,2000,1.1,0.95,7 -compress none $work/theirs.tif"
    set -- $(side_by_side)
    report "affine warp, 24 MP" "$@" "$(difference "$work/ours.tif" "$work/theirs.tif")"
esac

case " $workloads " in *" layers "*)
    layers=""
    for layer in $(seq 0 19); do
        layers="$layers $work/layer.png -geometry +$((layer * 110))+$((layer * 45)) -composite"
    done
    ours="$workload layers $work/canvas.jpg $work/layer.png $work/ours.tif"
    theirs="convert $work/canvas.jpg $layers -compress none $work/theirs.tif"
    set -- $(side_by_side)
    report "20 layers onto 4K" "$@" "$(difference "$work/ours.tif" "$work/theirs.tif")"
esac

# The drop shadow (sigma 20, 10 pixels to the right, black at 75 %) under a photo, uncompressed
# TIFF in and out, at 24 and at 6 megapixels. Goal: at least 10 times faster at 24 megapixels,
# and a peak memory growth per pixel (the 24-megapixel peak minus the 6-megapixel one, over the
# difference in pixels) at most a third of ImageMagick's. The outputs' margins differ (ours
# reaches three sigma beyond the photo, ImageMagick's two), so the RMSE is taken over the photo.
case " $workloads " in *" shadow "*)
    convert "$work/photo.jpg" -depth 8 -compress none "$work/photo24.tif"
    convert "$work/photo.jpg" -resize 3000x2000 -depth 8 -compress none "$work/photo6.tif"
    for size in 24 6; do
        ours="$effects shadow $work/photo$size.tif $work/ours.tif"
        theirs="convert $work/photo$size.tif ( +clone -background black -shadow 75x20+10+0 ) +swap -background none -layers merge +repage -compress none $work/theirs.tif"
        side_by_side > "$work/shadow$size"
    done
    rmse=$(compare -metric RMSE "$work/ours.tif[3000x2000+50+60]" "$work/theirs.tif[3000x2000+30+40]" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
    python3 - "$work/shadow24" "$work/shadow6" "$rmse" << 'PYTHON'
import sys
big, small = ([float(x) for x in open(path).read().split()] for path in sys.argv[1:3])
pixels = 6000 * 4000 - 3000 * 2000
ours_s, ours_kb, their_s, their_kb = big
speed = their_s / ours_s
ours_growth = (big[1] - small[1]) * 1024 / pixels
their_growth = (big[3] - small[3]) * 1024 / pixels
ratio = ours_growth / their_growth if their_growth > 0 else float("inf")
print(f"{'shadow sigma 20, 24 MP':22} ours {ours_s:6.2f} s {ours_kb / 1024:5.0f} MiB   ImageMagick {their_s:6.2f} s {their_kb / 1024:5.0f} MiB"
      f"   {speed:5.2f}x faster ({'met' if speed >= 10 else 'NOT met'}),"
      f" memory growth {ours_growth:.1f} against {their_growth:.1f} bytes a pixel, {ratio:4.2f} of theirs"
      f" ({'met' if ratio <= 1 / 3 else 'NOT met'}), 6 MP outputs differ over the photo by RMSE {sys.argv[3]}")
PYTHON
esac

# The export renderer: a photo as one sprite over the whole width, turned 25 degrees about y
# under a depth factor of 2, over a background of the same size; ImageMagick distorts the photo
# to the same corners (bilinear, transparent outside) and flattens it over the background.
# Uncompressed TIFF in and out, at 24 and at 6 megapixels. Goal: at least 10 times faster at
# 24 megapixels, and a peak memory growth per input pixel (the 24-megapixel peak minus the
# 6-megapixel one, over the difference in input pixels, photo and background) at most a third
# of ImageMagick's.
case " $workloads " in *" perspective "*)
    convert -size 6000x4000 gradient:'#402010-#a0c0e0' -attenuate 1.5 +noise Gaussian -blur 0x0.7 -depth 8 \
        -compress none "$work/background24.tif"
    convert "$work/photo.jpg" -depth 8 -compress none "$work/photo24.tif"
    convert "$work/photo.jpg" -resize 3000x2000 -depth 8 -compress none "$work/photo6.tif"
    convert "$work/background24.tif" -resize 3000x2000 -depth 8 -compress none "$work/background6.tif"
    for size in 24 6; do
        case $size in 24) width=6000 height=4000 ;; 6) width=3000 height=2000 ;; esac
        corners=$("$perspective" corners $width $height)
        ours="$perspective perspective $work/photo$size.tif $work/background$size.tif $work/ours.tif"
        # Run through sh so that the corners stay one argument.
        printf '%s\n' "convert $work/background$size.tif \\( $work/photo$size.tif -alpha set -virtual-pixel transparent -filter point -interpolate bilinear +distort Perspective '$corners' \\) -flatten -compress none $work/theirs.tif" > "$work/theirs.sh"
        theirs="sh $work/theirs.sh"
        side_by_side > "$work/perspective$size"
    done
    rmse=$(difference "$work/ours.tif" "$work/theirs.tif")
    python3 - "$work/perspective24" "$work/perspective6" "$rmse" << 'PYTHON'
import sys
big, small = ([float(x) for x in open(path).read().split()] for path in sys.argv[1:3])
pixels = 2 * (6000 * 4000 - 3000 * 2000)
ours_s, ours_kb, their_s, their_kb = big
speed = their_s / ours_s
ours_growth = (big[1] - small[1]) * 1024 / pixels
their_growth = (big[3] - small[3]) * 1024 / pixels
ratio = ours_growth / their_growth if their_growth > 0 else float("inf")
print(f"{'perspective, 24 MP':22} ours {ours_s:6.2f} s {ours_kb / 1024:5.0f} MiB   ImageMagick {their_s:6.2f} s {their_kb / 1024:5.0f} MiB"
      f"   {speed:5.2f}x faster ({'met' if speed >= 10 else 'NOT met'}),"
      f" memory growth {ours_growth:.1f} against {their_growth:.1f} bytes an input pixel, {ratio:4.2f} of theirs"
      f" ({'met' if ratio <= 1 / 3 else 'NOT met'}), 6 MP outputs differ by RMSE {sys.argv[3]}")
PYTHON
esac

# The desktop-picture export's artistic extend: the 24-megapixel photo fitted into a 5120 x 2880
# screen and extended over it, written as uncompressed TIFF. ImageMagick has no counterpart, so
# only ours is timed; goal: under 3 seconds. Run it by naming it: ... [runs] extend
case " $workloads " in *" extend "*)
    [ -x "$effects" ] || { echo "no $effects: build the target EffectsWorkload first" >&2; exit 1; }
    : > "$work/extend"
    for run in $(seq "$runs"); do
        measure "$effects" extend "$work/photo.jpg" "$work/extended.tif" >> "$work/extend"
    done
    python3 - "$work/extend" << 'PYTHON'
import statistics, sys
runs = [[float(x) for x in line.split()] for line in open(sys.argv[1]) if line.strip()]
seconds = statistics.median(run[0] for run in runs)
kilobytes = statistics.median(run[1] for run in runs)
print(f"{'extend to 5120 x 2880':22} ours {seconds:6.2f} s {kilobytes / 1024:5.0f} MiB   ({'met' if seconds < 3 else 'NOT met'}: under 3 s)")
PYTHON
esac
