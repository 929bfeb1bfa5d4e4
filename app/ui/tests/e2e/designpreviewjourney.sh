#!/usr/bin/env bash
# The design dialogs' 3D preview on a virtual display, with real X events:
# designhost (which loads libdesigndlg.so by name) opens the preview of its
# fixture box from its "3D náhled" button; the picture of the view matches
# the reviewed one; the numeric pad's 4 turns the box, a drag with the left
# button tilts and turns it further and the view's + button zooms in, each
# step changing the picture; Esc closes the preview. Exit 77: Xvfb, xdotool or ImageMagick missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
command -v import >/dev/null && command -v compare >/dev/null || exit 77
reference="$e2e_dir/data/designpreview_box.png"

start_window designhost
click_at "$win" 160 24  # "3D náhled"
dlg=$(wait_window "3D náhled")
[ -n "$dlg" ] || fail "the preview did not open: $(tail -3 "$work/err")"
# The view stands at the dialog's margin; its drawing area less the bars.
vx=12 vy=12
window_shot "$dlg" opened
convert "$work/opened.png" -crop "440x320+$vx+$vy" +repage "$work/opened_view.png"
if [ -n "${AD_UPDATE_REFERENCES:-}" ]; then
  cp "$work/opened_view.png" "$reference"
else
  diff=$(compare -metric AE -fuzz 10% "$reference" "$work/opened_view.png" null: 2>&1 >/dev/null)
  [ "${diff%%.*}" -le 400 ] 2>/dev/null || fail "the preview differs from $reference in $diff pixels"
fi

# The numeric pad's 4 turns the box (the view has the focus).
click_at "$dlg" $((vx + 5)) $((vy + 5))
xdotool key KP_4
window_shot "$dlg" turned
n=$(pictures_differ opened turned "440x320+$vx+$vy")
[ "$n" -gt 500 ] || fail "the numeric pad's 4 did not turn the box ($n pixels changed)"

# A drag with the left button turns and tilts it.
xdotool mousemove --window "$dlg" $((vx + 150)) $((vy + 150))
xdotool mousedown 1
for step in 1 2 3 4 5 6; do
  xdotool mousemove --window "$dlg" $((vx + 150 + 15 * step)) $((vy + 150 + 3 * step))
  sleep 0.05
done
xdotool mouseup 1
window_shot "$dlg" dragged
n=$(pictures_differ turned dragged "440x320+$vx+$vy")
[ "$n" -gt 500 ] || fail "dragging did not turn the box ($n pixels changed)"

# The view's "+" button (beside the scroll bars' corner) zooms in.
click_at "$dlg" $((vx - 1 + 472)) $((vy - 1 + 336))
window_shot "$dlg" zoomed
n=$(pictures_differ dragged zoomed "440x320+$vx+$vy")
[ "$n" -gt 500 ] || fail "the + button did not zoom in ($n pixels changed)"

click_at "$dlg" $((vx + 5)) $((vy + 5))
xdotool key Escape
for _ in $(seq 30); do
  xdotool search --onlyvisible --name "3D náhled" >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name "3D náhled" >/dev/null 2>&1 && fail "Esc did not close the preview"
exit 0
