#!/usr/bin/env bash
# The building model out as IFC and glTF as a newcomer reaches it, with real
# X events on a virtual display: a new drawing, the ZAK switch,
# Architektura > Stěna (a new zone 1) and four walls clicked as one chain;
# Soubor > Export IFC… opens the save dialog, a Czech name is typed, and the
# info line tells the storey and the four walls written; the file is an
# ISO 10303-21 text of the IFC4 schema with four walls in one storey (and,
# where the test readers are installed, web-ifc reads it back). Soubor >
# Export glTF… writes the same walls as a glTF binary. Exit 77: Xvfb,
# xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eModel$$"
extra_cleanup() { find "$home" -maxdepth 3 -iname "$name*" -delete 2>/dev/null; }
walls="Kreslete dvojčáry nebo zvolte funkci"

# 1: four walls round a house in a new zone.
new_drawing "$name"
click_at "$win" 660 266
expect_info "ZAK zapnut"
for _ in 1 2 3 4 5; do click_at "$win" 120 319; sleep 0.3; done
menu Architektura 3
new_zone_one
for p in "100 80" "420 80" "420 320" "100 320" "100 80"; do
  work_click $p
done
xdotool key shift+F10
expect_prompt "Počáteční bod stěny"
xdotool key shift+F10
expect_prompt "$walls"
park
shot walls

# Saves through the model dialog titled `$1` under the path `$2`.
save_as() {
  local files
  files=$(wait_window "^$1$")
  [ -n "$files" ] || fail "Soubor > $1… opened no save dialog: $(tail -3 "$work/err")"
  sleep 0.5
  xdotool key ctrl+a
  xdotool type --delay 40 "$2"
  xdotool key Return
  wait_closed "$files" "of the file ($1)"
  for _ in $(seq 50); do [ -s "$2" ] && break; sleep 0.1; done
  [ -s "$2" ] || fail "no file $2 was written: $(ls "$work")"
}

# 2: Soubor > Export IFC… (the twentieth item, after one separator).
ifc="$work/Dům-model.ifc"
menu Soubor 20 1
save_as "Export IFC" "$ifc"
expect_info "je zapsán: 1 podlaží, 4 stěny"
shot ifc
head -1 "$ifc" | grep -q "^ISO-10303-21;" || fail "$ifc is no ISO 10303-21 text"
grep -q "^FILE_SCHEMA(('IFC4'));" "$ifc" || fail "$ifc names no IFC4 schema"
[ "$(grep -c "=IFCWALL(" "$ifc")" = 4 ] || fail "$ifc holds $(grep -c "=IFCWALL(" "$ifc") walls, not 4"
[ "$(grep -c "=IFCBUILDINGSTOREY(" "$ifc")" = 1 ] || fail "$ifc holds not one storey"
readers="$(dirname "$exe")/../ifcreader"
if [ -f "$readers/node_modules/web-ifc/web-ifc-api-node.js" ]; then
  read_back=$(node "$(dirname "$0")/../../../../exchange/tests/data/ifccheck.js" "$readers" "$ifc")
  grep -q '"IFCWALL":4' <<<"$read_back" || fail "web-ifc does not read four walls: $read_back"
  grep -q '"errors":\[\]' <<<"$read_back" || fail "web-ifc reports errors: $read_back"
fi

# 3: Soubor > Export glTF… (the next item).
glb="$work/Dům-model.glb"
menu Soubor 21 1
save_as "Export glTF" "$glb"
expect_info "je zapsán: 4 stěny"
[ "$(head -c 4 "$glb")" = "glTF" ] || fail "$glb is no glTF binary"
shot glb
echo "ok"
