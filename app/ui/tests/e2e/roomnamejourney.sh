#!/usr/bin/env bash
# A room named with a slip of the Ctrl key, with real X events on a virtual
# display: in a new zone 1 of the walls menu (ZAK, Shift+F3, F5), F9 rooms,
# F8 its outline by four points; at "Jméno místnosti" the user types "Obýv",
# Ctrl+A and "ací pokoj": the name is still asked (no menu command ran, no
# window opened), Enter gives the label, and the element data dialog of the
# room shows the whole name "Obývací pokoj". Exit 77: Xvfb, xdotool,
# ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eRoomName$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
menu_prompt="Kreslete dvojčáry nebo zvolte funkci"
room_prompt="Ukažte bod uvnitř místnosti"

new_drawing "$name"
walls_menu
walls_in_new_zone 20
xdotool key shift+F10
expect_prompt "$menu_prompt"
# The snap to the grid off, so that the corners land where clicked.
click_at "$win" 651 287
expect_info "Rastr pro uchopení vypnut"
xdotool key F9
expect_prompt "$room_prompt"
xdotool key F8
for p in "80 120" "400 120" "400 320" "80 320"; do
  work_click $p
done
xdotool key shift+F10
expect_prompt "Jméno místnosti"

# Ctrl+A between the letters: the name goes on, nothing else starts.
xdotool type --delay 60 "Obýv"
xdotool key ctrl+a
sleep 0.3
xdotool type --delay 60 "ací pokoj"
sleep 0.5
expect_prompt "Jméno místnosti"
shot typed
opened=$(other_window --classname . 10)
[ -z "$opened" ] || fail "a window opened while the name was typed: $(xdotool getwindowname "$opened")"
xdotool key Return
expect_prompt "Zadejte počáteční bod textu"
opened=$(other_window --classname . 10)
[ -z "$opened" ] || fail "a window opened after the name: $(xdotool getwindowname "$opened")"
work_click 150 220
sleep 0.5
xdotool key shift+F10
sleep 0.5
xdotool key shift+F10
expect_prompt "$menu_prompt"
park
shot labelled

# The room's element data show the name it was given, whole.
xdotool key F1
expect_prompt "Ukažte prvek k identifikaci"
work_click 240 120
expect_prompt "Zvolte, co převzít, nebo ukažte další prvek"
xdotool key shift+F5
dlg=$(other_window --classname . 40)
[ -n "$dlg" ] || fail "the element data dialog did not open"
shown=$(window_text data "$dlg")
want="Obývací pokoj"
likeness=$(shotpy match "$want" "$shown") ||
  fail "the room's data read \"$shown\", without \"$want\" (likeness $likeness, picture data)"
echo "ok"
