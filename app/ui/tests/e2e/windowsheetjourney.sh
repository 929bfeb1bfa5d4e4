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

sshot() {
  sleep 0.6
  import -window "$dlg" "$work/$1.png" 2>/dev/null || fail "no picture of the sheet could be taken"
  [ -n "${AD_E2E_SHOTS:-}" ] && mkdir -p "$AD_E2E_SHOTS" && cp "$work/$1.png" "$AD_E2E_SHOTS/$journey-$1.png"
  return 0
}

start_display
start_program
win=$(wait_window '^designhost$')
[ -n "$win" ] || fail "designhost did not open: $(tail -3 "$work/err")"
sleep 0.5
click_at "$win" 560 20  # "Konstrukce okna"
dlg=$(wait_window "Konstrukce okna")
[ -n "$dlg" ] || fail "the window sheet did not open: $(tail -3 "$work/err")"
sshot opened

# Page "Obecně": the width field, 150, Tab leaves it.
click_at "$dlg" 180 51
xdotool key ctrl+a
xdotool type --delay 40 "150"
xdotool key Tab
sshot width

# The type list: "Okno se světlíkem" is the second entry.
click_at "$dlg" 690 40
sleep 0.4
xdotool key Home Down Return
sshot type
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
