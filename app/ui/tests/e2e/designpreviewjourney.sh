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

# A picture of the preview dialog named `$1` ($work/$1.png).
pshot() {
  sleep 0.5
  import -window "$dlg" "$work/$1.png" 2>/dev/null || fail "no picture of the preview could be taken"
  [ -n "${AD_E2E_SHOTS:-}" ] && mkdir -p "$AD_E2E_SHOTS" && cp "$work/$1.png" "$AD_E2E_SHOTS/$journey-$1.png"
  return 0
}
# Pixels of the view's drawing area that differ between two pictures.
view_changed() {
  local d
  d=$(compare -metric AE -fuzz 10% "$work/$1.png[440x320+$vx+$vy]" "$work/$2.png[440x320+$vx+$vy]" null: 2>&1 >/dev/null)
  echo "${d%%.*}"
}

start_display
start_program
win=$(wait_window '^designhost$')
[ -n "$win" ] || fail "designhost did not open: $(tail -3 "$work/err")"
sleep 0.5
click_at "$win" 160 24  # "3D náhled"
dlg=$(wait_window "3D náhled")
[ -n "$dlg" ] || fail "the preview did not open: $(tail -3 "$work/err")"
# The view stands at the dialog's margin; its drawing area less the bars.
vx=12 vy=12
pshot opened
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
pshot turned
n=$(view_changed opened turned)
[ "$n" -gt 500 ] || fail "the numeric pad's 4 did not turn the box ($n pixels changed)"

# A drag with the left button turns and tilts it.
xdotool mousemove --window "$dlg" $((vx + 150)) $((vy + 150))
xdotool mousedown 1
for step in 1 2 3 4 5 6; do
  xdotool mousemove --window "$dlg" $((vx + 150 + 15 * step)) $((vy + 150 + 3 * step))
  sleep 0.05
done
xdotool mouseup 1
pshot dragged
n=$(view_changed turned dragged)
[ "$n" -gt 500 ] || fail "dragging did not turn the box ($n pixels changed)"

# The view's "+" button (beside the scroll bars' corner) zooms in.
click_at "$dlg" $((vx - 1 + 472)) $((vy - 1 + 336))
pshot zoomed
n=$(view_changed dragged zoomed)
[ "$n" -gt 500 ] || fail "the + button did not zoom in ($n pixels changed)"

click_at "$dlg" $((vx + 5)) $((vy + 5))
xdotool key Escape
for _ in $(seq 30); do
  xdotool search --onlyvisible --name "3D náhled" >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name "3D náhled" >/dev/null 2>&1 && fail "Esc did not close the preview"
exit 0
