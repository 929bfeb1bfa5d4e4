#!/usr/bin/env bash
# The window made smaller and larger again with real X events on a virtual
# display: a line across the work window and one along its height near the
# right edge are drawn; the window is shrunk so that the second line is
# cut off, then grown back: the work window shows the drawing as before,
# the area that came back drawn. Grown beyond its first size, a line can
# be drawn in the new area and shows there. No cross-hairs are left behind:
# not at the edge of the narrowed window, not where the pointer had been,
# not in the middle after Escape with the pointer outside the work window
# (the reviewed picture data/escaped_no_crosshairs.png). Exit 77: Xvfb, xdotool,
# ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eResize$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
root="Počáteční bod čáry nebo funkční klávesa"

new_drawing "$name"
shot empty
eval "$(xdotool getwindowgeometry --shell "$win")"
w0=$WIDTH h0=$HEIGHT
# A line across and one along the height near the right edge; the band of
# rows 150..250 is crossed by the second only.
work_click 30 300
work_click $((area_w - 30)) 300
xdotool key shift+F10
expect_prompt "$root"
work_click $((area_w - 60)) 100
work_click $((area_w - 60)) 350
xdotool key shift+F10
expect_prompt "$root"
park
shot drawn
expect_lines drawn 150 100 1 "the line along the height is not drawn"
right=$lines
w_drawn=$area_w

# Smaller: the work window narrows by 300 pixels.
xdotool windowsize "$win" $((w0 - 300)) $((h0 - 150))
sleep 1
shot small
[ "$area_w" -lt $((w_drawn - 200)) ] || fail "the work window did not narrow: $area_w pixels wide"
# The pointer is now outside the work window: no cross-hairs stand at its
# edge (the line across ends there; a cross adds its arm along the edge).
n=$(lit_pixels small $((area_w - 8)) 0 8 "$area_h")
[ "$n" -le 10 ] || fail "cross-hairs stand in the narrowed window without the pointer ($n lit pixels at its edge)"

# Back to the first size: the drawing shows as before, also in the area
# that came back.
xdotool windowsize "$win" "$w0" "$h0"
park
settled_shot back
[ "$area_w" = "$w_drawn" ] || fail "the work window is $area_w pixels wide, not $w_drawn as before"
expect_lines back 150 100 1 "the line along the height is not drawn again"
[ "$lines" = "$right" ] || fail "the line along the height is at $lines, not at $right as before"
# Nothing differs: no cross-hairs were left where the pointer had been.
n=$(changed_pixels drawn back 0 40 "$area_w" $((area_h - 40)))
# A cross-hair left behind differs in hundreds of pixels (a line across the
# window); a few dozen are the grid's dots drawn again under a loaded machine.
[ "$n" -le 60 ] || fail "the work window shows other than before the resize ($n pixels differ)"

# Larger than at first: a line drawn in the new area shows there.
xdotool windowsize "$win" $((w0 + 200)) $((h0 + 100))
park
settled_shot large
[ "$area_w" -gt $((w_drawn + 150)) ] || fail "the work window did not widen: $area_w pixels wide"
x=$((area_w - 40))
work_click "$x" 100
work_click "$x" 350
xdotool key shift+F10
expect_prompt "$root"
park
shot drawn_new
expect_lines drawn_new 150 100 2 "the line drawn in the new area does not show"

# The pointer leaves the work window for the function keys, and Escape is
# pressed there: the root menu waits again, and no cross-hairs show in the
# work window (they stood at its centre).
xdotool mousemove --window "$win" 50 $((area_y + 200))
sleep 0.3
xdotool key Escape
expect_prompt "$root"
shot escaped
cx=$((area_w / 2)) cy=$((area_h / 2))
n=$(lit_pixels escaped $((cx - 20)) $((cy - 20)) 40 40)
[ "$n" -le 2 ] || fail "after Escape cross-hairs show in the middle of the work window ($n lit pixels)"
expect_reference escaped "$e2e_dir/data/escaped_no_crosshairs.png" 200
echo "ok"
