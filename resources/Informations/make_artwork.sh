#!/bin/sh
# Makes the tips' pictures, icons and movie. Needs ImageMagick and GStreamer's command-line tools.
set -e
cd "$(dirname "$0")"

# The rows draw an icon at its own size: 32 pixels fits the 58-pixel row.
icon() {  # name, colour, glyph
    convert -size 32x32 xc:none -fill "$2" -draw "roundrectangle 2,2 29,29 6,6" \
        -fill white -font DejaVu-Sans-Bold -pointsize 15 -gravity center -annotate +0+1 "$3" "$1Icon.png"
}
icon Templates '#3d7bd9' 'T'
icon Effects '#d9703d' 'fx'
icon Export '#3da35d' '↗'

# The effects picture: one photo-like gradient shown plain, with a vignette and in sepia.
convert -size 150x110 gradient:'#f3c26b'-'#3b6fb5' -swirl 40 /tmp/quorvanta-tip-base.png
convert /tmp/quorvanta-tip-base.png -background black -vignette 0x25 /tmp/quorvanta-tip-vignette.png
convert /tmp/quorvanta-tip-base.png -colorspace Gray -fill '#8a5a2b' -tint 90 /tmp/quorvanta-tip-sepia.png
convert -background '#f4f4f4' /tmp/quorvanta-tip-base.png /tmp/quorvanta-tip-vignette.png /tmp/quorvanta-tip-sepia.png \
    -bordercolor '#f4f4f4' -border 8 +append Effects.png
rm -f /tmp/quorvanta-tip-base.png /tmp/quorvanta-tip-vignette.png /tmp/quorvanta-tip-sepia.png

# The templates movie: four seconds of a moving ball, 640 x 360 (the size the panel shows it at), motion JPEG with PCM sound.
gst-launch-1.0 -q -e \
    videotestsrc num-buffers=40 pattern=ball background-color=0xff2d4f7c foreground-color=0xfff3c26b \
        ! video/x-raw,width=640,height=360,framerate=10/1 ! jpegenc quality=70 ! queue ! mux. \
    audiotestsrc num-buffers=32 samplesperbuffer=1000 wave=silence ! audio/x-raw,format=S16LE,rate=8000,channels=1 ! queue ! mux. \
    qtmux name=mux ! filesink location=Templates.mov
