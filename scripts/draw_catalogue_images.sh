#!/bin/sh
# Draws the backgrounds (resources/Backgrounds, "QVX-B#nnn#Name.jpg") and the objects
# (resources/Objects, "QVX-O#nnn#Name.png", transparent) that the image catalogue offers, each
# with its "-thumb" picture beside it. Run from anywhere; needs ImageMagick's convert. Noise is
# seeded, so a run draws the same pictures again. The pictures are kept in the repository, so
# this runs only when they are to change.
set -e
resources="$(cd "$(dirname "$0")/../resources" && pwd)"
backgrounds="$resources/Backgrounds" objects="$resources/Objects" textures="$resources/Textures"

# The catalogue's small picture of an image, 160 pixels on the long side.
thumb() {
    case "$1" in
    *.jpg) convert "$1" -resize 160x160 -quality 85 "${1%.jpg}-thumb.jpg" ;;
    *.png) convert "$1" -resize 160x160 "png32:${1%.png}-thumb.png" ;;
    esac
}

# Backgrounds: 1280 × 800 JPEGs, wide enough for a desktop canvas.
cd "$backgrounds"
convert -size 1280x800 radial-gradient:'#fbe3c8'-'#d9826b' -quality 86 'QVX-B#001#Warm Glow.jpg'
convert -size 1280x800 gradient:'#0b1330'-'#2b3f78' \
    \( -size 1280x800 xc:black -seed 41 -attenuate 0.04 +noise Impulse -threshold 60% \) \
    -compose screen -composite -quality 86 'QVX-B#002#Night Sky.jpg'
convert -size 1280x800 xc:'#b58a5a' -seed 42 -attenuate 1.4 +noise Multiplicative -blur 0x2 \
    -seed 43 -attenuate 0.3 +noise Impulse -blur 0x0.5 -quality 74 'QVX-B#003#Cork Board.jpg'
convert -size 1280x800 xc:'#3b4045' -seed 44 -attenuate 0.9 +noise Gaussian -blur 0x2 \
    -seed 45 -attenuate 0.4 +noise Gaussian -blur 0x0.8 -quality 76 'QVX-B#004#Slate.jpg'
convert -size 1280x800 tile:"$textures/QVX-T#011#Wood-Dark#S4#26-64-37.jpg" \
    -fill '#00000030' -draw "rectangle 0,198 1280,202" -draw "rectangle 0,398 1280,402" \
    -draw "rectangle 0,598 1280,602" -quality 84 'QVX-B#005#Wood Table.jpg'
convert -size 1280x800 tile:"$textures/QVX-T#001#Paper-Cream#R#40-10-95.jpg" \
    \( -size 1280x800 radial-gradient:white-'#d9d0bd' \) -compose multiply -composite \
    -quality 84 'QVX-B#006#Cream Paper.jpg'
convert -size 800x1280 gradient:'#e8f1f7'-'#7fa7c6' -quality 86 'QVX-B#007#Morning Sky.jpg'
for image in QVX-B#00?#*[!b].jpg; do thumb "$image"; done

# Objects: transparent PNGs that an object holder shows with its shadow.
cd "$objects"
convert -size 240x240 xc:none -fill '#c8322d' -draw "circle 120,100 120,30" \
    -fill '#f08a7c' -draw "circle 100,80 100,62" -fill '#8c8c8c' -draw "polygon 114,168 126,168 120,236" \
    "png32:QVX-O#001#Push Pin.png"
convert -size 480x140 xc:none -fill '#f3e7b0d8' \
    -draw "polygon 10,18 470,6 462,128 18,134 26,100 8,70 22,40" "png32:QVX-O#002#Tape Strip.png"
convert -size 160x420 xc:none -fill none -stroke '#9aa3ab' -strokewidth 12 \
    -draw "roundrectangle 30,20 130,400 50,50" -draw "roundrectangle 55,70 105,330 25,25" \
    -draw "line 30,210 30,330" "png32:QVX-O#003#Paper Clip.png"
convert -size 400x400 xc:none -fill '#f2c230' -stroke '#b88a12' -strokewidth 6 \
    -draw "polygon 200,20 245,150 380,150 270,232 312,370 200,288 88,370 130,232 20,150 155,150" \
    "png32:QVX-O#004#Gold Star.png"
convert -size 360x360 xc:none -fill '#2f6db5' -draw "circle 180,180 180,10" \
    -fill white -draw "circle 180,180 180,40" -fill '#2f6db5' -draw "circle 180,180 180,60" \
    -fill white -font DejaVu-Sans-Bold -pointsize 64 -gravity center -annotate +0+0 'NEW' \
    "png32:QVX-O#005#Badge.png"
for image in QVX-O#00?#*[!b].png; do thumb "$image"; done
