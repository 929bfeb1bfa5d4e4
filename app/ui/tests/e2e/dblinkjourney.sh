#!/usr/bin/env bash
# The database menu from the Nástroje menu with real X events on a virtual
# display: its keys and prompt (read by OCR); F6 without a configured
# default article table asks for the link's text, a Czech text typed there
# becomes the current link's text (F6 again starts from it); Shift+F2 opens
# the link choice and Shift+F10 comes back to the menu; Shift+F10 ends it.
# Exit 77: Xvfb, xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eDbLink$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }

new_drawing "$name"
park
menu Nástroje 4
expect_prompt "Zvolte funkci databáze"
shot menu
xdotool key F6
expect_prompt "Text databázového spojení"
for _ in $(seq 20); do xdotool key BackSpace; done
xdotool type --delay 60 "Žluťoučký kůň"
shot typed
xdotool key Return
expect_prompt "Zvolte funkci databáze"
# F6 again: the editor starts from the link's stored text; Esc keeps it.
xdotool key F6
expect_prompt "Text databázového spojení: Žluťoučký kůň"
shot stored
xdotool key Escape
expect_prompt "Zvolte funkci databáze"
xdotool key shift+F2
expect_prompt "Zvolte databázové spojení"
shot choose
xdotool key shift+F10
expect_prompt "Zvolte funkci databáze"
# The menu item reaches the database through the files menu's key, where
# Shift+F10 returns.
xdotool key shift+F10
expect_prompt "Vyberte funkci"
echo "ok"
