#!/usr/bin/env bash
# The window construction sheet on a virtual display, with real X events:
# designhost (which loads fitout and libdesigndlg.so by name) opens the sheet
# on a new construction window from its "Konstrukce okna" button; the user
# types a width of 150 on page "Obecně", chooses the type "Okno se
# světlíkem" (the top-light page joins the tabs), and the preview matches the
# reviewed picture; "2D >>" ends the sheet with result 2 and the element
# file holds the type and the width. Exit 77: Xvfb, xdotool or ImageMagick
# missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
command -v import >/dev/null && command -v compare >/dev/null || exit 77
reference="$e2e_dir/data/windowsheet_toplight.png"

start_window designhost
click_at "$win" 560 20  # "Konstrukce okna"
dlg=$(wait_window "Konstrukce okna")
[ -n "$dlg" ] || fail "the window sheet did not open: $(tail -3 "$work/err")"
window_shot "$dlg" opened 0.6

# Page "Obecně": the width field, 150, Tab leaves it.
click_at "$dlg" 180 51
xdotool key ctrl+a
xdotool type --delay 40 "150"
xdotool key Tab
window_shot "$dlg" width 0.6

# The type list: "Okno se světlíkem" is the second entry.
click_at "$dlg" 690 40
sleep 0.4
xdotool key Home Down Return
window_shot "$dlg" type 0.6
# The preview area: the frame less its border.
convert "$work/type.png" -crop "296x256+492+128" +repage "$work/type_view.png"
if [ -n "${AD_UPDATE_REFERENCES:-}" ]; then
  cp "$work/type_view.png" "$reference"
else
  diff=$(compare -metric AE -fuzz 10% "$reference" "$work/type_view.png" null: 2>&1 >/dev/null)
  [ "${diff%%.*}" -le 600 ] 2>/dev/null || fail "the preview differs from $reference in $diff pixels"
fi

# "2D >>" accepts: result 2, the element file written.
click_at "$dlg" 526 410
for _ in $(seq 50); do
  grep -q "window sheet:" "$work/out" && break
  sleep 0.1
done
grep -q "window sheet: 2 type 2 width 150.000000" "$work/out" || fail "the sheet ended with: $(cat "$work/out")"
exit 0
