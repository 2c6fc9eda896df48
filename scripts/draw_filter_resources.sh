#!/bin/sh
# Draws the mask, frame and shadow pictures of the mask, picture frame and picture shadow
# filters into resources/Masks, resources/Frames and resources/Shadows. Run from anywhere; needs
# ImageMagick's convert. The pictures are kept in the repository, so this runs only when they
# are to change.
#
# Names: masks "QVX-M#nnn#Name", frames "QVX-F#nnn#Name#x-y-w-h" (the window the picture is
# fitted into, in frame pixels) with an optional "QVX-F#nnn#NameMask.png" beside them that shapes
# the picture inside the window, shadows "QVX-S#nnn#Name#mx-my" (how far the shadow reaches left
# of and below the picture).
set -e
resources="$(cd "$(dirname "$0")/../resources" && pwd)"
masks="$resources/Masks" frames="$resources/Frames" shadows="$resources/Shadows"

# Masks: an oval and a rounded rectangle cut by alpha, a soft vignette cut by brightness (JPEG).
convert -size 400x300 xc:none -fill white -draw "ellipse 200,150 196,146 0,360" "png32:$masks/QVX-M#001#Oval.png"
convert -size 400x300 xc:none -fill white -draw "roundrectangle 8,8 391,291 40,40" "png32:$masks/QVX-M#002#Rounded.png"
convert -size 400x300 radial-gradient:white-black -level 0%,70% -colorspace Gray -quality 92 "$masks/QVX-M#003#Vignette.jpg"

# Frames: an oak frame with a mask rounding the picture's corners, and a passe-partout.
convert -size 600x480 xc:'#5a3820' -fill '#7b5232' -draw "rectangle 14,14 585,465" \
    -fill '#9a6a40' -draw "rectangle 36,36 563,443" \
    -region 480x360+60+60 -alpha set -channel A -evaluate set 0 +channel +region \
    "png32:$frames/QVX-F#001#Oak#60-60-480-360.png"
convert -size 600x480 xc:black -fill white -draw "roundrectangle 60,60 539,419 28,28" "$frames/QVX-F#001#OakMask.png"
convert -size 560x440 xc:'#f2ede2' -fill '#d9d2c2' -draw "rectangle 78,78 481,361" \
    -region 400x280+80+80 -alpha set -channel A -evaluate set 0 +channel +region \
    "png32:$frames/QVX-F#002#Passepartout#80-80-400-280.png"

# Shadows: a soft shadow falling to the lower left, and a short contact shadow.
convert -size 540x420 xc:none -fill 'rgba(0,0,0,0.55)' -draw "rectangle 24,36 515,405" -blur 0x10 \
    "png32:$shadows/QVX-S#001#Soft#20-20.png"
convert -size 520x400 xc:none -fill 'rgba(0,0,0,0.7)' -draw "rectangle 6,10 513,393" -blur 0x4 \
    "png32:$shadows/QVX-S#002#Contact#8-8.png"
