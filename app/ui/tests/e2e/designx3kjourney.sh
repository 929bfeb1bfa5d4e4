#!/usr/bin/env bash
# The preview dialog, the X3K export and the import on a virtual display,
# with real X events: designhost opens the preview of three boxes from its
# "Náhled fólií" button, the foil choice (Alt+A, W) unticks the third foil
# and OK takes it; the picture loses the box; Esc closes the preview; the
# "Export X3K" button writes the two shown boxes and "Import X3K" pipes the
# file back through objimport and draws its outline. Exit 77: Xvfb,
# xdotool or ImageMagick missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
command -v import >/dev/null && command -v compare >/dev/null || exit 77

pshot() {  # a picture of window $1 named $2
  sleep 0.5
  import -window "$1" "$work/$2.png" 2>/dev/null || fail "no picture of $2 could be taken"
  [ -n "${AD_E2E_SHOTS:-}" ] && mkdir -p "$AD_E2E_SHOTS" && cp "$work/$2.png" "$AD_E2E_SHOTS/$journey-$2.png"
  return 0
}
changed() {  # pixels that differ between pictures $1 and $2 in the area $3
  local d
  d=$(compare -metric AE -fuzz 10% "$work/$1.png[$3]" "$work/$2.png[$3]" null: 2>&1 >/dev/null)
  echo "${d%%.*}"
}
wait_out() {  # waits up to 5 s for a line of the host's output
  for _ in $(seq 50); do
    grep -q "$1" "$work/out" && return 0
    sleep 0.1
  done
  return 1
}

start_display
start_program
win=$(wait_window '^designhost$')
[ -n "$win" ] || fail "designhost did not open: $(tail -3 "$work/err")"
sleep 0.5
pshot "$win" host
click_at "$win" 720 36  # "Náhled fólií"
dlg=$(wait_window "Vizualizace")
[ -n "$dlg" ] || fail "the preview dialog did not open: $(tail -3 "$work/err")"
pshot "$dlg" three

xdotool key alt+a
sleep 0.4
xdotool key w
choice=$(wait_window "Hladiny")
[ -n "$choice" ] || fail "the foil choice did not open"
pshot "$choice" choice
click_at "$choice" 21 161  # the check box of foil 02
pshot "$choice" unticked
n=$(changed choice unticked "40x16+12+153")
[ "$n" -gt 20 ] || fail "the foil's check box did not change ($n pixels)"
click_at "$choice" 297 21  # OK
sleep 0.5
pshot "$dlg" two
n=$(changed three two "560x380+12+30")
[ "$n" -gt 800 ] || fail "the preview still shows the hidden foil's box ($n pixels changed)"

xdotool key Escape
for _ in $(seq 30); do
  xdotool search --onlyvisible --name "Vizualizace" >/dev/null 2>&1 || break
  sleep 0.1
done
wait_out "^visible 1 1 0" || fail "the host's entries are not 1 1 0: $(cat "$work/out")"

click_at "$win" 720 80  # "Export X3K"
wait_out "^export 1" || fail "the export did not write the file: $(cat "$work/out")"
click_at "$win" 720 124  # "Import X3K"
# Two boxes of six sides in two triangles each; the diagonals are hidden and
# each side gives its four edges.
wait_out "^import faces 24 colours [0-9]* edges 48" || fail "the import did not bring the two boxes back: $(cat "$work/out")"
pshot "$win" imported
n=$(changed host imported "200x140+810+10")
[ "$n" -gt 300 ] || fail "the imported outline is not drawn ($n pixels changed)"
exit 0
