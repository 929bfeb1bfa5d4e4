#!/usr/bin/env bash
# The 3D layers of a storey generated from its walls, with real X events on a
# virtual display: the ZAK switch, Shift+F3 the walls menu, F5 a wall in a
# new zone 1 (F5 Šířka 40), seen in the isometric view as its plan lines.
# Back in the plan, Shift+F3 the walls menu again and Shift+F3 the 3D layers
# command: the prompt names the zone's targets (read by OCR); F4 and the
# typed name M give layers of their own (the prompt names them), Shift+F9
# generates. In the isometric view the wall now stands as its faces: its
# top edges show above the plan lines. Exit 77: Xvfb, xdotool, ImageMagick
# or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eModelLayers$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
menu_prompt="Kreslete dvojčáry nebo zvolte funkci"
root="Počáteční bod čáry"

new_drawing "$name"
park
shot empty
walls_menu
walls_in_new_zone 40
work_click 60 300
work_click 260 300
xdotool key shift+F10
expect_prompt "Počáteční bod stěny"
xdotool key shift+F10
expect_prompt "$menu_prompt"
xdotool key shift+F10
expect_prompt "$root"
# The wall made 60 high with the change command (F10, Shift+F4 the top).
xdotool key F10
sleep 0.5
xdotool key shift+F4
sleep 0.5
typed 60
work_click 160 300
sleep 0.5
shot changed
xdotool key shift+F10
expect_prompt "$root"
isometric_view
shot flat
xdotool key F1
xdotool key shift+F10
expect_prompt "Vyberte funkci 3D"
xdotool key ctrl+c
expect_prompt "$root"

xdotool key shift+F3
expect_prompt "$menu_prompt"
xdotool key shift+F3
expect_prompt "Cíl: vrstvy zóny 1PL3, 1SM3."
xdotool key F4
expect_prompt "Název cílových vrstev (nejvýše 5 znaků):"
typed M
expect_prompt "Cíl: vrstvy 1MP3, 1MS3."
xdotool key shift+F9
expect_prompt "Cíl: vrstvy 1MP3, 1MS3."
park
shot generated
xdotool key shift+F10
expect_prompt "$menu_prompt"
xdotool key shift+F10
expect_prompt "$root"
isometric_view
shot model
# The faces add the wall's top: the picture changes where the plan lines
# alone left the view empty.
expect_changed flat model 0 0 "$area_w" "$area_h" 40 "the wall's faces do not show in the isometric view"
xdotool key F1
xdotool key shift+F10
expect_prompt "Vyberte funkci 3D"
xdotool key ctrl+c
expect_prompt "$root"
echo "ok"
