#!/usr/bin/env bash
# Renders the application icon into the hicolor PNG sizes:
#   render-icons.sh ICON.svg OUT_DIR   ->   OUT_DIR/<n>x<n>/apps/<name>.png
# The PNGs are build products, made at build time and never committed.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 ICON.svg OUT_DIR" >&2
  exit 2
fi
svg=$1
out=$2
name=$(basename "$svg" .svg)
sizes=(16 32 48 64 128 256)

if [ ! -f "$svg" ]; then
  echo "$0: $svg not found" >&2
  exit 1
fi

# rsvg-convert, not ImageMagick: many ImageMagick builds hand SVG to rsvg-convert anyway, and
# others draw it with their own, less faithful renderer.
if ! command -v rsvg-convert >/dev/null 2>&1; then
  echo "$0: needs rsvg-convert (Debian package librsvg2-bin)" >&2
  exit 1
fi

for size in "${sizes[@]}"; do
  dir="$out/${size}x${size}/apps"
  mkdir -p "$dir"
  # Written under a temporary name so an interrupted run leaves no half-written icon behind.
  rsvg-convert --width "$size" --height "$size" --keep-aspect-ratio --output "$dir/.$name.png.tmp" "$svg"
  mv -f "$dir/.$name.png.tmp" "$dir/$name.png"
done
