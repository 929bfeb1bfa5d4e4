#!/usr/bin/env bash
# The station's unit on screen, with real X events on a virtual display:
# before any drawing is open (the start assistant up) the coordinate bar
# shows its lengths in millimetres, never in feet and inches (the reviewed
# picture data/units_bar_before.png); the first new drawing keeps them so.
# Read by OCR from a picture of the bar; each picture is kept in
# $AD_E2E_SHOTS. Exit 77: Xvfb, xdotool, ImageMagick or tesseract with Czech
# missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools

# The coordinate bar of the main window's picture `$1` (the labels X to
# Z-V at the right of the work window, above the snap buttons), cut out as
# `$1-bar.png` and read by OCR.
bar_text() {
  import -window "$win" "$work/$1.png" 2>/dev/null || fail "no picture of the main window"
  [ -n "${AD_E2E_SHOTS:-}" ] && mkdir -p "$AD_E2E_SHOTS" && cp "$work/$1.png" "$AD_E2E_SHOTS/$journey-$1.png"
  local w
  w=$(identify -format %w "$work/$1.png")
  convert "$work/$1.png" -crop "128x88+$((w - 128))+154" +repage "$work/$1-bar.png"
  convert "$work/$1-bar.png" -colorspace gray -scale 300% "$work/$1-bar-big.png"
  tesseract "$work/$1-bar-big.png" - -l ces --psm 6 2>/dev/null | tr "\n" " "
}
# The bar of picture `$1` reads millimetres in each of its five lengths
# (X, Y, D, Z-B and Z-V; the angle is in degrees); `$2` names the step.
expect_millimetres() {
  local seen n
  seen=$(bar_text "$1")
  n=$(grep -o "mm" <<<"$seen" | wc -l)
  [ "$n" -ge 5 ] || fail "$2: the coordinate bar reads \"$seen\", not five lengths in mm"
}

start_display
start_program
win=$(wait_window VELMAR)
[ -n "$win" ] || fail "no main window: $(tail -3 "$work/err")"
dlg=$(wait_window "Start Asistent")
[ -n "$dlg" ] || fail "the start assistant did not open: $(tail -3 "$work/out")"
sleep 1
# No drawing yet: the station's millimetres, as the reviewed picture shows.
expect_millimetres before "before the first drawing"
reviewed before-bar units_bar_before 60

# The first new drawing (the assistant's page of a new drawing, no
# prototype): still millimetres.
click_at "$dlg" 60 24
click_at "$dlg" 220 133
xdotool key ctrl+a
xdotool type "Jednotky$$.VX6"
click_at "$dlg" 41 188
click_at "$dlg" 370 437
for _ in $(seq 50); do
  xdotool search --onlyvisible --name "Jednotky$$" >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool search --onlyvisible --name "Jednotky$$" >/dev/null 2>&1 || fail "the new drawing did not open"
sleep 0.5
expect_millimetres drawing "in the new drawing"
echo "ok"
