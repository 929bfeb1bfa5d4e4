#!/usr/bin/env bash
# The plan of a storey generated from its walls, with real X events on a
# virtual display: the ZAK switch, Shift+F3 the walls menu, F5 a wall in a
# new zone 1 (F5 Šířka 40), then Shift+F2 the plan layers command (its prompt read by
# OCR). Shift+F1 fills walls with their colour (the info line says so), F4
# and the typed name PLAN give four layers of their own (the prompt names
# them); Shift+F9 generates, and with the fills shown (the switch bar's V)
# the wall's outline on PLANH shows filled between its sides. Exit 77: Xvfb, xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2ePlanLayers$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
menu_prompt="Kreslete dvojčáry nebo zvolte funkci"
root="Počáteční bod čáry"
plan_prompt="Generovat 2D: nastavte, Shift+F9 generuje"
targets="Cíl: hladiny PLAN2, PLANA, PLANH, PLANS."

new_drawing "$name"
park
shot empty
walls_menu
walls_in_new_zone 40
work_click 60 200
work_click 180 200
xdotool key shift+F10
expect_prompt "Počáteční bod stěny"
xdotool key shift+F10
expect_prompt "$menu_prompt"
park
shot wall
expect_lines wall 100 40 2 "the wall has not two sides" across
read -r top bottom <<<"$lines"

mid=$(((top + bottom) / 2))
expect_dark wall 30 $((mid - 2)) 40 5 "the wall is filled before the plan is made"

xdotool key shift+F2
expect_prompt "$plan_prompt"
xdotool key shift+F1
expect_info "Stěny se vyplní svou barvou"
xdotool key F4
expect_prompt "Název cílových vrstev"
typed PLAN
expect_prompt "$targets"
xdotool key shift+F9
expect_prompt "$targets"
# The switch bar's V shows the fills.
click_at "$win" 652 413
sleep 0.6
park
shot plan
expect_lit plan 30 $((mid - 2)) 40 5 60 "the plan's fill of the wall does not show"
xdotool key shift+F10
expect_prompt "$menu_prompt"
xdotool key shift+F10
expect_prompt "$root"
echo "ok"
