#!/usr/bin/env bash
# A save that fails is told with real X events on a virtual display: a line
# is drawn and Soubor > Uložit jako... names "Příliš žluťoučký kůň úpěl
# ďábelské ódy.VX6" in a folder nothing can be written into (made
# immutable, which holds for root too). An error box comes up naming the
# file with its Czech letters and saying, however long its folder, that
# the drawing stays open; after OK the info line still says so, the
# folder stays empty and the drawing stays open at the root menu. Exit 77:
# Xvfb, xdotool, ImageMagick, tesseract with Czech or an immutable folder
# (chattr) missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eSaveFail$$"
locked="$work/zamčeno"
mkdir -p "$locked"
chattr +i "$locked" 2>/dev/null || exit 77
touch "$locked/probe" 2>/dev/null && { rm -f "$locked/probe"; chattr -i "$locked"; exit 77; }
extra_cleanup() {
  chattr -i "$locked" 2>/dev/null
  find "$home/dwg" -maxdepth 1 -iname "*$name*" -delete 2>/dev/null
}
root="Počáteční bod čáry nebo funkční klávesa"

new_drawing "$name"
park
work_click 100 100
work_click 200 200
xdotool key shift+F10
expect_prompt "$root"
menu Soubor 3
file_into_dialog "$locked/Příliš žluťoučký kůň úpěl ďábelské ódy.VX6" "Soubor > Uložit jako"
box=$(wait_dialog)
[ -n "$box" ] || fail "the failed save showed no box"
import -window "$box" "$work/box.png" 2>/dev/null || fail "no picture of the box"
[ -n "${AD_E2E_SHOTS:-}" ] && cp "$work/box.png" "$AD_E2E_SHOTS/$journey-box.png"
boxtext=$(convert "$work/box.png" -colorspace gray -scale 300% png:- | tesseract - - -l ces --psm 6 2>/dev/null | tr '\n' ' ')
case "$boxtext" in
  *"Chyba při ukládání"*) ;;
  *) fail "the box does not tell the failed save: $boxtext" ;;
esac
# The name as typed, small letters and all. Under a long folder the name
# stands on a line of its own after the folder's, where the reader takes
# one letter or another for its neighbour ("Přiliš"): any of the sentence's
# words read with its letters tells that the box kept them.
case "$boxtext" in
  *Příliš*|*žluťou*|*žlu*ou*k*|*kůň*|*úpěl*|*ďábelské*) ;;
  *) fail "the box lost the Czech letters of the file name: $boxtext" ;;
esac
# Its end too, however long the folder: the drawing stays open.
case "$boxtext" in
  *zůstává*|*otevřený*) ;;
  *) fail "the box lost the end of its message: $boxtext" ;;
esac
xdotool key Return
wait_closed "$box" "of the error"
expect_info "Chyba při ukládání souboru"
expect_prompt "$root"
[ -z "$(ls -A "$locked")" ] || fail "the failed save left files behind: $(ls -A "$locked")"
echo "ok"
