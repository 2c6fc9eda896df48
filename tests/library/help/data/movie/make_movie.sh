#!/bin/sh
# Writes the short movie the movie player tests play: three seconds of motion JPEG at 10 frames a
# second, 160 x 90, in a QuickTime file with two audio tracks, 16-bit PCM and µ-law (a codec the
# player asks about before using it). Needs GStreamer's command-line tools and good plugins.
set -e
cd "$(dirname "$0")"
gst-launch-1.0 -q -e \
    videotestsrc num-buffers=30 pattern=smpte ! video/x-raw,width=160,height=90,framerate=10/1 ! jpegenc quality=60 ! queue ! mux. \
    audiotestsrc num-buffers=24 samplesperbuffer=1000 freq=440 ! audio/x-raw,format=S16LE,rate=8000,channels=1 ! queue ! mux. \
    audiotestsrc num-buffers=24 samplesperbuffer=1000 freq=660 ! audio/x-raw,format=S16LE,rate=8000,channels=1 ! mulawenc ! queue ! mux. \
    qtmux name=mux ! filesink location=Clip.mov
