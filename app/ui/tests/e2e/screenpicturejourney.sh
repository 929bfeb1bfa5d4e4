#!/usr/bin/env bash
# The screen picture from the file menu (Soubor > Export obrázku) with real
# X events on a virtual display: an upright line drawn, then the 100-pixel
# box chosen (F3) and saved as the drawing's preview picture beside it
# (Shift+F3, a click on the line's foot): a 100 x 100 bitmap with the line
# up its left edge. Then the drawing window (F1) into a bitmap file with a Czech name
# (Shift+F2): the work window's size, the line at its place; the same name
# again asks before overwriting. Then a rectangle onto the clipboard
# (F2, F10, two corners): the rectangle is asked again until Shift+F10, and
# the prompts lead back through the file menu to the root menu. Exit 77: Xvfb, xdotool,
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
# The box's lower-left corner clicked just left of the line, at 300 from the
# top: the click snaps onto the line's grid point.
work_click $((line_x - 20)) 300
expect_info "Obraz uložen do souboru"
expect_prompt "$menu_prompt"

preview=$(find "$home/dwg" -maxdepth 1 -iname "$name.BMP" | head -1)
[ -n "$preview" ] || fail "no preview picture $name.BMP beside the drawing"
[ "$(bmp_size "$preview")" = "100 100" ] || fail "the preview picture is $(bmp_size "$preview"), not 100 x 100"
lit=$(bmp_lit "$preview")
[ "${lit:-0}" -ge 50 ] || fail "the preview picture does not hold the line (${lit:-0} light pixels)"
edge=$(convert "$preview" -crop 1x100+0+0 -colorspace Gray -format "%[fx:int(mean*100+0.5)]" info:)
[ "${edge:-0}" -ge 50 ] || fail "the line is not up the preview picture's left edge (${edge:-0} light pixels there)"
[ -n "${AD_E2E_SHOTS:-}" ] && convert "$preview" "$AD_E2E_SHOTS/$journey-preview.png"

# The drawing window into a file with a Czech name.
xdotool key F1
expect_info "celé okno výkresu"
xdotool key shift+F2
file_into_dialog "$folder/$pic.BMP" "the picture file"
expect_info "Obraz uložen do souboru"
[ -f "$folder/$pic.BMP" ] || fail "no picture file $folder/$pic.BMP was written"
# The work window's size as the picture finds it (its edge may count or not).
read -r pw ph <<<"$(bmp_size "$folder/$pic.BMP")"
[ $((pw - area_w)) -ge 0 ] && [ $((pw - area_w)) -le 1 ] && [ $((ph - area_h)) -ge 0 ] && [ $((ph - area_h)) -le 1 ] ||
  fail "the window's picture is $pw x $ph, not the work window's $area_w x $area_h"
[ -n "${AD_E2E_SHOTS:-}" ] && convert "$folder/$pic.BMP" "$AD_E2E_SHOTS/$journey-window.png"
col=$(convert "$folder/$pic.BMP" -crop "1x40+${line_x}+225" -colorspace Gray -format "%[fx:maxima]" info:)
[ "$(echo "$col > 0.5" | bc)" = 1 ] || fail "the window's picture has no line at x $line_x"
# The same name again: the overwrite question, answered No (Escape), keeps
# the file as it was and the dialog open; cancelled, back at the menu.
before=$(stat -c %Y.%s "$folder/$pic.BMP")
xdotool key shift+F2
dlg=$(wait_dialog)
[ -n "$dlg" ] || fail "the picture file dialog did not open again"
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 40 "$folder/$pic.BMP"
# The overwrite question: a window that was not there before Return (the
# name's completion list, shown while typing, is among those before),
# waited for: a loaded machine may take seconds to show it.
sleep 0.5
shown_before=$(xdotool search --onlyvisible --name . 2>/dev/null | sort)
xdotool key Return
asked=""
for _ in $(seq 150); do
  asked=$(comm -13 <(printf '%s\n' "$shown_before") <(xdotool search --onlyvisible --name . 2>/dev/null | sort) | head -1)
  [ -n "$asked" ] && break
  sleep 0.1
done
[ -n "$asked" ] || fail "no question came for the picture file that is there"
sleep 0.5
shot overwrite_asked
xdotool key Escape
sleep 0.5
xdotool search --onlyvisible --name "." 2>/dev/null | grep -qx "$dlg" || fail "the dialog did not stay open after No"
# Cancelled. A loaded machine may show the question late, so the first
# Escape can meet it rather than the dialog: Escape is given again while
# the dialog stays (the file's own check below still holds).
xdotool key Escape
for _ in 1 2; do
  sleep 1
  xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$dlg" || break
  xdotool key Escape
done
wait_closed "$dlg" "of the picture file"
[ "$(stat -c %Y.%s "$folder/$pic.BMP")" = "$before" ] || fail "the picture file was overwritten after No"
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
# The command ends in the file menu that the menu item went through.
xdotool key shift+F10
expect_prompt "Vyberte funkci"
xdotool key shift+F10
expect_prompt "$root"
park
settled_shot after
expect_lines after 225 40 1 "the line is not drawn after the picture"
echo "ok"
