#!/usr/bin/env bash
# The screen picture from the file menu (Soubor > Export obrázku) with real
# X events on a virtual display: an upright line drawn, then the 100-pixel
# box chosen (F3) and saved as the drawing's preview picture beside it
# (Shift+F3, a click left of the line): a 100 x 100 bitmap with the line in
# it. Then the drawing window (F1) into a bitmap file with a Czech name
# (Shift+F2): the work window's size, the line at its place; the same name
# again asks before overwriting. Then a rectangle onto the clipboard
# (F2, F10, two corners): the rectangle is asked again until Shift+F10, and
# the prompts lead back to the root menu. Exit 77: Xvfb, xdotool,
# ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2ePicture$$"
pic="Příliš žluťoučký kůň$$"
folder=$(realpath "$home/dwg")
extra_cleanup() {
  find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null
  rm -f "$folder/$pic.BMP"
}
root="Počáteční bod čáry nebo funkční klávesa"
menu_prompt="Zvolte oblast a výstup obrazu"

# The width and height of a bitmap file, and how many of its pixels are
# neither black nor the darkest background.
bmp_size() { identify -format "%w %h" "$1" 2>/dev/null; }
bmp_lit() { convert "$1" -colorspace Gray -threshold 50% -format "%[fx:int(mean*w*h+0.5)]" info: 2>/dev/null; }

new_drawing "$name"
work_click 300 150
work_click 300 350
xdotool key shift+F10
expect_prompt "$root"
park
settled_shot drawn
expect_lines drawn 225 40 1 "the upright line is not drawn"
read -r line_x <<<"$lines"

menu Soubor 10 1
expect_prompt "$menu_prompt"
shot picture_menu
xdotool key F3
expect_info "čtverec 100 x 100"
xdotool key shift+F3
expect_prompt "Zadejte levý dolní roh čtverce"
# The box's lower-left corner 40 pixels left of the line, at 300 from the top.
work_click $((line_x - 40)) 300
expect_info "Obraz uložen do souboru"
expect_prompt "$menu_prompt"
preview=$(find "$home/dwg" -maxdepth 1 -iname "$name.BMP" | head -1)
[ -n "$preview" ] || fail "no preview picture $name.BMP beside the drawing"
[ "$(bmp_size "$preview")" = "100 100" ] || fail "the preview picture is $(bmp_size "$preview"), not 100 x 100"
lit=$(bmp_lit "$preview")
[ "${lit:-0}" -ge 50 ] || fail "the preview picture does not hold the line (${lit:-0} light pixels)"
cp "$preview" "$work/preview.bmp"
[ -n "${AD_E2E_SHOTS:-}" ] && convert "$preview" "$AD_E2E_SHOTS/$journey-preview.png"

# The drawing window into a file with a Czech name.
xdotool key F1
expect_info "celé okno výkresu"
xdotool key shift+F2
file_into_dialog "$folder/$pic.BMP" "the picture file"
expect_info "Obraz uložen do souboru"
[ -f "$folder/$pic.BMP" ] || fail "no picture file $folder/$pic.BMP was written"
[ "$(bmp_size "$folder/$pic.BMP")" = "$area_w $area_h" ] ||
  fail "the window's picture is $(bmp_size "$folder/$pic.BMP"), not the work window's $area_w x $area_h"
[ -n "${AD_E2E_SHOTS:-}" ] && convert "$folder/$pic.BMP" "$AD_E2E_SHOTS/$journey-window.png"
col=$(convert "$folder/$pic.BMP" -crop "1x40+${line_x}+225" -colorspace Gray -format "%[fx:maxima]" info:)
[ "$(echo "$col > 0.5" | bc)" = 1 ] || fail "the window's picture has no line at x $line_x"
# The same name again: the overwrite question, answered No, then the dialog
# again, cancelled.
xdotool key shift+F2
file_into_dialog "$folder/$pic.BMP" "the picture file again"
ask=$(wait_dialog)
[ -n "$ask" ] || fail "no question before overwriting the picture file"
xdotool key Escape
wait_closed "$ask" "of the overwrite question"
dlg=$(wait_dialog)
[ -n "$dlg" ] || fail "the dialog is not offered again after No"
xdotool key Escape
wait_closed "$dlg" "of the picture file"
expect_prompt "$menu_prompt"

# A rectangle onto the clipboard, asked again until Shift+F10.
xdotool key F2
expect_info "obdélník zadaný dvěma rohy"
xdotool key F10
expect_prompt "Zadejte první roh okna"
work_click $((line_x - 50)) 330
expect_prompt "Zadejte druhý roh okna"
work_click $((line_x + 50)) 170
expect_prompt "Zadejte první roh okna"
shot clipboard_asked_again
xdotool key shift+F10
expect_prompt "$menu_prompt"
xdotool key shift+F10
expect_prompt "$root"
park
settled_shot after
expect_lines after 225 40 1 "the line is not drawn after the picture"
echo "ok"
