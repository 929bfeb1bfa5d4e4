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

# A picture of window `$1` named `$2` ($work/$2.png).
wshot() {
  sleep 0.4
  import -window "$1" "$work/$2.png" 2>/dev/null || fail "no picture of $2 could be taken"
  [ -n "${AD_E2E_SHOTS:-}" ] && mkdir -p "$AD_E2E_SHOTS" && cp "$work/$2.png" "$AD_E2E_SHOTS/$journey-$2.png"
  return 0
}
# Pixels of the side page (the page area of the editor) that differ.
page_changed() {
  local d
  d=$(compare -metric AE -fuzz 5% "$work/$1.png[570x326+8+36]" "$work/$2.png[570x326+8+36]" null: 2>&1 >/dev/null)
  echo "${d%%.*}"
}
journey=roofeditor

start_display
start_program
win=$(wait_window '^designhost$')
[ -n "$win" ] || fail "designhost did not open: $(tail -3 "$work/err")"
sleep 0.5
wshot "$win" host
click_at "$win" 560 48  # "Editor střechy"
dlg=$(wait_window "^Dacheditor$")
[ -n "$dlg" ] || fail "the roof editor did not open: $(tail -3 "$work/err")"
wshot "$dlg" opened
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
wshot "$dlg" sloped
[ "$(page_changed opened sloped)" -gt 20 ] || fail "the typed slope did not show"

# The mansard side type, undone and redone.
click_at "$dlg" 424 83
wshot "$dlg" mansard
[ "$(page_changed sloped mansard)" -gt 500 ] || fail "choosing the mansard side changed nothing"
click_at "$dlg" 342 385
wshot "$dlg" undone
[ "$(page_changed mansard undone)" -gt 500 ] || fail "undo did not bring the simple side back"
click_at "$dlg" 390 385
wshot "$dlg" redone
[ "$(page_changed undone redone)" -gt 500 ] || fail "redo did not bring the mansard side back"

# The knee-wall assistant, closed with OK.
click_at "$dlg" 503 326
asst=$(wait_window "^Drempelassistent$")
[ -n "$asst" ] || fail "the knee-wall assistant did not open"
wshot "$asst" assistant
click_at "$asst" 335 347
for _ in $(seq 30); do
  xdotool search --onlyvisible --name "^Drempelassistent$" >/dev/null 2>&1 || break
  sleep 0.1
done

# OK: the host's roof holds the mansard side.
click_at "$dlg" 53 427
for _ in $(seq 50); do
  grep -q "designhost: OK" "$work/out" && break
  sleep 0.1
done
wshot "$win" result
grep -q "designhost: OK Střecha: 1: 60.0°/2 2: 38.0°/1 3: 38.0°/1 4: 38.0°/1" "$work/out" ||
  fail "the host's roof does not hold the change: $(cat "$work/out")"
exit 0
