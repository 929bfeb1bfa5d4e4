#!/usr/bin/env bash
# The grid menu from the root menu's second page with real X events on a
# virtual display: the grid of dots is switched off on its key and the dots
# go from the work window, switched on again and they come back; the snap
# switch says what it did on the info line (read by OCR). Exit 77: Xvfb,
# xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eGrid$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
root="Počáteční bod čáry nebo funkční klávesa"

new_drawing "$name"
park
settled_shot dots
expect_lit dots 0 30 "$area_w" $((area_h - 30)) 4 "a new drawing shows no grid dots"
# Shift+F10: the root menu's second page; Shift+F1 there: the grid menu.
xdotool key shift+F10
xdotool key shift+F1
expect_prompt "Zvolte nastavení rastru"
xdotool key F2
park
settled_shot nodots
expect_dark nodots 0 30 "$area_w" $((area_h - 30)) "the grid dots stay after the grid was switched off"
xdotool key F2
park
settled_shot again
expect_lit again 0 30 "$area_w" $((area_h - 30)) 4 "the grid dots do not come back"
xdotool key F1
expect_info "Rastr pro uchopení vypnut"
xdotool key F1
expect_info "Rastr pro uchopení zapnut"
xdotool key shift+F10
expect_prompt "$root"
echo "ok"
