#!/usr/bin/env bash
# Walls in 3D, with real X events on a virtual display: the ZAK switch,
# Shift+F3 the walls menu, F5 a wall in a new zone 1 (F5 Šířka 40), made 60
# high with the change command (F10, Shift+F4) and seen in the isometric
# view standing as its 3D faces (a new drawing's wall display). In that
# view the walls menu's F2 (wall display) and F1 draw the wall as its plan
# lines (the info line says so), F1 again as its faces, F1 as lines. Shift+F3 the 3D layers command: the prompt names the
# zone's targets (read by OCR); F4 and the typed name M give layers of their
# own (the prompt names them), Shift+F9 generates, and the wall's faces
# stand on those layers. Exit 77: Xvfb, xdotool, ImageMagick or tesseract
# with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eModelLayers$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
menu_prompt="Kreslete dvojčáry nebo zvolte funkci"
root="Počáteční bod čáry"
root3d="Kreslit lze jen v půdorysu"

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
# The wall made 60 high with the change command.
wall_top_by_change 60 160 300
xdotool key shift+F10
expect_prompt "$root"
isometric_view
shot standing
xdotool key shift+F10
expect_prompt "Vyberte funkci 3D"
xdotool key ctrl+c
expect_prompt "$root3d"

# The wall display in the isometric view: the new drawing's walls stand
# as their faces; F1 draws them as their plan lines, F1 as faces again,
# F1 as plan lines.
xdotool key shift+F3
expect_prompt "$menu_prompt"
xdotool key F2
sleep 0.5
xdotool key F1
expect_info "Stěny se kreslí jen svými čarami půdorysu."
park
shot flat
expect_changed standing flat 0 0 "$area_w" "$area_h" 40 "the new drawing's wall does not stand as its faces"
xdotool key F1
expect_info "Stěny v pohledech se kreslí ve 3D."
park
shot faces
expect_changed flat faces 0 0 "$area_w" "$area_h" 40 "the wall does not show its faces"
xdotool key F1
expect_info "Stěny se kreslí jen svými čarami půdorysu."
park
shot lines
expect_changed faces lines 0 0 "$area_w" "$area_h" 40 "the wall's faces did not go"
xdotool key shift+F10
expect_prompt "$menu_prompt"

# The 3D layers of the zone on layers named M.
xdotool key shift+F3
expect_prompt "Cíl: hladiny zóny 1PL3, 1SM3."
xdotool key F4
expect_prompt "Název cílových vrstev (nejvýše 5 znaků):"
typed M
expect_prompt "Cíl: hladiny 1MP3, 1MS3."
xdotool key shift+F9
expect_prompt "Cíl: hladiny 1MP3, 1MS3."
park
shot model
expect_changed lines model 0 0 "$area_w" "$area_h" 40 "the wall's faces are not on the new layers"
xdotool key shift+F10
expect_prompt "$menu_prompt"
xdotool key shift+F10
expect_prompt "$root3d"
echo "ok"
