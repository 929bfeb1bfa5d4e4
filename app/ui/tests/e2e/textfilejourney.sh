#!/usr/bin/env bash
# The text file editor from the real window on a virtual display: Nástroje >
# Textový soubor, a fixture file of three Czech lines chosen in the file
# dialog, the text console opens and shows the file (read by OCR); Down
# selects the second line, Backspace edits it, "čtvrt" typed with real X
# events replaces it, F10 saves, Esc leaves the browser and the console
# closes. The file then holds the new line, the others unchanged, in the
# console's code page. Exit 77: Xvfb, xdotool, ImageMagick or tesseract
# missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eTextFile$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
file="$work/SEZNAM.TXT"
/usr/bin/python3 -c 'import sys; open(sys.argv[1], "wb").write("první řádek\r\ndruhý\r\ntřetí řádek\r\n".encode("cp852"))' "$file"

new_drawing "$name"
# Nástroje: the text file item is the fourth from the bottom.
click_at "$win" 580 8
sleep 0.4
xdotool key Up Up Up Up Return
dlg=$(wait_dialog "Textový soubor")
[ -n "$dlg" ] || fail "the file dialog did not open"
sleep 0.5
xdotool type --delay 20 "$file"
xdotool key Return
con=$(other_window --name "projektov" 100)
[ -n "$con" ] || fail "the text console did not open"
xdotool windowfocus "$con" 2>/dev/null
sleep 0.8
import -window "$con" "$work/console.png" 2>/dev/null || fail "no picture of the console"
[ -n "${AD_E2E_SHOTS:-}" ] && mkdir -p "$AD_E2E_SHOTS" && cp "$work/console.png" "$AD_E2E_SHOTS/$journey-console.png"
convert "$work/console.png" -colorspace gray -scale 300% "$work/consoletext.png"
seen=$(tesseract "$work/consoletext.png" - -l ces --psm 6 2>/dev/null | tr "\n" " ")
likeness=$(shotpy match "první řádek druhý třetí řádek" "$seen" 0.6) ||
  fail "the console reads \"$seen\", not the file's lines (likeness $likeness)"

xdotool key Down
sleep 0.2
xdotool key BackSpace
sleep 0.3
xdotool type --delay 80 "čtvrt"
sleep 0.2
import -window "$con" "$work/editing.png" 2>/dev/null
[ -n "${AD_E2E_SHOTS:-}" ] && cp "$work/editing.png" "$AD_E2E_SHOTS/$journey-editing.png"
xdotool key F10
sleep 0.4
xdotool key Escape
wait_closed "$con" "text console"
got=$(/usr/bin/python3 -c 'import sys; print(repr(open(sys.argv[1], "rb").read().decode("cp852")))' "$file")
want="'první řádek\\r\\nčtvrt\\r\\ntřetí řádek\\r\\n'"
[ "$got" = "$want" ] || fail "the file holds $got, not $want"
[ -f "$work/SEZNAM.IDX" ] || fail "no line index beside the file"
echo "ok"
