#!/usr/bin/env bash
# File management from the file menu with real X events on a virtual
# display: the root menu's second page, Shift+F6 the file menu, F3 the file
# management with the drawing type marked. F1 copies a drawing with a Czech
# name, both names chosen in the file dialogs; F3 renames the copy, the new
# name typed on the input line; F2 deletes it after the question, answered
# yes. The info line (OCR) names each file; the files on disk follow each
# step. Exit 77: Xvfb, xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eFiles$$"
dwgs=$(realpath "$home/dwg")
source="Příliš žluťoučký$$"
copy="kůň$$"
renamed="úpěl$$"
extra_cleanup() {
  find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null
  rm -f "$dwgs/$source.VX6" "$dwgs/$copy.VX6" "$dwgs/$renamed.VX6"
}
root="Počáteční bod čáry nebo funkční klávesa"
printf 'drawing %s\n' "$$" >"$dwgs/$source.VX6"
# Each done file is followed by the dialog for the next one: Escape leaves
# it, and the file management's menu comes back.
next_dialog_left() {
  local dlg
  dlg=$(wait_dialog)
  [ -n "$dlg" ] || fail "no dialog for $1"
  xdotool key Escape
  wait_closed "$dlg" "of $1"
  expect_prompt "Vyberte funkci"
}

new_drawing "$name"
park
settled_shot before
# Shift+F10: the second page; Shift+F6: the file menu; F3: file management.
xdotool key shift+F10
xdotool key shift+F6
expect_prompt "Vyberte funkci"
xdotool key F3
expect_prompt "Vyberte funkci"
park
shot menu

# F1: copy; the source in the open dialog, the new name in the save dialog.
xdotool key F1
file_into_dialog "$dwgs/$source.VX6" "the copy key"
file_into_dialog "$copy" "the copy's target"
expect_info "Hotovo"
[ -f "$dwgs/$copy.VX6" ] || fail "the copy was not written"
cmp -s "$dwgs/$source.VX6" "$dwgs/$copy.VX6" || fail "the copy differs from its source"
next_dialog_left "the next source"
shot copied

# F3: rename the copy; the old name stands on the input line.
xdotool key F3
file_into_dialog "$dwgs/$copy.VX6" "the rename key"
expect_prompt "Nové jméno souboru"
expect_info "Přejmenovává se $copy.VX6"
shot renaming
for _ in $(seq 12); do xdotool key BackSpace; done
xdotool type --delay 40 "$renamed"
xdotool key Return
expect_info "přejmenován na $renamed.VX6"
[ -f "$dwgs/$renamed.VX6" ] || fail "the file was not renamed"
[ -f "$dwgs/$copy.VX6" ] && fail "the old name is still there"
shot renamed
next_dialog_left "the next file to rename"

# F2: delete it; the question names it in capitals; F5 answers yes.
xdotool key F2
file_into_dialog "$dwgs/$renamed.VX6" "the delete key"
expect_prompt "Smazat soubor ÚPĚL$$.VX6"
shot question
xdotool key F5
expect_info "smazán"
[ -f "$dwgs/$renamed.VX6" ] && fail "the file was not deleted"
[ -f "$dwgs/$source.VX6" ] || fail "the source went with it"
next_dialog_left "the next file to delete"
shot deleted
# Shift+F10 twice: the file menu, then the root menu again.
xdotool key shift+F10
xdotool key shift+F10
expect_prompt "$root"
shot root
echo "PASS"
