#!/usr/bin/env bash
# Renders the program's icon, desktop/icons/hicolor/scalable/apps/org.quorvanta.quorvanta.svg,
# at the hicolor theme's usual sizes beside it (needs rsvg-convert of librsvg2-bin). Run it only
# after changing the drawing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
theme="$root/desktop/icons/hicolor"
drawing="$theme/scalable/apps/org.quorvanta.quorvanta.svg"
for size in 16 22 24 32 48 64 128 256 512; do
    mkdir -p "$theme/${size}x${size}/apps"
    rsvg-convert --width "$size" --height "$size" "$drawing" -o "$theme/${size}x${size}/apps/org.quorvanta.quorvanta.png"
done
