#!/usr/bin/env bash
# The layer preview from the layer menu (Pohled > Hladiny, Shift+F6) with
# real X events on a virtual display: two lines at a corner on the first
# layer (a window without width could not be zoomed to) and one line on a
# second layer; the first layer previewed alone, on a cleared area, zoomed
# to its contents with a margin, shows only its upright line, left of the
# middle. Then the first layer is written to a layer file with a Czech name
# (Shift+F4) and that file previewed (Shift+F5): the same upright line alone,
# the dialog offered again for the next file, and the prompts lead back to
# the root menu. Exit 77: Xvfb, xdotool, ImageMagick or tesseract with Czech
# missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eLyrPreview$$"
lfile="Náhledžluť$$"
folder=$(realpath "$home/dwg")
extra_cleanup() {
  find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null
  rm -f "$folder/$lfile.LY6"
}
root="Počáteční bod čáry nebo funkční klávesa"

new_drawing "$name"
work_click 130 150
work_click 130 300
work_click 200 300
xdotool key shift+F10
expect_prompt "$root"
# A second layer made current, and a line on it.
menu Pohled 3
expect_prompt "Hladiny: zvolte operaci"
xdotool key F2
expect_prompt "Počet nových hladin"
xdotool type 1
xdotool key Return
xdotool key F5
expect_prompt "Vyberte aktuální hladinu"
xdotool key F2
expect_prompt "Hladiny: zvolte operaci"
xdotool key shift+F10
expect_prompt "$root"
work_click 300 150
work_click 300 300
xdotool key shift+F10
expect_prompt "$root"
park
settled_shot drawn
expect_lines drawn 225 40 2 "the two lines are not drawn"

# Shift+F6 in the layer menu: the preview; F1 asks for the layer, F1 there
# gives the first one.
menu Pohled 3
expect_prompt "Hladiny: zvolte operaci"
xdotool key shift+F6
expect_prompt "Náhled hladiny"
shot preview_menu
xdotool key F6
expect_info "Obsah vyplní zadané procento okna"
xdotool key F1
expect_prompt "Vyberte hladinu pro náhled"
xdotool key F1
expect_info "Náhled hladiny"
park
shot previewed
expect_lines previewed $((area_h / 2 - 20)) 40 1 "the preview does not show the first layer's line alone"
read -r only <<<"$lines"
[ "$only" -lt $((area_w / 2)) ] || fail "the previewed upright line is not left of the middle (x $only of $area_w)"
xdotool key shift+F10
expect_prompt "Náhled hladiny"
xdotool key shift+F10
expect_prompt "Hladiny: zvolte operaci"

# Shift+F4: the first layer (F1) into a layer file; Shift+F5: that file
# previewed with the same switches.
xdotool key shift+F4
expect_prompt "Vyberte hladinu k uložení do souboru"
xdotool key F1
file_into_dialog "$folder/$lfile" "the layer export"
expect_prompt "Vyberte hladinu k uložení do souboru"
[ -f "$folder/$lfile.LY6" ] || fail "no layer file $folder/$lfile.LY6 was written"
xdotool key shift+F10
expect_prompt "Hladiny: zvolte operaci"
# The picture put back first: the preview must clear the area itself.
menu Pohled 2
park
settled_shot before_file
expect_lines before_file $((area_h / 2 - 20)) 40 2 "the drawing is not shown again before the file preview"
menu Pohled 3
expect_prompt "Hladiny: zvolte operaci"
xdotool key shift+F5
expect_prompt "Náhled souborů hladin"
shot file_menu
xdotool key F1
file_into_dialog "$folder/$lfile.LY6" "the layer file preview"
expect_info "Náhled souboru"
# The dialog again for the next file; cancelled, the picture stays.
dlg=$(wait_dialog)
[ -n "$dlg" ] || fail "the file preview does not offer the dialog for the next file"
xdotool key Escape
wait_closed "$dlg" "of the next layer file"
expect_prompt "Náhled souborů hladin"
park
settled_shot file_previewed
expect_lines file_previewed $((area_h / 2 - 20)) 40 1 "the file preview does not show the saved layer's line alone"
read -r only <<<"$lines"
[ "$only" -lt $((area_w / 2)) ] || fail "the file's upright line is not left of the middle (x $only of $area_w)"
xdotool key shift+F10
expect_prompt "Hladiny: zvolte operaci"
xdotool key shift+F10
expect_prompt "$root"
echo "ok"
