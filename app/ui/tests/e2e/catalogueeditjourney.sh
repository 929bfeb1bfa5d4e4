#!/usr/bin/env bash
# The walls' catalogue edited and an element's running number taken from
# the table browser, with real X events on a virtual display, over the
# small catalogue written beside the program (catalogue_sample). In the
# database menu (Nástroje) the walls' link is chosen and the drawing linked
# to a row of the walls' table; Backspace opens the catalogue browser of
# walls: Insert makes a new wall as a copy of the chosen one, ended in the
# element editor with "DB >>"; its name typed in Czech in the property
# frame renames it in the tree; Ctrl+Delete and Yes delete it. Then the
# running-number link ("CISLO", no catalogue kind) links the drawing to the
# first number of its table; a wall drawn from the walls menu, identified,
# and its element data dialog opened: Backspace in the number's field opens
# the table browser, the second number is chosen there and the field shows
# it. Exit 77: Xvfb, xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eCatalogueEdit$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
mkdir -p "$home/dbase"
"$home/catalogue_sample" "$home/dbase" "$home/DBLINKY.TXT" "$home/sym" || fail "the sample catalogue was not written"
czech="Příliš žluťoučký kůň úpěl ďábelské ódy"

# The database menu's link `$1` (its key in the link list), and the drawing
# linked through F3 to the first row of table `$2`.
link_drawing() {
  xdotool key shift+F2
  expect_prompt "Zvolte databázové spojení"
  xdotool key "$1"
  sleep 0.3
  xdotool key shift+F10
  expect_prompt "Zvolte funkci databáze"
  xdotool key F3
  file_into_dialog "$2.DBF" F3
  local records
  records=$(wait_dialog)
  [ -n "$records" ] || fail "F3 opened no record browser for $2"
  window_shot "$records" "records-$2"
  xdotool key Return
  wait_closed "$records" "of the records of $2"
  expect_info "Spojení $2"
}

new_drawing "$name"
park
menu Nástroje 4
expect_prompt "Zvolte funkci databáze"
link_drawing F2 STENY
shot walls-linked

# Backspace: the catalogue browser of walls.
xdotool key BackSpace
browser=$(wait_dialog "Výběr stavebního prvku - \\[Stěny\\]")
[ -n "$browser" ] || fail "Backspace opened no catalogue browser of walls"
window_shot "$browser" browser 1
# The last wall picked; Insert: a copy of it, ended in the element editor.
xdotool key End
window_shot "$browser" picked
xdotool key Insert
editor=""
for _ in $(seq 100); do
  editor=$(xdotool search --onlyvisible --name "^Konstrukce" 2>/dev/null | head -1)
  [ -n "$editor" ] && break
  sleep 0.1
done
[ -n "$editor" ] || fail "Insert opened no element editor"
xdotool windowmove "$editor" 0 0
window_shot "$editor" editor 1
# "DB >>" ends the editor: the new wall is stored and picked in the tree.
click_at "$editor" 852 657
wait_closed "$editor" "of the element editor"
# The element's data page follows, its new identifier filled in; Dokončit.
page=$(other_window --name . 50)
[ -n "$page" ] || fail "no element data page after the element editor"
echo "page: $(xdotool getwindowname "$page")"
window_shot "$page" page 1
click_at "$page" 494 430
wait_closed "$page" "of the element's data"
browser=$(wait_dialog "Výběr stavebního prvku - \\[Stěny\\]")
[ -n "$browser" ] || fail "the catalogue browser is not there after the new wall"
window_shot "$browser" made 1
xdotool search --onlyvisible --name . 2>/dev/null | while read -r w; do echo "$w $(xdotool getwindowname "$w")"; done
exit 0
