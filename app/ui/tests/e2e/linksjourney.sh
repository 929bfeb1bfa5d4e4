#!/usr/bin/env bash
# The outside links from the Nástroje menu with real X events on a virtual
# display, where the rafter plan dialog and the 3D object import library
# are not installed: Krovy... names the missing rafterdlg.dll in a box and,
# once it is closed, the info line says the roof timber is not available;
# Import 3D objektu... says so for the import library. The drawing stays as
# it was. Exit 77: Xvfb, xdotool, ImageMagick or tesseract with Czech
# missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eLinks$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }

new_drawing "$name"
park
shot empty
# Nástroje: six key items, a separator, three dialogs, a separator, then the links.
menu Nástroje 9 2
box=$(wait_dialog)
[ -n "$box" ] || fail "no box names the missing rafter plan library"
text=$(window_text rafter_box "$box")
grep -q "rafterdlg" <<<"$text" || fail "the box does not name rafterdlg.dll: $text"
xdotool windowfocus "$box" 2>/dev/null
xdotool key Return
wait_closed "$box" "of the missing library"
expect_info "Výpočet krovů není k dispozici"
park
shot roof_missing
menu Nástroje 10 2
expect_info "Import 3D objektů není k dispozici"
park
shot import_missing
n=$(changed_pixels empty import_missing 40 40 400 300)
[ "$n" -le 20 ] || fail "the drawing changed ($n pixels)"
echo "ok"
