#!/usr/bin/env bash
# Element data applied from the identify menu with real X events on a
# virtual display: a thin wall drawn from the walls menu (ZAK, Shift+F3, F5
# in a new zone 1), F1 identifies it, Shift+F5 opens the element data
# dialog, a new width typed there and OK: the wall shows wider. Exit 77:
# Xvfb, xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eElemData$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
menu_prompt="Kreslete dvojčáry nebo zvolte funkci"

new_drawing "$name"
wall_across 20
read -r top bottom <<<"$lines"
before=$((bottom - top))
element_data_at "$top"
# The width field ("Tloušťka", 20 mm) gets 60; OK hands the data to the
# element data command.
click_at "$dlg" 175 354
xdotool key ctrl+a
xdotool type --delay 40 "60"
sleep 0.3
window_shot "$dlg" typed 0.3
click_at "$dlg" 133 478
expect_prompt "Zvolte, co převzít, nebo ukažte další prvek"
# The dialog stays as the element's data (the new width shown); moved
# off the main window, which is resized there and back to show itself
# whole (without a window manager nothing repaints where it stood).
dlg=$(other_window --name "Zeď" 40)
[ -n "$dlg" ] || fail "the element data dialog is not there after OK"
window_shot "$dlg" after 0.3
xdotool key shift+F10
expect_prompt "$menu_prompt"
dialog_aside "$dlg"
park
shot wider
expect_lines wider 220 40 2 "the wall has not two sides after the change" across
read -r top2 bottom2 <<<"$lines"
after=$((bottom2 - top2))
[ "$after" -ge $((before * 2)) ] || fail "the wall is $after high after the change, $before before: not widened"
xdotool key shift+F10
expect_prompt "Počáteční bod"
echo "ok"
