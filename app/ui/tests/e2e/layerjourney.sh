#!/usr/bin/env bash
# Layers through the Pohled menu with real X events on a virtual display:
# two layers are added, the layers stand on the function keys when the
# current layer is asked for (read by OCR), and the one chosen on its key
# becomes the current layer. Then the layer list is sorted, a layer is
# written to a layer file with a Czech name and loaded back as a new layer
# (its name the long name),
# and a layer is deleted after the question. Exit 77: Xvfb, xdotool,
# ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eLayer$$"
lfile="Žluťoučký$$"
folder=$(realpath "$home/dwg")
extra_cleanup() {
  find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null
  rm -f "$folder/$lfile.LY6"
}
root="Počáteční bod čáry nebo funkční klávesa"
# The file dialog of the layer `$1` answered with the file name `$2`.
file_dialog_answer() {
  local dlg
  dlg=$(wait_dialog)
  [ -n "$dlg" ] || fail "the layer $1 opened no file dialog"
  sleep 0.5
  xdotool key ctrl+a
  xdotool type --delay 40 "$2"
  xdotool key Return
  wait_closed "$dlg"
}

new_drawing "$name"
park
menu Pohled 3
expect_prompt "Hladiny: zvolte operaci"
xdotool key F2
expect_prompt "Počet nových hladin"
xdotool type 2
xdotool key Return
expect_info "Přidáno hladin: 2"
xdotool key F5
expect_prompt "Vyberte aktuální hladinu"
shot offered
# Each of the three keys at the left of the window shows a layer's name.
for k in 0 1 2; do
  read_key=$(key_text offered $k)
  shotpy match VRSTVA "$read_key" >/dev/null || fail "key F$((k + 1)) does not offer a layer but reads \"$read_key\""
done
xdotool key shift+F10
expect_prompt "Hladiny: zvolte operaci"
# The second layer renamed: chosen on its key, then its new name typed.
xdotool key F4
expect_prompt "Vyberte hladinu k přejmenování"
xdotool key F2
expect_prompt "Nové jméno hladiny"
# The line editor holds the old name, the cursor before it.
xdotool key End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool type ZDIVO
shot typed
xdotool key Return
expect_info "ZDIVO"
expect_prompt "Vyberte hladinu k přejmenování"
xdotool key shift+F10
expect_prompt "Hladiny: zvolte operaci"
# Chosen as the current layer on its key.
xdotool key F5
expect_prompt "Vyberte aktuální hladinu"
xdotool key F2
expect_info "Aktuální hladina: ZDIVO"
# (OCR's likeness forgives a few letters: the old name must not be read.)
shotpy match VRSTVA "$line_read" >/dev/null && fail "the current layer is still a VRSTVA: \"$line_read\""
expect_prompt "Hladiny: zvolte operaci"
shot chosen

# Shift+F8: the order menu; F2 sorts the layers by name.
xdotool key shift+F8
expect_prompt "Pořadí hladin: zvolte operaci"
xdotool key F2
expect_prompt "Pořadí hladin: zvolte operaci"
xdotool key shift+F10
expect_prompt "Hladiny: zvolte operaci"
# The layers in sorted order: ZDIVO, the one with the capital Z, is last.
xdotool key F5
expect_prompt "Vyberte aktuální hladinu"
shot sorted
read_key=$(key_text sorted 2)
shotpy match ZDIVO "$read_key" >/dev/null || fail "after sorting F3 does not offer ZDIVO but reads \"$read_key\""
xdotool key shift+F10
expect_prompt "Hladiny: zvolte operaci"

# Shift+F4: ZDIVO (F3) written to a layer file with a Czech name.
xdotool key shift+F4
expect_prompt "Vyberte hladinu k uložení do souboru"
xdotool key F3
file_dialog_answer export "$folder/$lfile"
expect_prompt "Vyberte hladinu k uložení do souboru"
[ -f "$folder/$lfile.LY6" ] || fail "no layer file $folder/$lfile.LY6 was written"
xdotool key shift+F10
expect_prompt "Hladiny: zvolte operaci"

# Shift+F3: the file loaded back as a new layer named after it.
xdotool key shift+F3
file_dialog_answer import "$folder/$lfile.LY6"
expect_prompt "Hladiny: zvolte operaci"
xdotool key F5
expect_prompt "Vyberte aktuální hladinu"
shot imported
read_key=$(key_text imported 3 ces)
shotpy match "Žluťoučk" "$read_key" >/dev/null || fail "the imported layer on F4 reads \"$read_key\""
xdotool key shift+F10
expect_prompt "Hladiny: zvolte operaci"

# Shift+F7: the imported layer (F4) deleted after yes (F5).
xdotool key shift+F7
expect_prompt "Vyberte hladinu ke zrušení"
xdotool key F4
expect_prompt "Zrušit hladinu"
shot delete_question
xdotool key F5
expect_info "zrušena"
expect_prompt "Vyberte hladinu ke zrušení"
xdotool key shift+F10
expect_prompt "Hladiny: zvolte operaci"
shot deleted
xdotool key shift+F10
expect_prompt "$root"
echo "ok"
