#!/usr/bin/env bash
# The 3D model exported to VRML through the file menu with real X events on
# a virtual display: a line is drawn (it has no faces), then Soubor > Export
# VRML writes the drawing's name with ".wrl" beside the drawing and starts
# the viewer named in the station configuration (a script of the journey
# that notes the file it was given). The info line counts what was read and
# what had no faces; the file holds the VRML header and its closing line.
# Then the viewer is taken out of the configuration: the file is written
# again and the info line says that no viewer is set. Exit 77: Xvfb,
# xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eVrml$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" "$home" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
root="Počáteční bod čáry nebo funkční klávesa"
viewer="$work/viewer.sh"
shown="$work/shown.txt"
printf '#!/bin/sh\necho "$1" > "%s"\n' "$shown" >"$viewer"
chmod +x "$viewer"
sed -i "s|^\[ROOT\]\r\?$|[ROOT]\nVIEWER=$viewer|" "$home/voxt.cfg"
grep -q "^VIEWER=" "$home/voxt.cfg" || fail "the viewer could not be configured"

new_drawing "$name"
park
shot empty
work_click 40 60
work_click 300 60
xdotool key shift+F10
expect_prompt "$root"
park
shot line
expect_changed empty line 100 40 100 40 20 "the line is not drawn"

# Soubor > Export VRML (the fifteenth item, after one separator).
menu Soubor 15 1
for _ in $(seq 100); do
  [ -s "$shown" ] && break
  sleep 0.1
done
[ -s "$shown" ] || fail "the viewer was not started: $(tail -3 "$work/err")"
wrl=$(head -1 "$shown")
case "$wrl" in
  *"$name.wrl") ;;
  *) fail "the viewer got \"$wrl\", not the drawing's .wrl" ;;
esac
[ -s "$wrl" ] || fail "no file $wrl"
head -1 "$wrl" | grep -q "^#VRML V1.0 ascii" || fail "$wrl does not begin with the VRML header"
tail -c 3 "$wrl" | grep -q "}" || fail "$wrl does not end with its closing line"
grep -q "IndexedFaceSet" "$wrl" && fail "a line gave a face in $wrl"
expect_info "0 ploch z 1 prvku, 1 prvek bez ploch"
shot exported

# Without a viewer the file is written again and the info line says so.
sed -i "/^VIEWER=/d" "$home/voxt.cfg"
rm -f "$wrl"
menu Soubor 15 1
for _ in $(seq 50); do
  [ -s "$wrl" ] && break
  sleep 0.1
done
[ -s "$wrl" ] || fail "no file $wrl without a viewer"
expect_info "prohlížeč není nastaven"
shot noviewer
echo "ok"
