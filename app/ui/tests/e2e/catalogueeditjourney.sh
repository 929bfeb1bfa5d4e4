#!/usr/bin/env bash
# The walls' catalogue edited and an element's running number taken from
# the table browser, with real X events on a virtual display, over the
# small catalogue written beside the program (catalogue_sample). In the
# database menu (Nástroje) the walls' link is chosen and the drawing linked
# to a row of the walls' table; Backspace opens the catalogue browser of
# walls: Insert makes a new wall as a copy of the chosen one, ended in the
# element editor with "DB >>" and on its data page with "Dokončit"; the
# browser is still there, the new wall in its tree; its name typed in Czech
# in the property frame renames it in the tree; Ctrl+Delete asks with that
# name, and Yes deletes it. Then the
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
sample_catalogue
czech="Příliš žluťoučký kůň úpěl ďábelské ódy"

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
window_shot "$editor" editor
# "DB >>" ends the editor: the new wall is stored and picked in the tree.
click_at "$editor" 852 657
wait_closed "$editor" "of the element editor"
# The element's data page follows, its new identifier filled in; Dokončit.
page=$(other_window --name . 100)
[ -n "$page" ] || fail "no element data page after the element editor"
window_shot "$page" page
click_at "$page" 494 430
wait_closed "$page" "of the element's data"
browser=$(wait_dialog "Výběr stavebního prvku - \\[Stěny\\]")
[ -n "$browser" ] || fail "the catalogue browser is not there after the new wall"
window_shot "$browser" made
[ "$(pictures_differ picked made 260x250+0+40)" -gt 200 ] || fail "the new wall is not in the tree"
# Renamed in Czech in the property frame's name; leaving the field stores it.
click_at "$browser" 414 134
xdotool key ctrl+a
xdotool type --delay 40 "$czech"
xdotool key Tab
window_shot "$browser" renamed
[ "$(pictures_differ made renamed 260x250+0+40)" -gt 200 ] || fail "the new name is not in the tree"

# Ctrl+Delete asks; Yes (Alt+A, "Ano") deletes the new wall.
xdotool key ctrl+Delete
question=""
for _ in $(seq 100); do
  question=$(xdotool search --onlyvisible --classname . 2>/dev/null | grep -vx "$win" | grep -vx "$browser" | head -1)
  [ -n "$question" ] && break
  sleep 0.1
done
[ -n "$question" ] || fail "Ctrl+Delete asked nothing"
# The question names the wall by its new Czech name.
sleep 0.5
asked=$(window_text question "$question")
shotpy match "Přejete si stavební element \"$czech\" vymazat?" "$asked" 0.7 >/dev/null ||
  fail "the question reads \"$asked\""
xdotool key alt+a
for _ in $(seq 100); do
  xdotool search --onlyvisible --classname . 2>/dev/null | grep -qx "$question" || break
  sleep 0.1
done
xdotool search --onlyvisible --classname . 2>/dev/null | grep -qx "$question" && fail "Yes did not close the question"
# The tree is drawn again after the question has gone: waited for.
for _ in $(seq 20); do
  window_shot "$browser" deleted
  [ "$(pictures_differ picked deleted 260x75+0+40)" -lt 200 ] && break
  sleep 0.4
done
[ "$(pictures_differ picked deleted 260x75+0+40)" -lt 200 ] || fail "the tree after deleting is not as before the new wall"
xdotool key Escape
wait_closed "$browser" "of the catalogue"
expect_prompt "Zvolte funkci databáze"

# The running number's link: the drawing linked to the first number.
link_drawing F7 CISLA
shot numbers-linked
# Out of the database menu, the files menu and the root's second page.
xdotool key shift+F10
expect_prompt "Vyberte funkci"
xdotool key shift+F10
expect_prompt "Počáteční bod čáry"
xdotool key shift+F10
sleep 0.5

# A wall from the walls menu, identified; Shift+F5 its element data dialog.
wall_across 20
read -r top _ <<<"$lines"
element_data_at "$top"
# The running number's field ("Číslo prvku", N1 from the drawing's link):
# Backspace opens the table browser on CISLA at N1; Down and Enter choose N2.
field_text() {
  convert "$work/$1.png" -crop 60x20+96+409 +repage -colorspace gray -scale 400% "$work/field.png"
  tesseract "$work/field.png" - -l eng --psm 7 -c tessedit_char_whitelist=N0123456789 2>/dev/null | tr -d ' \n'
}
[ "$(field_text dialog)" = N1 ] || fail "the number's field shows \"$(field_text dialog)\", not N1"
click_at "$dlg" 150 418
xdotool key BackSpace
table=$(wait_dialog "DB editor")
[ -n "$table" ] || fail "Backspace in the number's field opened no table browser"
window_shot "$table" table
xdotool key Down
window_shot "$table" second
[ "$(pictures_differ table second 210x60+14+82)" -gt 500 ] || fail "Down did not move the red row to the second number"
xdotool key Return
wait_closed "$table" "of the table"
window_shot "$dlg" filled
[ "$(field_text filled)" = N2 ] || fail "the number's field shows \"$(field_text filled)\", not N2"
echo "ok"
