#!/bin/sh
# Draws the part pictures of resources/Frames.bundle: masks (white, their alpha the frame's
# outline) and shades (grey, blended over a frame's texture). Run from anywhere; needs
# ImageMagick's convert. The pictures are kept in the repository, so this runs only when they are
# to change.
#
# Every part is a nine-part picture of 256 × 256 pixels: corner pieces and middle pieces that the
# textured-frame filter stretches or repeats along the frame's sides. Its name carries
# "width-corner-repeatX-repeatY": the border width the picture is drawn for (64 here), the corner
# piece size (at least the width), and how many pattern periods the middle pieces hold (0:
# stretched). A shade's options may go on with "-I#nnn" and "-E#nnn", the masks it goes with.
set -e
package="$(cd "$(dirname "$0")/../resources/Frames.bundle" && pwd)"
cd "$package"
mkdir -p InternalMasks ExternalMasks Masks Shades

# Distances of a pixel centre from the picture's four sides, and its coordinates.
T='(j+0.5)'
B='(h-j-0.5)'
L='(i+0.5)'
R='(w-i-0.5)'
X='(i+0.5)'
Y='(j+0.5)'
D="min(min($T,$B),min($L,$R))"
clamp() { echo "min(max($1,0),1)"; }

# mask FILE EXPRESSION: white, the expression (0 to 1) giving the alpha.
mask() {
    convert -size 256x256 xc: -fx "$2" -alpha off /tmp/frame-part-alpha.png
    convert -size 256x256 xc:white /tmp/frame-part-alpha.png -alpha off -compose CopyOpacity -composite \
        -define png:color-type=6 "$1"
    rm -f /tmp/frame-part-alpha.png
}

# shade FILE EXPRESSION: an opaque grey of the expression's value.
shade() {
    convert -size 256x256 xc: -fx "$2" -colorspace Gray -define png:color-type=0 "$1"
}

# Internal masks: the border band, the picture's opening left clear.
mask 'InternalMasks/FRM-I#000#Internal-Auto#64.png' "$(clamp "64.5-$D")"
roundedOpening="hypot(max(abs($X-128)-32,0),max(abs($Y-128)-32,0))"
mask 'InternalMasks/FRM-I#001#Rounded-Opening#64-96.png' "1-$(clamp "32.5-$roundedOpening")"
# A torn paper edge: the opening's edge waves with a period of 32 pixels (four in the middle piece).
edgeX="(58+6*sin(2*pi*$X/32))"
edgeY="(58+6*sin(2*pi*$Y/32))"
deckle="max(max($(clamp "$edgeX-$T+0.5"),$(clamp "$edgeX-$B+0.5")),max($(clamp "$edgeY-$L+0.5"),$(clamp "$edgeY-$R+0.5")))"
mask 'InternalMasks/FRM-I#002#Deckle#64-64-4-4.png' "$deckle"

# External masks: the frame's outer outline.
roundedCorners="hypot(max(abs($X-128)-80,0),max(abs($Y-128)-80,0))"
mask 'ExternalMasks/FRM-E#001#Rounded-Corners#64-96.png' "$(clamp "48.5-$roundedCorners")"
scallopX="(8*abs(sin(pi*$X/32)))"
scallopY="(8*abs(sin(pi*$Y/32)))"
mask 'ExternalMasks/FRM-E#002#Scalloped#64-64-4-4.png' \
    "$(clamp "$T-$scallopX+0.5")*$(clamp "$B-$scallopX+0.5")*$(clamp "$L-$scallopY+0.5")*$(clamp "$R-$scallopY+0.5")"

# An image mask: one oval picture.
mask 'Masks/FRM-M#001#Oval.png' "$(clamp "(1-hypot(($X-128)/124,($Y-128)/124))*124+0.5")"

# Shades. Overlay shades are neutral at 50 % grey, multiply shades at white.
# A rounded moulding lit from the top left: the outer half of the top and left sides is bright,
# the inner half dark, the other two sides the other way round.
lit="(2*(min($T,$L)<=min($B,$R))-1)"
shade 'Shades/FRM-S#001#Overlay-Bevel#64-0-0-0.png' "$D<64 ? 0.5+0.3*$lit*cos(pi*$D/64) : 0.5"
shade 'Shades/FRM-S#002#Join-Inner-Shadow#64.png' "1-0.5*$(clamp "($D-44)/20")*($D<64.5)"
shade 'Shades/FRM-S#003#Join-Outer-Edge#64-12.png' "1-0.35*$(clamp "1-$D/12")"
deckleDepth="max(max($edgeX-$T,$edgeX-$B),max($edgeY-$L,$edgeY-$R))"
shade 'Shades/FRM-S#004#Internal-Deckle-Shadow#64-64-4-4-I#002.png' "1-0.45*$(clamp "1-$deckleDepth/10")"
scallopDepth="min(min($T-$scallopX,$B-$scallopX),min($L-$scallopY,$R-$scallopY))"
shade 'Shades/FRM-S#005#External-Scallop-Edge#64-64-4-4-E#002.png' "1-0.4*$(clamp "1-$scallopDepth/8")"
