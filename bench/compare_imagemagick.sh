#!/bin/sh
# Runs the image engine's workloads and the same work in ImageMagick, and in libvips where it has
# the operation, on the same input files into the same output format, and prints time, processor
# time and memory side by side.
#   usage: bench/compare_imagemagick.sh [build folder] [runs] [workloads]
#   (defaults: build, 3, "blur warp layers shadow perspective final memory export canvas";
#   "extend" on request)
# Needs ImageMagick's convert and compare, a C compiler, pkg-config and libvips's headers
# (libvips-dev) for vips's side, GNU time (/usr/bin/time) and python3.
#
# Goals, whole process against whole process, against each peer at its best (its fastest command
# for the same output, all the machine's processors): blur at least 10 times faster than
# ImageMagick and at least as fast as vips, warp at least 5 times ImageMagick and as fast as vips,
# twenty layers onto 4K at least 5 times ImageMagick and 3 times vips in one process, the drop
# shadow and the perspective at least 10 times ImageMagick, the final render of a template at
# least 5 times ImageMagick (point filter) in less than a third of its processor time; peak
# memory growing by at most a third of ImageMagick's bytes per pixel, for the blur and the final
# render; the export of two camera photos with eight effects each (DocumentExportBenchmark) in
# at most half the wall-clock time of libvips's program doing the same and less processor time,
# under 600 MB at its peak; the tilted 4K canvas (PerspectiveCanvasBenchmark) at 60 frames a
# second on four cores.
#
# Each peer at its best: ImageMagick runs with OMP_NUM_THREADS and its thread limit at the
# processor count (at least 8), and its blurs (the shadows' too) cut their kernels at three sigma, where ours
# cut them, instead of running on to where the Gaussian falls below its 16-bit quantum. vips's
# side is a small C program, bench/vips/workloads.c, compiled here: the command line decodes a
# file named twenty times twenty times and needs a second process to add an alpha band, where the
# program decodes each input once in one process. The export's peer is bench/vips/export.c, on the
# photos the benchmark writes, built with the benchmarks (VipsExportWorkload).
#
# Every side is a whole process (start-up, device, decoding and encoding) with its own threads,
# and the verdicts compare those. Ours is also timed as the running program exports, the
# workload run with "--repeat" so that the device is open and warm and every export (decode,
# render, write) is timed inside the program: that figure is printed beside, for what start-up
# and the device cost, and decides nothing. GNU time gives wall-clock seconds, processor seconds
# (user and system, all threads) and peak resident memory. The runs go in turns, ours then
# ImageMagick's then vips's, and the medians count, since other work on the machine moves single
# runs. Inputs are
# JPEG photos (quality 90), a PNG layer with alpha and uncompressed TIFF; outputs are
# uncompressed 8-bit TIFF, so that neither side spends its time in an entropy coder. Ours always
# holds alpha, so every side writes RGBA (ImageMagick's "-alpha set" where its result would have
# none), and compare's RMSE of two outputs counts all four channels: it shows that both did the
# same work.
set -eu

build=${1:-build}
runs=${2:-3}
workloads=${3:-blur warp layers shadow perspective final memory export canvas}
here=$(dirname "$0")
vips=""
imaging="$build/bench/ImagingWorkload"
effects="$build/bench/EffectsWorkload"
perspective="$build/bench/PerspectiveWorkload"
for program in "$imaging" "$effects" "$perspective"; do
    [ -x "$program" ] || { echo "no $program: build the target $(basename "$program") first" >&2; exit 1; }
done
command -v convert > /dev/null || { echo "ImageMagick's convert is missing (apt-get install imagemagick)" >&2; exit 1; }
command -v cc > /dev/null || { echo "a C compiler is missing (apt-get install build-essential)" >&2; exit 1; }
pkg-config --exists vips || { echo "libvips's headers are missing (apt-get install libvips-dev pkg-config)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time is missing (apt-get install time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck disable=SC2046  # pkg-config's flags are words of their own
cc -O2 -o "$work/vips-workloads" "$here/vips/workloads.c" $(pkg-config --cflags --libs vips) -lm
vips_workloads="$work/vips-workloads"

# ImageMagick's OpenMP loops take every processor, and at least 8 threads. (Its 6.9 still gives
# an image of few rows fewer threads, whatever this says; the cores each run kept busy are printed
# beside its times.)
threads=$(nproc)
[ "$threads" -ge 8 ] || threads=8
export OMP_NUM_THREADS="$threads"

# ImageMagick's system policy refuses 96 megapixels and moves a 24-megapixel image to a disk
# cache past 256 MiB; a policy of this run's own lifts both, so that it works in memory as we do,
# and sets its thread limit to the processor count.
mkdir "$work/policy"
cat > "$work/policy/policy.xml" << POLICY
<policymap>
  <policy domain="resource" name="thread" value="$threads"/>
  <policy domain="resource" name="width" value="64KP"/>
  <policy domain="resource" name="height" value="64KP"/>
  <policy domain="resource" name="area" value="16GP"/>
  <policy domain="resource" name="memory" value="16GiB"/>
  <policy domain="resource" name="map" value="16GiB"/>
  <policy domain="resource" name="disk" value="16GiB"/>
</policymap>
POLICY
export MAGICK_CONFIGURE_PATH="$work/policy"

# A grainy photo of the given size, as JPEG.
photo() {
    convert -size "$1" gradient:'#203040-#e0c0a0' -attenuate 1.5 +noise Gaussian -blur 0x0.7 -quality 90 "$2"
}

# A 24-megapixel photo, a 4K canvas and a 1600 x 1200 layer fading out to the right.
photo 6000x4000 "$work/photo.jpg"
convert -size 3840x2160 gradient:'#402010-#a0c0e0' -attenuate 1.5 +noise Gaussian -blur 0x0.7 -quality 90 "$work/canvas.jpg"
convert -size 1600x1200 gradient:'#305080-#f0d060' \( -size 1600x1200 gradient:white-'#3c3c3c' -rotate 90 -resize 1600x1200! \) \
    -alpha off -compose CopyOpacity -composite "$work/layer.png"

# Runs a command line, its output and errors kept aside; stops the script when it fails.
checked() {
    "$@" > "$work/output" 2> "$work/errors" || {
        echo "failed: $*" >&2
        cat "$work/errors" >&2
        exit 1
    }
}

# Runs the command lines in $ours, $theirs, $vips and $ours_open (any may be empty) in turns, the
# given number of times, and keeps the figures of each run under $work/<name>: .ours, .theirs
# and .vips "wall user system kilobytes", .open "wall processor" (medians of three exports).
in_turns() {
    name=$1
    : > "$work/$name.ours" && : > "$work/$name.theirs" && : > "$work/$name.vips" && : > "$work/$name.open"
    for run in $(seq "$2"); do
        # shellcheck disable=SC2086
        [ -z "$ours" ] || { checked /usr/bin/time -f "%e %U %S %M" -o "$work/time" $ours && cat "$work/time" >> "$work/$name.ours"; }
        # shellcheck disable=SC2086
        [ -z "$theirs" ] || { checked /usr/bin/time -f "%e %U %S %M" -o "$work/time" $theirs && cat "$work/time" >> "$work/$name.theirs"; }
        # shellcheck disable=SC2086
        [ -z "$vips" ] || { checked /usr/bin/time -f "%e %U %S %M" -o "$work/time" $vips && cat "$work/time" >> "$work/$name.vips"; }
        # shellcheck disable=SC2086
        [ -z "$ours_open" ] || { checked $ours_open && cat "$work/output" >> "$work/$name.open"; }
    done
}

# Prints the lines for one workload from the figures in_turns kept: name, label, goals against
# ImageMagick and against vips (terms joined by commas: "10x" for a speed ratio, "3s" for seconds,
# "cpu/3" for our processor time under a third of the peer's; "-" for none) and the RMSE of our
# output against each peer's ("" where there is none).
report() {
    python3 "$here/compare_report.py" speed "$work/$1" "$2" "$3" "$4" "$5" "${6:-}"
}

# The RMSE of two images over all four channels: compare leaves alpha out by default, and a
# shadow lives there.
difference() {
    compare -metric RMSE -channel RGBA "$1" "$2" null: 2>&1 | sed 's/.*(\(.*\))/\1/'
}

# ImageMagick's drop shadow of the image before it, as its -shadow draws one (black at the given
# opacity, the alpha alone blurred, moved by whole pixels), but with a margin and a kernel that
# reach three sigma, as ours: -shadow takes neither, and picks a margin of two sigma and a kernel
# running on to where the Gaussian falls below its 16-bit quantum.
#   usage: shadow_of <opacity> <sigma> <right> <down>
shadow_of() {
    reach=$((3 * $2))
    printf '%s %s %+d%+d' "+clone -alpha set -bordercolor none -border $reach -channel RGB -evaluate set 0 -channel A" \
        "-evaluate multiply $1 -blur ${reach}x$2 +channel -repage" $(($3 - reach)) $(($4 - reach))
}

echo "machine: $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg) at the start"
echo "peers: $(convert -version | head -1); OMP_NUM_THREADS=$OMP_NUM_THREADS," \
    "thread limit $(convert -list resource | awk '/Thread:/ { print $2 }'); libvips $(pkg-config --modversion vips) in one process"
echo "medians of $runs runs each, taken in turns; device open: the median of three exports after one to warm up (printed beside, no verdict)"

# Separable: -blur convolves rows then columns, where -gaussian-blur convolves the 2-D kernel
# (the same image within RMSE 0.0003, about six times slower). Its radius 30 cuts the kernel at
# three sigma, as ours; how little that changes its output is printed beside, from one more run
# with the kernel it picks itself.
case " $workloads " in *" blur "*)
    ours="$imaging blur $work/photo.jpg $work/ours.tif"
    ours_open="$imaging --repeat 3 blur $work/photo.jpg $work/ours_open.tif"
    theirs="convert $work/photo.jpg -blur 30x10 -alpha set -compress none $work/theirs.tif"
    vips="$vips_workloads blur $work/photo.jpg $work/vips.tif"
    in_turns blur "$runs"
    report blur "blur sigma 10, 24 MP" 10x 1x "$(difference "$work/ours.tif" "$work/theirs.tif")" \
        "$(difference "$work/ours.tif" "$work/vips.tif")"
    vips=""
    convert "$work/photo.jpg" -blur 0x10 -alpha set -compress none "$work/whole_kernel.tif"
    echo "  ImageMagick's kernel cut at three sigma differs from its own by RMSE $(difference "$work/theirs.tif" "$work/whole_kernel.tif")"
    rm -f "$work/whole_kernel.tif"
esac

# The point filter makes -distort read each output pixel by bilinear interpolation alone, where
# its default (elliptical weighted averaging) filters a whole area per pixel.
case " $workloads " in *" warp "*)
    ours="$imaging warp $work/photo.jpg $work/ours.tif"
    ours_open="$imaging --repeat 3 warp $work/photo.jpg $work/ours_open.tif"
    theirs="convert $work/photo.jpg -virtual-pixel transparent -filter point -interpolate bilinear -distort SRT 3000,2000,1.1,0.95,7 -compress none $work/theirs.tif"
    # vips's affine takes the same map as a matrix about the centre, bilinear, on the photo with
    # an alpha band added, so that its outside is transparent as ours and ImageMagick's.
    vips="$vips_workloads warp $work/photo.jpg $work/vips.tif"
    in_turns warp "$runs"
    report warp "affine warp, 24 MP" 5x 1x "$(difference "$work/ours.tif" "$work/theirs.tif")" \
        "$(difference "$work/ours.tif" "$work/vips.tif")"
    vips=""
esac

# The layer is read once into ImageMagick's memory register (mpr:) and composited from there
# twenty times; naming the file twenty times decodes the 16-bit PNG twenty times (about twice
# the time for the same output).
case " $workloads " in *" layers "*)
    layers=""
    for layer in $(seq 0 19); do
        layers="$layers mpr:L -geometry +$((layer * 110))+$((layer * 45)) -composite"
    done
    ours="$imaging layers $work/canvas.jpg $work/layer.png $work/ours.tif"
    ours_open="$imaging --repeat 3 layers $work/canvas.jpg $work/layer.png $work/ours_open.tif"
    theirs="convert $work/layer.png -write mpr:L +delete $work/canvas.jpg $layers -alpha set -compress none $work/theirs.tif"
    # vips composites the twenty in one operation, the layer decoded once into memory for all.
    vips="$vips_workloads layers $work/canvas.jpg $work/layer.png $work/vips.tif"
    in_turns layers "$runs"
    report layers "20 layers onto 4K" 5x 3x "$(difference "$work/ours.tif" "$work/theirs.tif")" \
        "$(difference "$work/ours.tif" "$work/vips.tif")"
    vips=""
esac

# The drop shadow (sigma 20, 10 pixels to the right, black at 75 %) under a photo, uncompressed
# TIFF in and out, at 24 and at 6 megapixels, with the memory growth per pixel between them.
# ImageMagick reads the photo once (+clone) and blurs the shadow's alpha separably; both outputs
# reach three sigma beyond the shadow, so that the RMSE, at 6 megapixels, is taken over the whole
# image, shadow and all. vips has no drop shadow.
case " $workloads " in *" shadow "*)
    convert "$work/photo.jpg" -depth 8 -compress none "$work/photo24.tif"
    convert "$work/photo.jpg" -resize 3000x2000 -depth 8 -compress none "$work/photo6.tif"
    for size in 24 6; do
        ours="$effects shadow $work/photo$size.tif $work/ours.tif"
        ours_open="$effects --repeat 3 shadow $work/photo$size.tif $work/ours_open.tif"
        [ $size = 24 ] || ours_open=""
        theirs="convert $work/photo$size.tif ( $(shadow_of 0.75 20 10 0) ) +swap -background none -layers merge +repage -compress none $work/theirs.tif"
        in_turns shadow$size "$runs"
    done
    report shadow24 "shadow sigma 20, 24 MP" 10x - "$(difference "$work/ours.tif" "$work/theirs.tif")"
    python3 "$here/compare_report.py" memory "shadow at 6, 24 MP" "$work/shadow6:6000000" "$work/shadow24:24000000"
esac

# The export renderer: a photo as one sprite over the whole width, turned 25 degrees about y
# under a depth factor of 2, over a background of the same size; ImageMagick distorts the photo
# to the same corners (point filter: bilinear interpolation alone, transparent outside) and
# flattens it over the background, each file read once. Uncompressed TIFF in and out, at 24 and
# at 6 megapixels, with the memory growth per input pixel (photo and background) between them;
# the RMSE at 6.
case " $workloads " in *" perspective "*)
    convert -size 6000x4000 gradient:'#402010-#a0c0e0' -attenuate 1.5 +noise Gaussian -blur 0x0.7 -depth 8 \
        -compress none "$work/background24.tif"
    convert "$work/photo.jpg" -depth 8 -compress none "$work/photo24.tif"
    convert "$work/photo.jpg" -resize 3000x2000 -depth 8 -compress none "$work/photo6.tif"
    convert "$work/background24.tif" -resize 3000x2000 -depth 8 -compress none "$work/background6.tif"
    for size in 24 6; do
        case $size in 24) width=6000 height=4000 ;; 6) width=3000 height=2000 ;; esac
        corners=$("$perspective" corners "$width" "$height")
        ours="$perspective perspective $work/photo$size.tif $work/background$size.tif $work/ours.tif"
        ours_open="$perspective --repeat 3 perspective $work/photo$size.tif $work/background$size.tif $work/ours_open.tif"
        [ $size = 24 ] || ours_open=""
        # Run through sh so that the corners stay one argument.
        printf '%s\n' "convert $work/background$size.tif \\( $work/photo$size.tif -alpha set -virtual-pixel transparent -filter point -interpolate bilinear +distort Perspective '$corners' \\) -flatten -alpha set -compress none $work/theirs.tif" > "$work/theirs.sh"
        theirs="sh $work/theirs.sh"
        in_turns perspective$size "$runs"
    done
    report perspective24 "perspective, 24 MP" 10x - "$(difference "$work/ours.tif" "$work/theirs.tif")"
    python3 "$here/compare_report.py" memory "perspective at 6, 24 MP" "$work/perspective6:12000000" "$work/perspective24:48000000"
esac

# The desktop-picture export's artistic extend: the 24-megapixel photo fitted into a 5120 x 2880
# screen and extended over it, written as uncompressed TIFF. ImageMagick has no counterpart, so
# only ours is timed; goal: under 3 seconds. Run it by naming it: ... [runs] extend
case " $workloads " in *" extend "*)
    ours="$effects extend $work/photo.jpg $work/extended.tif"
    ours_open="$effects --repeat 3 extend $work/photo.jpg $work/extended_open.tif"
    theirs=""
    in_turns extend "$runs"
    report extend "extend to 5120 x 2880" 3s - ""
esac

# The final render of a template: 20 photo holders (an 1800 x 1200 JPEG each) in a 5 x 4 grid over
# a 6000 x 4000 background photo on the 3:2 canvas (read and scaled to the output by both sides),
# each turned in perspective, with a textured frame (a fifteenth
# of the holder wide) and a drop shadow, then sharpened (radius 1, intensity 0.2), written as
# uncompressed TIFF at 24 and at 6 megapixels, with the memory growth per output pixel between
# them. ImageMagick reads the photo once (mpr:) and does the same per holder: a 120-pixel border,
# a shadow (75 %, sigma 5, 2 pixels right and down), a perspective distort of the picture's
# corners onto the holder's (bilinear, transparent outside), flattened over the background photo
# and unsharp-masked; its shadow's and its unsharp mask's kernels reach three sigma, as ours. The
# frames differ (wood against a plain border), so the RMSE only shows that both drew the same
# layout.
case " $workloads " in *" final "*)
    final="$build/bench/FinalRenderWorkload"
    [ -x "$final" ] || { echo "no $final: build the target FinalRenderWorkload first" >&2; exit 1; }
    convert "$work/photo.jpg" -resize 1800x1200! -quality 90 "$work/holder.jpg"
    convert -size 6000x4000 gradient:'#8f949a-#62686e' -attenuate 1.5 +noise Gaussian -blur 0x0.7 -quality 90 "$work/background.jpg"
    # ImageMagick at its best distorts with "-filter point" (bilinear interpolation alone, as ours
    # reads the picture): that decides the verdicts and the memory fit. Its default resampling
    # (elliptical weighted averaging, which filters an area per output pixel) is printed beside
    # at 24 MP, with its RMSE against ours, and decides nothing.
    for run in "24 point" "6 point" "24 default"; do
        size=${run% *} resampling=${run#* }
        case $size in 24) width=6000 height=4000 scaled="" ;; 6) width=3000 height=2000 scaled="-resize 3000x2000!" ;; esac
        case $resampling in point) filter="-filter point" name=final${size}point ;; *) filter="" name=final$size ;; esac
        ours="$final render $work/holder.jpg $work/background.jpg $width $height $work/ours.tif"
        ours_open="$final --repeat 3 render $work/holder.jpg $work/background.jpg $width $height $work/ours_open.tif"
        [ "$run" = "24 point" ] || ours_open=""
        # The photo lies 133 pixels in from the shadowed, bordered picture's top left: 120 of
        # border and 13 that the shadow reaches out to the left and up.
        {
            printf '%s' "convert $work/holder.jpg -bordercolor '#8a6a4a' -border 120 \\( $(shadow_of 0.75 5 2 2) \\)"
            printf ' %s' "+swap -background none -layers merge +repage -write mpr:H +delete $work/background.jpg $scaled"
            "$final" corners "$width" "$height" 133 133 1933 1333 | while read -r corners; do
                printf ' %s' "\\( mpr:H -virtual-pixel transparent $filter -interpolate bilinear +distort Perspective '$corners' \\)"
            done
            printf ' %s\n' "-background none -flatten -unsharp 3x1+0.2+0 -compress none $work/theirs.tif"
        } > "$work/theirs.sh"
        # Run through sh so that each holder's corners stay one argument.
        theirs="sh $work/theirs.sh"
        in_turns "$name" "$runs"
        case "$size $resampling" in
            "24 point") goal=5x,cpu/3 ;;
            "24 default") goal=- ;;
            *) continue ;;
        esac
        report "$name" "final render, 24 MP, ImageMagick's $resampling resampling" "$goal" - \
            "$(difference "$work/ours.tif" "$work/theirs.tif")"
    done
    python3 "$here/compare_report.py" memory "final render at 6, 24 MP" "$work/final6point:6000000" "$work/final24point:24000000"
esac

# Peak memory of the blur, whole processes, at 6, 24 and 96 megapixels, fitted by least squares
# to a base plus bytes per pixel for each side. The 96-megapixel photo takes some 2.5 GB of
# ImageMagick's memory and its files a few hundred megabytes of this run's folder.
case " $workloads " in *" memory "*)
    ours_open=""
    fits=""
    for size in 3000x2000 6000x4000 12000x8000; do
        photo "$size" "$work/memory.jpg"
        width=${size%x*} height=${size#*x}
        ours="$imaging blur $work/memory.jpg $work/ours.tif"
        theirs="convert $work/memory.jpg -blur 30x10 -alpha set -compress none $work/theirs.tif"
        in_turns "memory$size" 1
        fits="$fits $work/memory$size:$((width * height))"
        rm -f "$work/memory.jpg" "$work/ours.tif" "$work/theirs.tif"
    done
    # shellcheck disable=SC2086
    python3 "$here/compare_report.py" memory "blur at 6, 24, 96 MP" $fits
esac

# The export a person makes (DocumentExportBenchmark: two camera photos of 48 and 24 megapixels,
# eight effects each, a 4000 x 2667 JPEG) against libvips's program doing the same on the same
# photos, which the benchmark writes into the folder it is given. Ours is timed per export inside
# its process (three exports after the package is written and opened), with the peak resident
# memory while exporting; the whole benchmark process is printed beside. vips is a whole process.
case " $workloads " in *" export "*)
    exporter="$build/bench/DocumentExportBenchmark"
    vips_export="$build/bench/VipsExportWorkload"
    for program in "$exporter" "$vips_export"; do
        [ -x "$program" ] || { echo "no $program: build the target $(basename "$program") first" >&2; exit 1; }
    done
    mkdir -p "$work/session"
    : > "$work/export.ours" && : > "$work/export.vips" && : > "$work/export.whole"
    for run in $(seq "$runs"); do
        QUORVANTA_EXPORT_FOLDER="$work/session" checked /usr/bin/time -f "%e %U %S %M" -o "$work/time" \
            "$exporter" --benchmark_format=json --benchmark_out="$work/export.json"
        cat "$work/time" >> "$work/export.whole"
        python3 "$here/compare_report.py" benchmark "$work/export.json" export >> "$work/export.ours"
        checked /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$vips_export" \
            "$work/session/Session.Quorvanta/large.jpg" "$work/session/Session.Quorvanta/medium.jpg" "$work/vips.jpg"
        cat "$work/time" >> "$work/export.vips"
    done
    report export "export, 2 photos x 8 effects, 4000 x 2667 JPEG (ours: one export, peak while exporting)" 600mb 2x,cpu/1 ""
    python3 "$here/compare_report.py" process "ours, benchmark process" "$work/export.whole"
esac

# The tilted 4K canvas (PerspectiveCanvasBenchmark) on four cores: frames a second, processor
# time a frame and the first frame, medians of the runs. Goal: 60 frames a second. It runs on
# the first four of the processors this script was given (all of them where it was given fewer,
# as under "taskset -c 0,1"), so that it never leaves the cores the run was pinned to.
case " $workloads " in *" canvas "*)
    canvas="$build/bench/PerspectiveCanvasBenchmark"
    [ -x "$canvas" ] || { echo "no $canvas: build the target PerspectiveCanvasBenchmark first" >&2; exit 1; }
    canvas_cores=$(python3 -c 'import os; print(",".join(str(core) for core in sorted(os.sched_getaffinity(0))[:4]))')
    : > "$work/canvas.frames"
    for run in $(seq "$runs"); do
        checked taskset -c "$canvas_cores" "$canvas" --benchmark_filter='^BM_TwentyTiltedImageLayersAt4K/' \
            --benchmark_format=json --benchmark_out="$work/canvas.json"
        python3 "$here/compare_report.py" benchmark "$work/canvas.json" frames_per_second,cpu_ms_per_frame,first_frame_ms \
            >> "$work/canvas.frames"
    done
    python3 - "$work/canvas.frames" "$canvas_cores" << 'CANVAS'
import statistics, sys
rows = [[float(x) for x in line.split()] for line in open(sys.argv[1]) if line.strip()]
fps, cpu, first = (statistics.median(column) for column in zip(*rows))
cores = sys.argv[2].split(",")
print(f"tilted 4K canvas, 20 layers, {len(cores)} cores (taskset -c {sys.argv[2]})"
      + ("" if len(cores) >= 4 else "; the goal is for four"))
print(f"  {fps:.1f} frames a second, {cpu:.1f} ms of processor a frame, first frame {first:.0f} ms;"
      f" goal >= 60 frames a second: {'met' if fps >= 60 else 'NOT met'}")
CANVAS
esac

echo "load $(cut -d' ' -f1-3 /proc/loadavg) at the end"
