#!/usr/bin/env bash
# The element catalogue that ships with the program, with real X events on a
# virtual display, as a new user meets it: no catalogue is written for the
# journey. In a new drawing the database menu (Nástroje > Databáze) says
# that its standard link is none of the catalogue's (Backspace), then
# chooses the windows' link from the shipped link list (Shift+F2, F3); Backspace
# opens the catalogue browser of windows on the shipped tables: its tree
# lists the windows by their Czech names and sizes. The last, the window
# 1800×1500 (O1815), confirmed, is the drawing's current window: the info
# line names its key. The doors' link (F4) then opens the browser of doors
# with the interior and entrance doors. Exit 77: Xvfb, xdotool, ImageMagick
# or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eShipped$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
[ -f "$home/dbase/OKNA.DBF" ] && [ -f "$home/DBLINKY.TXT" ] || fail "no shipped catalogue beside the program"
new_drawing "$name"
park
menu Nástroje 4
expect_prompt "Zvolte funkci databáze"

# The link `$1` (its key in the shipped link list: F1 the standard link,
# then walls, windows, doors, ...) made current, its description `$2` on
# the info line, and back in the database menu.
choose_link() {
  xdotool key shift+F2
  expect_prompt "Zvolte databázové spojení"
  xdotool key "$1"
  expect_info "$2"
  xdotool key shift+F10
  expect_prompt "Zvolte funkci databáze"
}

# Backspace: the catalogue browser captioned `$1`; its picture `$2`, the
# text of its tree (read by OCR) in `tree`.
open_browser() {
  xdotool key BackSpace
  browser=$(wait_dialog "Výběr stavebního prvku - \\[$1\\]")
  if [ -z "$browser" ]; then
    shot nobrowser
    fail "Backspace opened no catalogue browser of $1; the info line reads: $(line_text nobrowser info)"
  fi
  window_shot "$browser" "$2" 1
  convert "$work/$2.png" -crop 260x250+0+40 +repage -colorspace gray -scale 300% "$work/$2-tree.png"
  tree=$(tesseract "$work/$2-tree.png" - -l ces --psm 6 2>/dev/null | tr '\n' ' ')
}

# Every word of `$2` is in the text `$1` (OCR reads "×" as it likes, so
# sizes are checked as numbers).
expect_words() {
  local w
  for w in $2; do
    grep -qi -- "$w" <<<"$1" || fail "the browser's tree does not show \"$w\"; it reads: $1"
  done
}

# Backspace on the standard link, which is none of the catalogue's: said so.
xdotool key BackSpace
expect_info "není spojením katalogu prvků"
shot nocataloguelink
choose_link F3 "Okna z katalogu prvků"
shot windowlink
open_browser Okno windows
expect_words "$tree" "jednokřídlé dvoukřídlé trojkřídlé 600 900 1200 1500 1800"
# End picks the last window, OK takes it.
xdotool key End
window_shot "$browser" picked
[ "$(pictures_differ windows picked 260x250+0+40)" -gt 200 ] || fail "picking the last window changed nothing in the tree"
click_at "$browser" 509 464
wait_closed "$browser" "of the windows"
expect_info "Spojení O1815"
shot chosen

choose_link F4 "Dveře z katalogu prvků"
open_browser Dveře doors
expect_words "$tree" "vnitřní vstupní dvoukřídlé 700 1000 1450 2100"
xdotool key Escape
wait_closed "$browser" "of the doors"
echo "ok"
