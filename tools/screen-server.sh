#!/usr/bin/env bash
# Answers the black-box driver's screenshot requests. Wine's own screen device
# context reads back black on an X server, so the driver asks the X side: it
# drops "<n>.req" holding a Unix path into the request folder, and this loop
# writes the whole display there as an uncompressed BMP (renamed into place
# when complete).
requests=$1
mkdir -p "$requests"
while :; do
  for req in "$requests"/*.req; do
    [ -e "$req" ] || continue
    out=$(cat "$req")
    rm -f "$req"
    [ -n "$out" ] || continue
    if import -display "$DISPLAY" -window root "BMP3:$out.part" 2>/dev/null; then
      mv -f "$out.part" "$out"
    fi
  done
  sleep 0.05
done
