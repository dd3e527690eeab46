#!/usr/bin/env bash
# make demo: builds the saver, makes a demo saver folder under build/demo with
# its own settings file and generated movies, and starts the show under Wine
# with the built-in player (nothing is registered in the demo's prefix). With
# no display it runs the show in a virtual display for a few seconds, then the
# settings dialog, and saves screenshots of both as build/demo-show.png and
# build/demo-dialog.png.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/wine-env.sh
tools/setup.sh
{ cmake --preset win64 >/dev/null || cmake --preset win64 --fresh >/dev/null; }
cmake --build --preset win64

demo=build/demo
rm -rf "$demo" && mkdir -p "$demo"
cp build/win64/flashsaver.scr "$demo/Night Sky.scr"
tests/fixtures/make_demo.sh "$demo"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  export WINEPREFIX=$PWD/build/wineprefix-demo WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  [ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
  echo "demo: starting the show; press a key or click to end it"
  wine "$demo/Night Sky.scr" /s
else
  wine_env_start "$PWD/build/wineprefix-demo"
  trap wine_env_stop EXIT
  echo "demo: no display; running the show for a few seconds in $DISPLAY"
  wine "$demo/Night Sky.scr" /s >/dev/null 2>&1 &
  show=$!
  sleep 6
  import -display "$DISPLAY" -window root build/demo-show.png
  # The saver runs one copy at a time: the show ends before the dialog opens.
  wineserver -k >/dev/null 2>&1 || true
  wait "$show" || true
  wine "$demo/Night Sky.scr" /c >/dev/null 2>&1 &
  config=$!
  dialog=
  for _ in $(seq 1 100); do
    dialog=$(xdotool search --name '^Flash Saver Setting' 2>/dev/null | head -n1) && [ -n "$dialog" ] && break
    sleep 0.2
  done
  sleep 1
  import -display "$DISPLAY" -window "${dialog:-root}" build/demo-dialog.png
  wineserver -k >/dev/null 2>&1 || true
  wait "$config" || true
  echo "demo: screenshots in build/demo-show.png and build/demo-dialog.png"
fi
