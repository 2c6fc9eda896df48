#!/bin/sh
# Draws the texture pictures of resources/Textures from noise and simple shapes. Run from anywhere;
# needs ImageMagick's convert. The pictures are kept in the repository, so this runs only when they
# are to change.
#
# Names: "QVX-T#nnn#Name#options.jpg". The options, all optional, in this order: a flag "S" (scaled
# to a frame's border width) or "R" (plain repeat), a section digit, "#hue-saturation-brightness"
# (degrees, percent, percent) with an optional fourth "-scale", and "$scale".
set -e
textures="$(cd "$(dirname "$0")/../resources/Textures" && pwd)"
cd "$textures"

# Papers: fine grain, laid as plain repeats.
convert -size 256x256 xc:'#f3ecdc' -seed 11 -attenuate 0.35 +noise Gaussian -blur 0x0.6 -quality 90 \
    'QVX-T#001#Paper-Cream#R#40-10-95.jpg'
convert -size 256x256 xc:'#c9c3b4' -seed 12 -attenuate 0.6 +noise Multiplicative -blur 0x1 \
    -seed 13 -attenuate 0.2 +noise Impulse -quality 90 'QVX-T#002#Paper-Recycled#R#44-11-79$3.jpg'

# Woods: grain running along the width, in sections stacked one above the other for frame borders.
convert -size 512x128 xc:'#b98a55' -seed 21 -attenuate 0.8 +noise Gaussian -virtual-pixel tile -motion-blur 0x40+0 \
    -fill '#8a5f33' -draw "ellipse 140,40 18,9 0,360" -draw "ellipse 380,96 14,7 0,360" \
    -fill '#6b4524' -draw "ellipse 140,40 6,3 0,360" -draw "ellipse 380,96 5,2 0,360" \
    -blur 0x1 -quality 90 'QVX-T#010#Wood-Light-Knots#S2#31-54-73.jpg'
convert -size 512x256 xc:'#5e3b22' -seed 22 -attenuate 0.7 +noise Gaussian -virtual-pixel tile -motion-blur 0x60+0 \
    -quality 90 'QVX-T#011#Wood-Dark#S4#26-64-37.jpg'

# Stone and cloth: a shifted pattern and a plain weave with its own scale.
# Marble: white stone with soft grey clouds and grey veins. Grey noise smoothed at three sizes
# (wrapping at the edges, so the picture tiles) makes the turbulence; the veins are where a sine
# across the picture, bent by the turbulence, passes zero (its periods fit the picture, so the
# veins run on across the edges): broad soft veins bent by the two coarse sizes, fine ones by all
# three. Each vein darkens by a bell curve to at most 30 % (16 % for the fine ones), never to black.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for octave in 28:31 10:32 3:33; do
    convert -size 256x256 xc: -seed "${octave#*:}" +noise Random -channel G -separate +channel \
        -virtual-pixel tile -blur "0x${octave%:*}" -auto-level "$work/octave${octave%:*}.png"
done
convert "$work/octave28.png" "$work/octave10.png" "$work/octave3.png" -poly '0.55,1 0.3,1 0.15,1' -auto-level \
    "$work/turbulence.png"
convert "$work/octave28.png" "$work/octave10.png" -poly '0.75,1 0.25,1' -auto-level "$work/smooth.png"
convert "$work/smooth.png" \
    -fx '1 - 0.30*exp(-(sin(pi*(i+j)/256 + 4.0*u)/0.12)*(sin(pi*(i+j)/256 + 4.0*u)/0.12))' "$work/broad.png"
convert "$work/turbulence.png" \
    -fx '1 - 0.16*exp(-(sin(pi*(2*i-j)/256 + 3.0*u + 0.7)/0.06)*(sin(pi*(2*i-j)/256 + 3.0*u + 0.7)/0.06))' \
    "$work/fine.png"
convert "$work/broad.png" "$work/fine.png" -compose multiply -composite -virtual-pixel tile -blur 0x0.6 \
    \( "$work/octave28.png" "$work/octave10.png" -poly '0.7,1 0.3,1' -auto-level +level 90%,100% \) \
    -compose multiply -composite \( +clone -fill '#f6f3ec' -colorize 100 \) -compose multiply -composite \
    -quality 90 'QVX-T#020#Marble#3#0-0-85-2.jpg'
convert -size 64x64 pattern:crosshatch -negate -fill '#d8cfb8' -colorize 70 -blur 0x0.5 -quality 90 \
    'QVX-T#021#Linen#R#43-15-85$6.jpg'
