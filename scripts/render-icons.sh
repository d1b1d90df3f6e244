#!/usr/bin/env bash
# Renders data/icons/kivoedit.svg into the PNG sizes the desktop's icon theme
# and the window icon use. The PNGs are kept in the repository, so building
# needs no SVG renderer; run this after changing the SVG. Needs rsvg-convert
# (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../data/icons"
for size in 16 32 48 128 256; do
  rsvg-convert -w "$size" -h "$size" kivoedit.svg -o "kivoedit-$size.png"
done
