#!/usr/bin/env bash
# A two-storey house's roof and title block, as a newcomer makes them, with
# real X events on a virtual display: four walls in a new zone 1, four more
# above them in a new zone 2 (the wall command's Shift+F2 Zóna), the roof
# designer (walls menu Shift+F7) over the upper storey's walls, the sheet set
# (Soubor > Tisk, 1:50 and the sheet's middle) and the title block placed
# (Soubor > Razítko výkresu) while the upper storey is shown. The ground
# floor chosen again (the zone choice's F1) still shows the title block,
# and its print (Soubor > Tisk, F1, OK) holds the block's texts, as
# pdftotext reads them: the drawing's name and today's date. The roof
# designer used from the ground floor puts its roof where it shows: the
# info line says that the hidden roofs' layer came on, and the roof is
# drawn. Exit 77: Xvfb, xdotool, ImageMagick, tesseract with Czech or
# pdftotext missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
command -v pdftotext >/dev/null || exit 77
name="E2eStoreys$$"
extra_cleanup() { find "$home" -maxdepth 3 -iname "$name*" -delete 2>/dev/null; }
walls="Kreslete dvojčáry nebo zvolte funkci"
root="Počáteční bod čáry"

# The roof designer (started) over the walls around the work window's
# point `$3 $4` (the house's middle), the eaves at `$1`, OK in the roof
# editor; its info line `$2`.
roof_over_walls() {
  expect_prompt "bod uvnitř zdí"
  work_click "$3" "$4"
  expect_prompt "vnější líc zdí"
  typed "$1"
  local dlg
  dlg=$(wait_window "^Editor střechy$")
  [ -n "$dlg" ] || fail "the roof editor did not open: $(tail -3 "$work/err")"
  click_at "$dlg" 52 428  # "OK"
  wait_closed "$dlg" "of the roof editor (OK)"
  expect_info "$2"
}

# 1: the ground floor: four walls in a new zone 1.
new_drawing "$name"
walls_in_zone_one 5
wall_chain "100 80" "420 80" "420 320" "100 320" "100 80"
park
shot ground-walls

# 2: the upper storey: a new zone 2 from the wall command's zone choice,
# four walls above the ground floor's.
xdotool key shift+F2
new_zone 2
wall_chain "100 80" "420 80" "420 320" "100 320" "100 80"
xdotool key shift+F10
expect_prompt "$walls"
park
shot upper-walls

# 3: the roof over the upper storey's walls, seen inside them.
xdotool key shift+F7  # the walls menu's "Návrh"
roof_over_walls 5000 "Střecha je vložena, ploch krytiny: 4" 260 200
park
shot upper-roof
expect_changed upper-walls upper-roof 120 100 280 200 40 "the roof made on the upper storey is not drawn"
xdotool key shift+F10
expect_prompt "$walls"
xdotool key shift+F10
expect_prompt "$root"

# 4: the sheet first (Soubor > Tisk: 1:50 with F4 and the scales' F9, the
# sheet's middle on the house's): the window then shows the sheet, the
# house's middle in its middle. The house's outer faces from that picture.
plot_sheet_middle_at F9 260 200
xdotool key shift+F10
expect_prompt "$root"
park
shot sheet
mx=$((area_w / 2)) my=$((area_h / 2))
read -r -a cols <<<"$(shotpy columns "$work/sheet.ppm" $((my - 10)) 20 255,255,255)"
read -r -a rows <<<"$(shotpy rows "$work/sheet.ppm" $((mx - 10)) 20 255,255,255)"
[ "${#cols[@]}" -ge 2 ] && [ "${#rows[@]}" -ge 2 ] || fail "the house is not found in the middle of the sheet's view"
right=${cols[-1]} bottom=${rows[-1]}
echo "the house's right face at $right, its bottom face at $bottom"
# The title block with its lower right corner below the house's lower right
# corner: its lower edge runs below the house, where nothing else is drawn.
cx=$right cy=$((bottom + 40))
menu Soubor 19 1
dlg=$(wait_window '^Razítko výkresu$')
[ -n "$dlg" ] || fail "Soubor > Razítko výkresu opened no title block dialog: $(tail -3 "$work/err")"
window_shot "$dlg" titleblock 0.4
click_at "$dlg" 677 25  # OK
wait_closed "$dlg" "of the title block (OK)"
expect_prompt "Razítko: pravý dolní roh razítka"
work_click "$cx" "$cy"
expect_info "Razítko umístěno."
park
shot block
# Below the house (past its roof's eaves), left of the block's corner.
band="$((cx - 200)) $((bottom + 25)) 190 $((cy - bottom - 28))"
# shellcheck disable=SC2086
expect_changed sheet block $band 20 "the title block does not show below the house"

# 5: the ground floor chosen again (walls menu F5, Shift+F2 Zóna, F1): the
# title block made on the upper storey is still drawn below the house.
xdotool key shift+F3
expect_prompt "$walls"
xdotool key F5
expect_prompt "Počáteční bod stěny"
xdotool key shift+F2
expect_prompt "Vyberte zónu"
xdotool key F1
expect_prompt "Počáteční bod stěny"
xdotool key shift+F10
expect_prompt "$walls"
xdotool key shift+F10
expect_prompt "$root"
park
shot ground
# shellcheck disable=SC2086
expect_changed sheet ground $band 20 "the title block made on the upper storey is not drawn on the ground floor"
# The upper storey's roof went with it: inside the house the picture differs.
expect_changed sheet ground $((mx - 60)) $((my - 40)) 120 80 40 "the upper storey's roof is still drawn on the ground floor"

# 6: the ground floor's print (Soubor > Tisk, F1, OK): its texts hold the
# title block's, the drawing's name and today's date.
plot_pdf
[ -n "${AD_E2E_SHOTS:-}" ] && cp "$pdf" "$AD_E2E_SHOTS/$journey.pdf"
text=$(pdftotext "$pdf" - 2>/dev/null | tr -s ' \n' ' ')
echo "the PDF's texts: $text"
grep -q "$name" <<<"$text" && grep -q "$(date +%d.%m.%Y)" <<<"$text" ||
  fail "the ground floor's print holds no title block with the drawing's name $name and today's date: $text"
xdotool key shift+F10
expect_prompt "$root"

# 7: the roof designer used from the ground floor (Architektura > Střecha >
# Navrhnout střechu…, the entry before the menu's last): its roof goes into
# the roofs' layer, which the storey's choice had hidden; the layer comes
# on, the info line says so and the roof is drawn.
roof_design_menu
roof_over_walls 2500 "skrytá hladina střech zapnuta" "$mx" "$my"
park
shot ground-roof
expect_changed ground ground-roof $((mx - 60)) $((my - 40)) 120 80 40 "the roof made on the ground floor is not drawn"
xdotool key shift+F10
echo "ok"
