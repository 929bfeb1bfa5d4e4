#!/usr/bin/env bash
# Czech text typed in the work window with real X events on a virtual
# display: Kreslení > Text, a point clicked, every letter of "Příliš žluťoučký
# kůň úpěl ďábelské ódy" typed as a user types it (xdotool sends each letter
# as its own key symbol), Shift+F10 to place it. The prompt line (OCR) asks
# for the next text's point; after zoom all (Pohled > Maximální velikost)
# the text drawn in the work window, read by OCR, is the sentence typed (OCR may misread a letter or two of the drawing font; a letter lost
# or taken as a key shows as more). Exit 77: Xvfb, xdotool, ImageMagick or
# tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eText$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
sentence="Příliš žluťoučký kůň úpěl ďábelské ódy"

new_drawing "$name"
park
shot empty
menu Kreslení 0
expect_prompt "Zadejte počáteční bod textu"
work_click 20 200
expect_prompt "Pište text"
xdotool type --delay 80 "$sentence"
xdotool key shift+F10
expect_prompt "Zadejte počáteční bod textu"
xdotool key shift+F10
expect_prompt "Počáteční bod čáry nebo funkční klávesa"
menu Pohled 2
park
settled_shot typed
# Zoom all spreads the text over the width of the work window; it is read
# in the whole window but for the strip where the pointer is parked.
expect_lit typed 0 30 "$area_w" $((area_h - 30)) 40 "the text is not drawn"
read_text=$(work_text typed 0 30 "$area_w" $((area_h - 30)))
likeness=$(shotpy match "$sentence" "$read_text" 0.9) ||
  fail "the text drawn reads \"$read_text\", not \"$sentence\" (likeness $likeness, picture typed)"
echo "ok"
