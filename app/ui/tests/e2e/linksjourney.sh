#!/usr/bin/env bash
# The outside links from the Nástroje menu with real X events on a virtual
# display: Krovy... opens the rafter plan dialog ("Krokve" and "Vaznice"
# pages) and Storno closes it; Import 3D objektu... opens the file dialog
# and Escape closes it. The drawing stays as it was. Exit 77: Xvfb,
# xdotool, ImageMagick or tesseract with Czech missing.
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
sheet=$(wait_dialog "konstrukce krovu")
[ -n "$sheet" ] || fail "Krovy... opened no rafter plan dialog"
sleep 0.5
text=$(window_text rafter_sheet "$sheet")
grep -q "Krokve" <<<"$text" || fail "the rafter plan dialog shows no page Krokve: $text"
eval "$(xdotool getwindowgeometry --shell "$sheet")"
click_at "$sheet" $((WIDTH - 45)) $((HEIGHT - 22))  # Storno
wait_closed "$sheet" "of the rafter plan"
park
shot roof_cancelled
menu Nástroje 10 2
dlg=$(wait_dialog)
[ -n "$dlg" ] || fail "Import 3D objektu... opened no file dialog"
sleep 0.5
xdotool key Escape
wait_closed "$dlg" "of the 3D object file"
park
shot import_missing
n=$(changed_pixels empty import_missing 40 40 400 300)
[ "$n" -le 20 ] || fail "the drawing changed ($n pixels)"
echo "ok"
