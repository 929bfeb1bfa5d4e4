#!/usr/bin/env bash
# Stairs in a walled plan with real X events on a virtual display: a new
# drawing zoomed out, the ZAK switch, four walls round a room in a new zone
# 1; then Architektura > Schodiště asks for the stair's start point (its
# prompt read by OCR); a straight stair (F1), an L stair with landing (F2),
# a spiral stair (F6), a curved stair with its railings (F7) and the stair
# maker's catalogue stair (F10, the shipped plan shape), each from a
# start point and a point in the direction of its climb, each through its
# stair dialog confirmed with OK, each said placed in the info line and
# drawn in the plan (the first confirmed with Enter); the isometric view
# shows them in 3D. Before that the spiral is shown again (Shift+F2), its
# dialog opens on it, its height is typed and OK replaces it. Saved, the
# program ended and started again on the drawing from the start assistant,
# the stairs are all there as saved, in 3D and in the plan, the Architektura
# menu opens again (read by OCR), and identify on
# the spiral opens its dialog with the height it was given. Exit 77: Xvfb, xdotool, ImageMagick or tesseract with Czech
# missing.
set -uo pipefail
exe="$1"
lines_of="${2:-}"  # the tool that counts a saved drawing's lines
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eStair$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
walls_prompt="Kreslete dvojčáry nebo zvolte funkci"
stair_prompt="Schodiště: počáteční bod nebo zvolte druh"

# Zoomed out five steps a metre is 50.4 pixels; the drawing's point x, y
# (mm) is at px_x, px_y of the work window.
px_x() { echo $(((57 * 1000 + ($1 + 3000) * 504 / 10 + 500) / 1000)); }
px_y() { echo $(((85 * 1000 + (3000 - $1) * 504 / 10 + 500) / 1000)); }

new_drawing "$name"
for _ in 1 2 3 4 5; do click_at "$win" 120 319; done
park
settled_shot empty

# The room: walls' axes from -3000 to 4000 across and from -2000 to 3000 up.
X0=$(px_x -3000) X1=$(px_x 4000) Y0=$(px_y 3000) Y1=$(px_y -2000)
click_at "$win" 660 266
expect_info "ZAK zapnut"
xdotool key shift+F3
expect_prompt "$walls_prompt"
xdotool key F5
new_zone_one
work_click "$X0" "$Y0"
for p in "$X1 $Y0" "$X1 $Y1" "$X0 $Y1" "$X0 $Y0"; do work_click $p; done
xdotool key shift+F10
expect_prompt "Počáteční bod stěny"
xdotool key shift+F10
expect_prompt "$walls_prompt"
park
settled_shot walls

# One stair: the kind's key, the start point, the point it climbs towards,
# its dialog (a picture `$5`) confirmed with OK; the info line says it is
# placed and the plan changes round it (`$6`: the picture after it).
stair() {
  local key="$1" sx="$2" sy="$3" dx="$4" dy="$5" pic="$6"  # $7 "enter": OK by the Enter key
  xdotool key "$key"
  sleep 0.3
  expect_prompt "$stair_prompt"
  work_click "$(px_x "$sx")" "$(px_y "$sy")"
  expect_prompt "Schodiště: bod ve směru výstupu"
  work_click "$(px_x "$dx")" "$(px_y "$dy")"
  local dlg
  dlg=$(wait_dialog)
  [ -n "$dlg" ] || fail "the stair dialog of $pic did not open"
  window_shot "$dlg" "$pic-dialog" 1
  if [ "${7:-}" = enter ]; then
    # Enter in the focused dialog is its OK.
    xdotool windowfocus "$dlg" 2>/dev/null
    sleep 0.2
    xdotool key Return
  else
    # OK, the first button of the bottom row.
    eval "$(xdotool getwindowgeometry --shell "$dlg")"
    xdotool mousemove $((X + 68)) $((Y + HEIGHT - 23))
    sleep 0.15
    xdotool click 1
  fi
  wait_closed "$dlg" "of the stair dialog of $pic"
  expect_info "Schodiště umístěno"
  expect_prompt "$stair_prompt"
  park
  settled_shot "$pic"
}

xdotool key shift+F5
expect_prompt "$stair_prompt"
# The straight stair climbs up the left of the room, the L stair along the
# bottom, the spiral stands in the middle, the curved one on the right.
stair F1 -2300 -1300 -2300 2000 straight enter
expect_changed walls straight $(($(px_x -2900))) $(($(px_y 2000))) 60 $((50 * 4)) 100 "the straight stair is not drawn"
stair F2 -500 -1500 2000 -1500 lstair
expect_changed straight lstair $(($(px_x -500) - 10)) $(($(px_y -500))) 150 60 100 "the L stair is not drawn"
stair F6 700 800 700 2000 spiral
expect_changed lstair spiral $(($(px_x -500))) $(($(px_y 2000))) 120 120 100 "the spiral stair is not drawn"
stair F7 3000 -1000 3000 2000 curved
expect_changed spiral curved $(($(px_x 2200))) $(($(px_y 2500))) 100 200 100 "the curved stair is not drawn"
# The stair maker's catalogue stair (F10) from the plan shape that ships
# with the program, below the room: its dialog confirmed with Enter.
stair F10 -2500 -2800 1000 -2800 catalogue enter
expect_changed curved catalogue 0 $(($(px_y -2000))) "$area_w" 90 100 "the catalogue stair is not drawn"

# The spiral shown again (Shift+F2, a click at its foot) opens its dialog
# on the stair as placed, in the drawing's millimetres; its height typed (2700 mm, the zone gives 2500) and applied by leaving
# the field (the read-only step height follows it, read by OCR), OK replaces
# it: the info line says it is changed.
open_spiral() {
  xdotool key shift+F2
  expect_prompt "Schodiště: ukažte umístěné schodiště"
  work_click "$(px_x 700)" "$(px_y 800)"
  dlg=$(wait_dialog)
  [ -n "$dlg" ] || fail "the placed spiral's dialog did not open ($1)"
}
open_spiral "first"
window_shot "$dlg" spiral-again 1
click_at "$dlg" 215 241
xdotool key ctrl+a
xdotool type --delay 40 "2700"
xdotool key Tab
sleep 0.4
window_shot "$dlg" spiral-higher 0.5
# The read-only step height follows: the new height shared by the risers.
field_number() {
  convert "$work/$1.png" -crop "$2" +repage -colorspace gray -resize 400% -bordercolor white -border 20 "$work/$1-field.png"
  tesseract "$work/$1-field.png" - --psm 7 2>/dev/null | tr , . | grep -o '[0-9.]*' | head -1
}
risers=$(field_number spiral-higher 76x20+177+91)
rise=$(field_number spiral-higher 76x20+177+259)
python3 -c "import sys; n, r = int('$risers'), float('$rise'); sys.exit(0 if n > 0 and abs(r - 2700 / n) < 0.2 else 1)" 2>/dev/null ||
  fail "the spiral's step height ($rise) does not follow the height 2700 mm over its $risers risers"
eval "$(xdotool getwindowgeometry --shell "$dlg")"
xdotool mousemove $((X + 68)) $((Y + HEIGHT - 23))
sleep 0.15
xdotool click 1
wait_closed "$dlg" "of the spiral opened again"
expect_info "Schodiště upraveno"
expect_prompt "$stair_prompt"
park
settled_shot spiral-edited

xdotool key shift+F10
expect_prompt "$walls_prompt"
xdotool key shift+F10
expect_prompt "Počáteční bod čáry"
park
settled_shot plan

# In 3D: the isometric view differs from the plan, the stairs rising in it.
isometric_view
park
settled_shot iso
expect_changed plan iso 0 30 "$area_w" $((area_h - 60)) 500 "the isometric view looks like the plan"
xdotool key shift+F10
sleep 0.3

# Saved by leaving through the file menu's last item: Yes saves.
leave_saving "$name"
# The walls are no lines: every line of the saved drawing is a stair's plan
# symbol, and the four symbols have many.
if [ -n "$lines_of" ]; then
  n=$("$lines_of" "$dwg") || fail "$dwg cannot be opened"
  [ "$n" -ge 100 ] || fail "$dwg holds $n lines, fewer than the four stairs' symbols"
fi

# Started again, the start assistant's page of existing drawings offers the
# drawing, chosen, among the last opened; OK opens it, and the stairs are
# there as they were saved.
# The drawing is the chosen one: OK opens it.
reopen_from_assistant "$name"
n=$(changed_pixels iso reopened 0 30 "$area_w" $((area_h - 60)))
[ "$n" -le 1500 ] || fail "the drawing opened again differs from the saved stairs in $n pixels (pictures iso, reopened)"

# The drawing was saved in the wall mode: reopened, the Architektura menu
# opens again (it follows the ZAK switch the drawing brings back) and
# offers its stairs; Esc closes it.
click_at "$win" "${menu_x[Architektura]}" 8
m=$(other_window --classname . 20)
[ -n "$m" ] || fail "the Architektura menu does not open in the reopened drawing"
text=$(window_text architektura-reopened "$m")
echo "$text" | grep -qi "chodi" || fail "the reopened drawing's Architektura menu shows no Schodiště: $text"
xdotool key Escape
sleep 0.3

# The spiral keeps its record in the saved drawing: identified in the plan,
# its dialog opens with the height it was given (2700 mm); Storno leaves it.
plan_view "Počáteční bod čáry"
park
settled_shot reopened-plan
n=$(changed_pixels plan reopened-plan 0 30 "$area_w" $((area_h - 60)))
[ "$n" -le 1500 ] || fail "the plan opened again differs from the saved plan in $n pixels (pictures plan, reopened-plan)"
# Identify (Shift+F1 of the root menu) on the spiral opens its dialog.
xdotool key shift+F1
expect_prompt "Ukažte prvek k identifikaci"
work_click "$(px_x 700)" "$(px_y 800)"
dlg=$(wait_dialog)
[ -n "$dlg" ] || fail "identify did not open the reopened spiral's dialog"
text=$(window_text spiral-reopened "$dlg")
echo "$text" | grep -q "2700" || fail "the reopened spiral's dialog does not show its height 2700: $text"
eval "$(xdotool getwindowgeometry --shell "$dlg")"
xdotool mousemove $((X + 178)) $((Y + HEIGHT - 23))
sleep 0.15
xdotool click 1
wait_closed "$dlg" "of the reopened spiral"
expect_info "Úprava schodiště zrušena"
expect_prompt "Ukažte prvek k identifikaci"
xdotool key shift+F10
expect_prompt "Počáteční bod čáry"
echo "ok"
