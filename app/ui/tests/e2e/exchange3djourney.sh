#!/usr/bin/env bash
# The 3D model exported and imported again through the menus with real X
# events on a virtual display: a cylinder is drawn from the 3D menu, then
# Soubor > Export 3D modelu opens the export menu; F2 skips the pattern
# lengths, Shift+F8 the file dialog, where "Příliš žluťoučký kůň úpěl
# ďábelské ódy.dxf" is typed: the file is written under that name. Then
# Soubor > Import 3D modelu: F4 places the import, Shift+F8 the same file
# and the DXF settings as they are; the import is the template, a click
# places a copy of it, Shift+F10 deletes the template and the file dialog
# comes back (Escape), and Shift+F10 ends the menu. Each step is checked by
# the prompt or info line (OCR) and a picture of the window. Exit 77:
# Xvfb, xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2e3DXchg$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
root="Počáteční bod čáry nebo funkční klávesa"
sentence="Příliš žluťoučký kůň úpěl ďábelské ódy"
out="$work/$sentence.dxf"

# A cylinder 100 high from the 3D menu's page of shapes.
cylinder_drawing "$name"

# Soubor > Export 3D modelu: the export menu.
menu Soubor 18 1
expect_prompt "Export 3D modelu: nastavte volby"
shot exportmenu
xdotool key F2
expect_info "Export vezme délky"
xdotool key shift+F8
file_into_dialog "$out" "Soubor > Export 3D modelu"
for _ in $(seq 100); do
  [ -s "$out" ] && break
  sleep 0.1
done
[ -s "$out" ] || fail "no file \"$out\": $(ls "$work")"
grep -q "3DFACE" "$out" || fail "\"$out\" holds no face"
# Back in the file menu, the info line names the file and its faces.
expect_prompt "Vyberte funkci"
expect_info "$sentence.dxf"
park
settled_shot exported

# Soubor > Import 3D modelu: F4 places the import as a template.
menu Soubor 17 1
expect_prompt "Import 3D modelu: nastavte volby"
xdotool key F4
expect_info "import se umísťuje jako šablona"
park
shot importmenu
xdotool key shift+F8
file_into_dialog "$out" "Soubor > Import 3D modelu"
dxf_settings_ok 166 "Import 3D modelu"
expect_prompt "Bod umístění šablony"
park
settled_shot template
# A click places a copy of the template there.
work_click 110 110
expect_prompt "Bod umístění šablony"
park
settled_shot placed
expect_changed template placed 0 0 240 240 50 "no copy is placed at the click"
# Shift+F10: the template goes, the file dialog comes back; Escape shows
# the menu again and Shift+F10 ends it.
xdotool key shift+F10
dlg=$(wait_dialog)
[ -n "$dlg" ] || fail "no file dialog after the template was deleted"
sleep 0.5
xdotool key Escape
wait_closed "$dlg" "of the file"
expect_prompt "Import 3D modelu: nastavte volby"
xdotool key shift+F10
expect_prompt "Vyberte funkci"
park
settled_shot discarded
# The template (lower right) is gone, the copy (upper left) stays.
expect_changed placed discarded 250 260 90 90 20 "the template is not deleted"
expect_lit discarded 0 0 90 100 20 "the placed copy is gone with the template"
echo "ok"
