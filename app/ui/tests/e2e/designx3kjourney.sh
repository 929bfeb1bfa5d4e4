#!/usr/bin/env bash
# The preview dialog, the X3K export and the import on a virtual display,
# with real X events: designhost opens the preview of three boxes from its
# "Náhled fólií" button, the foil choice (Alt+Z, F) unticks the third foil
# and OK takes it; the picture loses the box; Esc closes the preview; the
# "Export X3K" button writes the two shown boxes and "Import X3K" pipes the
# file back through objimport and draws its outline. Exit 77: Xvfb,
# xdotool or ImageMagick missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
command -v import >/dev/null && command -v compare >/dev/null || exit 77

wait_out() {  # waits up to 5 s for a line of the host's output
  for _ in $(seq 50); do
    grep -q "$1" "$work/out" && return 0
    sleep 0.1
  done
  return 1
}

start_window designhost
window_shot "$win" host
click_at "$win" 720 36  # "Náhled fólií"
dlg=$(wait_window "Vizualizace")
[ -n "$dlg" ] || fail "the preview dialog did not open: $(tail -3 "$work/err")"
window_shot "$dlg" three

xdotool key alt+z
sleep 0.4
xdotool key f
choice=$(wait_window "Hladiny")
[ -n "$choice" ] || fail "the foil choice did not open"
window_shot "$choice" choice
click_at "$choice" 21 161  # the check box of foil 02
window_shot "$choice" unticked
n=$(pictures_differ choice unticked "40x16+12+153")
[ "$n" -gt 20 ] || fail "the foil's check box did not change ($n pixels)"
click_at "$choice" 297 21  # OK
sleep 0.5
window_shot "$dlg" two
n=$(pictures_differ three two "560x380+12+30")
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
window_shot "$win" imported
n=$(pictures_differ host imported "200x140+810+10")
[ "$n" -gt 300 ] || fail "the imported outline is not drawn ($n pixels changed)"
exit 0
