#!/usr/bin/env bash
# Turns the BMP screenshots the tests wrote into PNG files beside them.
folder=${1:-build/win64/screenshots}
[ -d "$folder" ] || exit 0
command -v convert >/dev/null || exit 0
for bmp in "$folder"/*.bmp; do
  [ -f "$bmp" ] || continue
  convert "$bmp" "${bmp%.bmp}.png" && rm -f "$bmp"
done
