#!/usr/bin/env bash
# The catalogue browser with real X events on a virtual display, over a
# small catalogue written beside the program (catalogue_sample): the
# database menu (Nástroje) chooses the windows' link from the link list,
# its F3 links the drawing to a row of the windows' table (file dialog and
# record browser), Backspace opens the catalogue browser, whose tree shows
# the window named in Czech; picked, its 3D object shows in the preview;
# confirmed, it is the drawing's current window: the menu names its code,
# and the browser opened again starts on it. Exit 77: Xvfb, xdotool,
# ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
catalogue_drawing "E2eCatalogue$$"
# Shift+F2: the link list; F3 is its second line from the file, the windows.
xdotool key shift+F2
expect_prompt "Zvolte databázové spojení"
shot links
xdotool key F3
expect_info "Okna Příliš žluťoučký kůň"
shot windowlink
xdotool key shift+F10
expect_prompt "Zvolte funkci databáze"
# F3: the drawing linked to a row of the windows' table.
xdotool key F3
file_into_dialog "OKNA.DBF" F3
records=$(wait_dialog)
[ -n "$records" ] || fail "F3 opened no record browser"
window_shot "$records" records 1
# The rows come sorted by their key: the third, F3, is linked.
xdotool key Down Down Return
wait_closed "$records" "of the records"
expect_info "Spojení OKNA"
shot linked
# Backspace: the catalogue browser of the current link's kind, windows;
# its picture named `$1`.
open_browser() {
  xdotool key BackSpace
  browser=$(wait_dialog "Výběr stavebního prvku - \\[Okno\\]")
  [ -n "$browser" ] || fail "Backspace opened no catalogue browser ($1)"
  window_shot "$browser" "$1" 1
}
open_browser browser
# The Czech window is the tree's last line; End picks it, OK takes it.
xdotool key End
window_shot "$browser" picked
[ "$(pictures_differ browser picked 260x250+0+40)" -gt 200 ] || fail "picking the Czech window changed nothing in the tree"
# Its 3D symbol has a 3D object beside it: the preview shows it turned in 3D.
[ "$(pictures_differ browser picked 240x90+8+335)" -gt 5000 ] || fail "the preview does not show the window's 3D object"
click_at "$browser" 509 464
wait_closed "$browser" "of the catalogue"
expect_info "Spojení CZ1"
shot chosen
# Opened again, the browser starts on the chosen window.
open_browser reopened
[ "$(pictures_differ picked reopened 640x440+0+40)" -lt 200 ] || fail "the browser opened again does not start on the chosen window"
xdotool key Escape
wait_closed "$browser" "of the catalogue"
echo "ok"
