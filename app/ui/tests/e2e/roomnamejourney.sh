#!/usr/bin/env bash
# A room's name ended with a slip of the Ctrl key, with real X events on a
# virtual display: in a new zone 1 of the walls menu (ZAK, Shift+F3, F5),
# F9 rooms, F8 its outline by four points; at "Jméno místnosti" the first
# room is named "Obývací pokoj" with Enter. The next room is offered that
# name; Ctrl+A there ends the name as a function key does: the label is
# asked at once (no menu command ran, no window opened) and the room stays
# unnamed. The room after it is offered "Obývací pokoj" whole, the offered
# name untouched by the key. Exit 77: Xvfb, xdotool, ImageMagick or
# tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eRoomName$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }

new_drawing "$name"
room_up_to_its_name

xdotool key --delay 40 $(printf 'BackSpace %.0s' $(seq 40))
xdotool type --delay 60 "Obývací pokoj"
sleep 0.3
expect_prompt "Jméno místnosti: Obývací pokoj"
xdotool key Return
expect_prompt "Zadejte počáteční bod textu"
work_click 150 220
sleep 0.5
xdotool key shift+F10
expect_prompt "Ukažte bod uvnitř místnosti"

# The next room: Ctrl+A on the offered name ends the name step.
xdotool key F8
for p in "120 160" "360 160" "360 280" "120 280"; do
  work_click $p
done
xdotool key shift+F10
expect_prompt "Jméno místnosti: Obývací pokoj"
xdotool key ctrl+a
expect_prompt "Zadejte počáteční bod textu"
opened=$(other_window --classname . 10)
[ -z "$opened" ] || fail "a window opened on Ctrl+A: $(xdotool getwindowname "$opened")"
work_click 240 200
sleep 0.5
xdotool key shift+F10
expect_prompt "Ukažte bod uvnitř místnosti"
park
shot labelled

# The room after it is offered the last name given, whole.
xdotool key F8
for p in "160 180" "320 180" "320 260" "160 260"; do
  work_click $p
done
xdotool key shift+F10
expect_prompt "Jméno místnosti: Obývací pokoj"
echo "ok"
