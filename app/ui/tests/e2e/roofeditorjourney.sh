#!/usr/bin/env bash
# The tabbed roof editor on a virtual display, with real X events:
# designhost (which loads libdesigndlg.so by name) opens the editor on its
# free-form roof from its "Editor střechy" button; the opened editor matches
# the reviewed picture; the first side's slope is typed (an expression) and
# applied by leaving the field, the mansard side type is chosen, undone and
# redone (each step changing the side page), the knee-wall assistant is run
# and closed with OK, and OK ends the editor: the host then lists the first
# side as a mansard side (60 degrees, two sections) and the others as they
# were. Exit 77: Xvfb, xdotool or ImageMagick missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
command -v import >/dev/null && command -v compare >/dev/null || exit 77
reference="$e2e_dir/data/roofeditor_opened.png"

journey=roofeditor

start_window designhost
window_shot "$win" host 0.4
click_at "$win" 560 48  # "Editor střechy"
dlg=$(wait_window "^Editor střechy$")
[ -n "$dlg" ] || fail "the roof editor did not open: $(tail -3 "$work/err")"
window_shot "$dlg" opened 0.4
if [ -n "${AD_UPDATE_REFERENCES:-}" ]; then
  cp "$work/opened.png" "$reference"
else
  diff=$(compare -metric AE -fuzz 10% "$reference" "$work/opened.png" null: 2>&1 >/dev/null)
  [ "${diff%%.*}" -le 800 ] 2>/dev/null || fail "the opened editor differs from $reference in $diff pixels"
fi

# Slope 1 of the first side: "25+5", applied when the field is left.
click_at "$dlg" 369 223
xdotool key ctrl+a
xdotool type --delay 40 "25+5"
xdotool key Tab
window_shot "$dlg" sloped 0.4
[ "$(pictures_differ opened sloped 570x326+8+36 5%)" -gt 20 ] || fail "the typed slope did not show"

# The mansard side type, undone and redone.
click_at "$dlg" 424 83
window_shot "$dlg" mansard 0.4
[ "$(pictures_differ sloped mansard 570x326+8+36 5%)" -gt 500 ] || fail "choosing the mansard side changed nothing"
click_at "$dlg" 342 385
window_shot "$dlg" undone 0.4
[ "$(pictures_differ mansard undone 570x326+8+36 5%)" -gt 500 ] || fail "undo did not bring the simple side back"
click_at "$dlg" 390 385
window_shot "$dlg" redone 0.4
[ "$(pictures_differ undone redone 570x326+8+36 5%)" -gt 500 ] || fail "redo did not bring the mansard side back"

# The knee-wall assistant, closed with OK.
click_at "$dlg" 503 326
asst=$(wait_window "^Průvodce nadezdívkou$")
[ -n "$asst" ] || fail "the knee-wall assistant did not open"
window_shot "$asst" assistant 0.4
click_at "$asst" 335 347
for _ in $(seq 30); do
  xdotool search --onlyvisible --name "^Průvodce nadezdívkou$" >/dev/null 2>&1 || break
  sleep 0.1
done

# OK: the host's roof holds the mansard side.
click_at "$dlg" 53 427
for _ in $(seq 50); do
  grep -q "designhost: OK" "$work/out" && break
  sleep 0.1
done
window_shot "$win" result 0.4
grep -q "designhost: OK Střecha: 1: 60.0°/2 2: 38.0°/1 3: 38.0°/1 4: 38.0°/1" "$work/out" ||
  fail "the host's roof does not hold the change: $(cat "$work/out")"
exit 0
