#!/usr/bin/env bash
# Walls chosen by their element data with real X events on a virtual
# display: in a new zone 1 of the walls menu (ZAK, Shift+F3, F5), the snap
# to the grid off, four walls across, 20, 60, 20 and 60 mm thick (F5 Šířka
# between them). F1 identifies the first thin wall (it alone is drawn in
# the highlight's grey); S6 (Shift+F6) opens the element data dialog for
# search data, its thickness gets ">" and 40 typed, OK: the info line says
# "2 prvky" and exactly the two thick walls are grey. Tab in the floating
# dialog opens the search again with the criteria kept; "=" and 20 choose
# the two thin walls instead. Shift+F10 leaves the identify and the
# highlight with it. Exit 77: Xvfb, xdotool, ImageMagick or tesseract with
# Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eElemSelect$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
menu_prompt="Kreslete dvojčáry nebo zvolte funkci"
identify_prompt="Zvolte, co převzít, nebo ukažte další prvek"
grey="170,170,170"

# A straight wall across the work window at the row.
wall_at() {
  work_click 60 "$1"
  work_click 420 "$1"
  xdotool key shift+F10
  expect_prompt "Počáteční bod stěny"
}
# The walls from here on `$1` mm thick (F5 Šířka).
walls_of_width() {
  xdotool key F5
  expect_prompt "Zadejte šířku"
  typed "$1"
  expect_prompt "Počáteční bod stěny"
}
# Fails unless the grey lines across the band of columns 220..260 of
# picture `$1` lie at the rows `$2` (each within 2 pixels); `$3` says what
# should be grey.
expect_grey_at() {
  local got want
  got=$(lines_of_colour "$1" "$grey" 220 40)
  read -ra g <<<"$got"
  read -ra w <<<"$2"
  [ "${#g[@]}" = "${#w[@]}" ] || fail "$3: grey lines at \"$got\" in $1, not at \"$2\""
  for i in "${!w[@]}"; do
    want=${w[$i]}
    [ "${g[$i]}" -ge $((want - 2)) ] && [ "${g[$i]}" -le $((want + 2)) ] ||
      fail "$3: grey lines at \"$got\" in $1, not at \"$2\""
  done
}
# The search mode of the modal dialog `dlg`: the thickness ("Tloušťka",
# entry 26) compared by the operator `$1` (its place in the list below the
# empty choice, chosen by keys in the opened list) with `$2` typed; OK.
# The pictures `$3` (as typed); then the info line must tell `$4` chosen.
search_thickness() {
  click_at "$dlg" 117 354
  sleep 0.3
  xdotool key Home
  for _ in $(seq "$1"); do xdotool key Down; done
  xdotool key Return
  sleep 0.2
  click_at "$dlg" 203 354
  xdotool key ctrl+a
  xdotool type --delay 40 "$2"
  sleep 0.3
  window_shot "$dlg" "$3" 0.3
  click_at "$dlg" 133 478
  expect_prompt "$identify_prompt"
  expect_info "prvk"
  [[ "$line_read" =~ (^|[^0-9])$4\ *prvk ]] || fail "the info line reads \"$line_read\", not $4 chosen"
  # The dialog floats again (shown anew, a window of its own).
  dlg=$(other_window --classname . 40)
  [ -n "$dlg" ] || fail "the element data dialog is not there after OK"
}

new_drawing "$name"
walls_menu
walls_in_new_zone 20
click_at "$win" 651 287
expect_info "Rastr pro uchopení vypnut"
wall_at 50
walls_of_width 60
wall_at 150
walls_of_width 20
wall_at 250
walls_of_width 60
wall_at 360
xdotool key shift+F10
expect_prompt "$menu_prompt"
park
shot walls
# The sides of the four walls across the columns 220..260, top to bottom.
expect_lines walls 220 40 8 "the four walls have not two sides each" across
sides="$lines"
read -r t1 b1 t2 b2 t3 b3 t4 b4 <<<"$sides"
for thin in $((b1 - t1)) $((b3 - t3)); do
  for thick in $((b2 - t2)) $((b4 - t4)); do
    [ "$thick" -gt $((thin * 2)) ] || fail "the walls are not of two thicknesses ($sides)"
  done
done
expect_grey_at walls "" "nothing is highlighted yet"

# F1 identifies: a click on the first thin wall's upper side.
xdotool key F1
expect_prompt "Ukažte prvek k identifikaci"
work_click 240 "$t1"
expect_prompt "$identify_prompt"
park
shot identified
expect_grey_at identified "$t1 $b1" "the identified wall alone is highlighted"

# S6: the element data dialog asks for search data, the identified wall's
# own data in it.
xdotool key shift+F6
dlg=$(other_window --classname . 40)
[ -n "$dlg" ] || fail "Shift+F6 opened no element data dialog"
sleep 0.5
seen=$(window_text search "$dlg")
likeness=$(shotpy match "Tloušťka 20 mm" "$seen" 0.7) ||
  fail "the search dialog reads \"$seen\", without the wall's thickness (likeness $likeness)"
shotpy match "Zrušit" "$seen" 0.7 >/dev/null || fail "the search dialog reads \"$seen\", without its Zrušit button"
# Thicker than 40 mm: the two thick walls, the identified one no more.
search_thickness 2 40 typed 2
dialog_aside "$dlg"
park
shot thick
expect_grey_at thick "$t2 $b2 $t4 $b4" "the walls thicker than 40 mm are not the highlighted ones"

# The dialog floats aside with the criteria; Tab there opens the search
# again.
window_shot "$dlg" floating
xdotool windowfocus "$dlg"
sleep 0.3
xdotool key Tab
sleep 0.5
seen=$(window_text again "$dlg")
# OK and Zrušit show below the fields while a mode runs.
n=$(pictures_differ floating again 180x40+80+455)
[ "$n" -ge 200 ] || fail "Tab in the floating dialog did not open the search: no buttons ($n pixels changed)"
likeness=$(shotpy match "Tloušťka > 40" "$seen" 0.6) ||
  fail "the search again reads \"$seen\", without the criteria kept (likeness $likeness)"
# Equal to 20 mm: the two thin walls.
search_thickness 1 20 typed2 2
dialog_aside "$dlg"
park
shot thin
expect_grey_at thin "$t1 $b1 $t3 $b3" "the walls 20 mm thick are not the highlighted ones"

# Shift+F10 leaves the identify; the highlight goes with it.
xdotool windowfocus "$win"
xdotool key shift+F10
expect_prompt "$menu_prompt"
park
shot left
expect_grey_at left "" "walls stay highlighted after the identify"
expect_lines left 220 40 8 "the four walls are not all drawn after the identify" across
echo "ok"
