#!/usr/bin/env bash
# A room named with a slip of the Ctrl key, with real X events on a virtual
# display: in a new zone 1 of the walls menu (ZAK, Shift+F3, F5), F9 rooms,
# F8 its outline by four points; at "Jméno místnosti" the user types "Obýv",
# Ctrl+A and "ací pokoj": the name is still asked and reads whole (no menu
# command ran, no window opened), Enter goes on to the label; the next room
# is offered the name the first one took, "Obývací pokoj". Exit 77: Xvfb,
# xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eRoomName$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }

new_drawing "$name"
room_up_to_its_name

# Ctrl+A between the letters: the name goes on, nothing else starts.
xdotool type --delay 60 "Obýv"
xdotool key ctrl+a
sleep 0.3
xdotool type --delay 60 "ací pokoj"
sleep 0.5
expect_prompt "Jméno místnosti: Obývací pokoj"
opened=$(other_window --classname . 10)
[ -z "$opened" ] || fail "a window opened while the name was typed: $(xdotool getwindowname "$opened")"
xdotool key Return
expect_prompt "Zadejte počáteční bod textu"
opened=$(other_window --classname . 10)
[ -z "$opened" ] || fail "a window opened after the name: $(xdotool getwindowname "$opened")"
work_click 150 220
sleep 0.5
xdotool key shift+F10
expect_prompt "Ukažte bod uvnitř místnosti"
park
shot labelled

# The next room is offered the last name given: the first room's, whole.
xdotool key F8
for p in "120 160" "360 160" "360 280" "120 280"; do
  work_click $p
done
xdotool key shift+F10
expect_prompt "Jméno místnosti: Obývací pokoj"
echo "ok"
