#!/usr/bin/env bash
# The 3D edit menu from an icon with real X events on a virtual display: a
# menu file beside a new drawing gives its icon bar one button that calls
# the icon code of the 3D edit menu. Opening the drawing asks whether to
# load it (yes); the button's click shows the menu's prompt and its keys
# (OCR), and Shift+F10 goes back to the root menu. Exit 77: Xvfb, xdotool,
# ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2e3DEdit$$"
dwgdir=$(realpath "$home/dwg")
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
root="Počáteční bod čáry nebo funkční klávesa"
cp "$(dirname "$exe")/logo/construction.png" "$dwgdir/$name.png" || fail "no icon picture beside the program"
printf '[MAINMENU]\r\nName=3D\r\nItems=1\r\n[MAINMENU1]\r\nname=edit3d\r\nhint=Nabídka 3D úprav\r\nimage=%s.png\r\ncallvelmarmenu=106\r\n' \
  "$name" | iconv -f utf-8 -t cp1250 >"$dwgdir/$name.MNU"

new_drawing "$name"
box=$(wait_dialog)
[ -n "$box" ] || fail "opening the drawing did not ask about its menu file"
xdotool windowfocus "$box" 2>/dev/null
xdotool key alt+a
wait_closed "$box" "asking about the menu file"
park
settled_shot icons
# The drawing's icon bar comes first in the row of the drawing icons; its
# one button at the row's start.
click_at "$win" 28 67
expect_prompt "Vyberte funkci 3D"
park
settled_shot menu1000
xdotool key shift+F10
expect_prompt "$root"
echo "ok"
