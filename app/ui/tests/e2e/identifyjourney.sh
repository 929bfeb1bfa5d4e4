#!/usr/bin/env bash
# A wall's settings taken over by identifying it, with real X events on a
# virtual display: the ZAK switch, Shift+F3 the walls menu, F5 (a new zone
# 1 for the first wall) and F5 Šířka 20 a thin wall, F5 Šířka 60 a thick
# one below it. F1 of the walls menu is the identify pick (its prompt read
# by OCR); a click on the thin wall's side shows its menu and draws it grey,
# F8 its heights and Shift+F8 takes its heights and width over (the info
# line says so). Back in the walls menu, F5 draws a third wall: it is as
# thin as the first. Exit 77: Xvfb, xdotool, ImageMagick or tesseract with
# Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eIdentify$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
menu_prompt="Kreslete dvojčáry nebo zvolte funkci"

# A straight wall across the work window at the row.
wall_at() {
  work_click 60 "$1"
  work_click 420 "$1"
  xdotool key shift+F10
  expect_prompt "Počáteční bod stěny"
}
new_drawing "$name"
park
shot empty
walls_menu
# The first wall asks for its zone: a new one.
walls_in_new_zone 20
wall_at 140
xdotool key F5
expect_prompt "Zadejte šířku"
typed 60
expect_prompt "Počáteční bod stěny"
wall_at 266
xdotool key shift+F10
expect_prompt "$menu_prompt"
park
shot walls
# The sides of the walls across the columns 220..260, top to bottom.
expect_lines walls 220 40 4 "the two walls have not two sides each" across
read -r thin_top thin_bottom thick_top thick_bottom <<<"$lines"
thin=$((thin_bottom - thin_top))
thick=$((thick_bottom - thick_top))
[ "$thick" -gt $((thin + 6)) ] || fail "the thick wall is $thick high, the thin one $thin"

# F1 identifies: a click on the thin wall's upper side.
xdotool key F1
expect_prompt "Ukažte prvek k identifikaci"
work_click 240 "$thin_top"
expect_prompt "Zvolte, co převzít, nebo ukažte další prvek"
park
shot identified
expect_changed walls identified 40 $((thin_top - 10)) 400 $((thin + 20)) 40 "the identified wall is not highlighted"
xdotool key F8
xdotool key shift+F8
expect_info "Převzaty výšky a tloušťka stěny"
# Shift+F10 leaves the heights, a second one the identify.
xdotool key shift+F10
expect_prompt "Zvolte, co převzít, nebo ukažte další prvek"
xdotool key shift+F10
expect_prompt "$menu_prompt"

# A third wall now has the thin wall's width.
xdotool key F5
expect_prompt "Počáteční bod stěny"
wall_at 392
xdotool key shift+F10
expect_prompt "$menu_prompt"
park
shot third
expect_lines third 220 40 6 "the three walls have not two sides each" across
read -r _ _ _ _ third_top third_bottom <<<"$lines"
third=$((third_bottom - third_top))
[ "$third" -ge $((thin - 2)) ] && [ "$third" -le $((thin + 2)) ] ||
  fail "the third wall is $third high, not $thin like the identified one"
xdotool key shift+F10
echo "ok"
